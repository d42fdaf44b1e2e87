#pragma once
// What the start-up check brings from the servers and keeps for the whole
// run: the six online settings and the directory of schools and members.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace billora {

inline constexpr std::size_t kOnlineSettingCount = 6;

struct OnlineSettings {
  // Settings 1-6 as payload lines 1-6 of the settings package; the values
  // before the check are the program's defaults.
  std::array<std::string, kOnlineSettingCount> values{"", "", "", "", "-", ""};
  bool verified = false;

  const std::string& PracticeUploadPage() const { return values[0]; }
  const std::string& CompetitionUploadPage() const { return values[1]; }
  const std::string& TestUploadPage() const { return values[2]; }
  const std::string& TestUploadSwitch() const { return values[4]; }
  const std::string& DirectoryAddress() const { return values[5]; }
  bool TestUploadAvailable() const { return TestUploadSwitch() == "+"; }
};

struct DirectoryLists {
  std::vector<std::string> school_list;  // SchoolList: sorted, no repeats
  std::vector<std::string> member_list;  // MemberList: in package order
  // The line right after the first "***": no member, so it is skipped, but
  // the server puts the key of the sealed member lines there.
  std::string member_list_header;
};

struct OnlineState {
  OnlineSettings settings;
  DirectoryLists directory;
};

}  // namespace billora
