#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/records/durable_file.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/station_setup.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

class BilloraStation : public ::testing::Test {
 protected:
  // Runs the tool with `input` on its standard input; the exit code.
  int Run(const std::string& arguments, const std::string& input = {}) {
    const std::string command = std::string(BILLORA_STATION_BIN) +
                                " --config-dir " + folder_.string() + " " +
                                arguments + " >/dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "w");
    if (pipe == nullptr) return -1;
    std::fwrite(input.data(), 1, input.size(), pipe);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string SetupText() const {
    return test::ReadWholeFile(folder_ / kSetupFileName);
  }
  StationSetup Setup() const {
    return ParseStationSetup(
        ReadConfigLines((folder_ / kSetupFileName).string()).lines);
  }

  test::ScratchFolder scratch_{"billora-station"};
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(BilloraStation, SetsTheClassroomStartAndTheTeacherPassword) {
  // An installation's own lines stay as they are.
  const std::string installation = std::string(kShortTaskRepeatsLabel) +
                                   "5\r\n" + kLongNamesLabel + "igen\r\n";
  ASSERT_TRUE(ReplaceFileDurably(folder_ / kSetupFileName, installation).ok());
  ASSERT_EQ(Run("--classroom on --teacher-password-stdin", "tan\xC3\xA1r 12\n"),
            0);
  const std::string text = SetupText();
  EXPECT_EQ(text.rfind(installation, 0), 0u);
  // The password itself is nowhere, in either encoding.
  EXPECT_EQ(text.find("tan\xE1r 12"), std::string::npos);
  EXPECT_EQ(text.find("tan\xC3\xA1r 12"), std::string::npos);
  const StationSetup setup = Setup();
  EXPECT_TRUE(setup.classroom_start);
  // Typed in UTF-8, kept as the program's CP1250 text.
  EXPECT_TRUE(PasswordMatchesHash(setup.teacher_password_hash, "tan\xE1r 12"));
  // At the member sign-in's cost: 3 passes over 256 MiB.
  EXPECT_NE(setup.teacher_password_hash.find("$m=262144,t=3,"),
            std::string::npos)
      << setup.teacher_password_hash;
  EXPECT_EQ(ParseSetupLines(
                ReadConfigLines((folder_ / kSetupFileName).string()).lines)
                .short_task_repeats,
            5);

  ASSERT_EQ(Run("--classroom off --no-teacher-password"), 0);
  EXPECT_EQ(Setup(), StationSetup{});
}

TEST_F(BilloraStation, RefusesBadUse) {
  EXPECT_EQ(Run("--classroom maybe"), 2);
  EXPECT_EQ(Run("--teacher-password-stdin --no-teacher-password", "x\n"), 2);
  EXPECT_EQ(Run("--teacher-password-stdin", ""), 1);  // no password given
  EXPECT_FALSE(std::filesystem::exists(folder_ / kSetupFileName));
}

}  // namespace
}  // namespace billora
