#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
  EXPECT_TRUE(PasswordMatchesHash(setup.teacher_password_hash, "tan\xE1r 12")
                  .value_or(false));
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

// The tool on a terminal of its own: what it writes there, read until
// `until` appears (or the terminal closes), and what is typed in answer.
class Terminal {
 public:
  explicit Terminal(const std::vector<std::string>& arguments) {
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Terminal() {
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Everything shown up to and including `until`; false after a minute
  // without it (a hang, not a slow machine).
  bool ReadUntil(const std::string& until) {
    while (shown.find(until) == std::string::npos) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 60000) <= 0) return false;
      char buffer[256];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  void Type(const std::string& text) {
    ASSERT_EQ(::write(master_, text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
  }
  int Wait() {
    ReadUntil("\x01never");  // drains what is left until the tool ends
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string shown;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

// At a terminal the administrator is asked, twice, and the password never
// shows: not as typed, not in the answers.
TEST_F(BilloraStation, APasswordTypedAtATerminalIsAskedForAndNotShown) {
  struct Case {
    const char* again;
    int exit_code;
  };
  for (const Case& c : {Case{"tit0k\r", 0}, Case{"titok\r", 1}}) {
    Terminal terminal({BILLORA_STATION_BIN, "--config-dir", folder_.string(),
                       "--teacher-password-stdin"});
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.ReadUntil("Teacher password: ")) << terminal.shown;
    terminal.Type("tit0k\r");
    ASSERT_TRUE(terminal.ReadUntil("The same again: ")) << terminal.shown;
    terminal.Type(c.again);
    EXPECT_EQ(terminal.Wait(), c.exit_code) << terminal.shown;
    EXPECT_EQ(terminal.shown.find("tit"), std::string::npos) << terminal.shown;
  }
  // Only the matching pair was stored.
  EXPECT_TRUE(PasswordMatchesHash(Setup().teacher_password_hash, "tit0k")
                  .value_or(false));
}

TEST_F(BilloraStation, RefusesBadUse) {
  EXPECT_EQ(Run("--classroom maybe"), 2);
  EXPECT_EQ(Run("--teacher-password-stdin --no-teacher-password", "x\n"), 2);
  EXPECT_EQ(Run("--teacher-password-stdin", ""), 1);  // no password given
  EXPECT_FALSE(std::filesystem::exists(folder_ / kSetupFileName));
}

}  // namespace
}  // namespace billora
