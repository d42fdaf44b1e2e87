#pragma once
// The organiser's content after reading and checking: every text is already
// in the CP1250 form the clients receive, except where noted.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/online/online_settings.h"
#include "server/lib/content/member_key_file.h"
#include "server/lib/content/opening_time.h"

namespace billora {

inline constexpr std::size_t kLanguageCount = 3;  // TextLanguage values

struct CopyText {
  std::string source;              // path inside the content folder
  std::vector<std::string> lines;  // payload lines, CP1250
  std::string title;               // first line, CP1250
};

struct MemberEntry {
  std::string id;      // 10 characters, CP1250
  std::string fields;  // the member line after "ID;", CP1250
};

struct ContestantEntry {
  std::string id;             // 6 characters
  std::string password_hash;  // argon2id string of crypto_pwhash_str
  std::string upload_key;     // raw bytes; kept by the server, never served
};

struct Content {
  // Online settings 1-6 with the public address filled in, CP1250.
  std::array<std::string, kOnlineSettingCount> settings;
  // Path of the directory package on this server ("/bq/nevsor2").
  std::string directory_package_path;
  std::vector<std::string> category_lines;             // as served, CP1250
  std::map<std::string, std::string> category_labels;  // code to label, UTF-8
  std::vector<std::string> version_lines;              // 3 lines, CP1250
  std::vector<std::string> schools;                    // CP1250
  std::vector<MemberEntry> members;
  // member-keys.txt when the folder has one.
  std::optional<MemberKeyFile> member_keys;
  std::vector<ContestantEntry> contestants;
  // The contestant list is published from this time on; none: always.
  std::optional<WallTime> competition_opens;
  std::array<std::vector<CopyText>, kLanguageCount> practice;
  std::array<std::optional<CopyText>, kLanguageCount> competition;
  // The data-handling pages, by request path.
  std::map<std::string, std::string> info_pages;
};

}  // namespace billora
