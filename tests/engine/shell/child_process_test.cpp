// Child processes on pipes: lines both ways, deadlines, end of output, and
// ending a whole process group.

#include "engine/shell/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/shell/office_test_support.h"

namespace billora {
namespace {

using testing::GroupMembers;
using Status = ChildProcess::ReadStatus;

// cat echoes each written line, so lines come back in order with bytes above 127 and tabs
// unchanged. After CloseInput cat sees end of input and exits, so ReadLine reports kEnded instead
// of waiting out its deadline, and WaitExit can reap it.
TEST(ChildProcessTest, LinesGoBothWays) {
  ChildProcess child;
  const Expected<void> started = child.Start({"cat"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  ASSERT_TRUE(child.WriteLine("els\xC5\x91 sor"));
  ASSERT_TRUE(child.WriteLine("second\tline"));
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  EXPECT_EQ(line, "els\xC5\x91 sor");
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  EXPECT_EQ(line, "second\tline");
  child.CloseInput();
  EXPECT_EQ(child.ReadLine(5000, line), Status::kEnded);
  EXPECT_TRUE(child.WaitExit(5000));
  EXPECT_TRUE(WIFEXITED(child.exit_status()));
}

// The first ReadLine argument is a deadline in milliseconds: with 200 and a child silent for 30 s
// it must return kTimedOut well inside the 5 s bound and leave the child running.
TEST(ChildProcessTest, ASilentChildRunsIntoTheDeadline) {
  ChildProcess child;
  const Expected<void> started = child.Start({"sleep", "30"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  auto start = std::chrono::steady_clock::now();
  std::string line;
  EXPECT_EQ(child.ReadLine(200, line), Status::kTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(child.running());
}

// ReadAll collects everything up to end of output, including a last piece with no line end;
// exit_status holds the raw wait status, read here with WEXITSTATUS.
TEST(ChildProcessTest, ExitStatusAndWholeOutputAreKept) {
  ChildProcess child;
  const Expected<void> started =
      child.Start({"sh", "-c", "printf 'a\\nb\\nno end'; exit 3"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string out;
  EXPECT_EQ(child.ReadAll(5000, out), Status::kEnded);
  EXPECT_EQ(out, "a\nb\nno end");
  ASSERT_TRUE(child.WaitExit(5000));
  EXPECT_EQ(WEXITSTATUS(child.exit_status()), 3);
}

// The caller's own value is set first, so the output shows the extra entry replacing it; HOME
// shows that the rest of the caller's environment still reaches the child.
TEST(ChildProcessTest, ExtraEnvironmentIsSeenAndReplacesTheCallers) {
  setenv("BILLORA_CHILD_TEST", "caller", 1);
  ChildProcess child;
  const Expected<void> started =
      child.Start({"sh", "-c", "echo \"$BILLORA_CHILD_TEST $HOME\""},
                  {"BILLORA_CHILD_TEST=child"});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  EXPECT_EQ(line,
            std::string("child ") + (getenv("HOME") ? getenv("HOME") : ""));
}

// An entry with no '=' is dropped, so $BROKEN expands to nothing while the valid entry after it
// still applies.
TEST(ChildProcessTest, AnEnvironmentEntryWithoutValueIsSkipped) {
  setenv("BILLORA_CHILD_TEST", "caller", 1);
  ChildProcess child;
  const Expected<void> started =
      child.Start({"sh", "-c", "echo \"$BILLORA_CHILD_TEST|$HOME|$BROKEN\""},
                  {"BROKEN", "BILLORA_CHILD_TEST=child"});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  EXPECT_EQ(line, std::string("child|") + std::getenv("HOME") + "|");
}

// Blocked and ignored signals of the caller (a GUI blocks some for its own
// threads) are not handed on: the child can still be stopped by them.
TEST(ChildProcessTest, TheChildStartsWithNoBlockedOrIgnoredSignals) {
  // The mask and the SIGINT disposition are changed only around Start and restored right after, so
  // the rest of the test run keeps its own settings.
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &old_mask);
  struct sigaction ignore {
  }, old_int{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  ChildProcess child;
  const Expected<void> started =
      child.Start({"grep", "-E", "^Sig(Blk|Ign)", "/proc/self/status"}, {});
  sigaction(SIGINT, &old_int, nullptr);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  ASSERT_TRUE(started.ok()) << started.error();
  std::string out;
  ASSERT_EQ(child.ReadAll(5000, out), Status::kEnded);
  EXPECT_EQ(out, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

// Descriptors of the caller on /dev/null above stderr that an exec keeps.
int InheritedNullDevices() {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    // atoi gives 0 for a name that is not a number, which fd > 2 excludes; the error_code form of
    // read_symlink does not throw on a link it cannot read, and its empty result is then not
    // counted.
    const int fd = std::atoi(entry.path().filename().c_str());
    std::error_code ec;
    if (fd > 2 &&
        std::filesystem::read_symlink(entry.path(), ec) == "/dev/null" &&
        (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0)
      ++count;
  }
  return count;
}

// The child's shell counts its own /dev/null descriptors: stderr on /dev/null adds exactly one to
// those the caller already passes on, since stdin and stdout are the pipes.
TEST(ChildProcessTest, OnlyTheErrorOutputIsAddedOnTheNullDevice) {
  ChildProcess child;
  const Expected<void> started =
      child.Start({"sh", "-c", "ls -l /proc/$$/fd | grep -c /dev/null"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  EXPECT_EQ(line, std::to_string(1 + InheritedNullDevices()));
}

// A failed exec is reported by Start itself, with the program path in the message, and leaves no
// running child.
TEST(ChildProcessTest, AProgramThatCannotRunIsReported) {
  ChildProcess child;
  const Expected<void> started = child.Start({"/nonexistent/program"}, {});
  EXPECT_FALSE(started.ok());
  EXPECT_NE(started.error().find("/nonexistent/program"), std::string::npos);
  EXPECT_FALSE(child.running());
}

// true exits at once and ReadAll waits for its end of output; up to 100 writes of 1000 bytes
// follow, and the loop stops at the first WriteLine that returns false.
TEST(ChildProcessTest, WritingToAChildThatIsGoneFailsWithoutKillingTheCaller) {
  ChildProcess child;
  const Expected<void> started = child.Start({"true"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string out;
  child.ReadAll(5000, out);
  // Its stdin is closed now; without care the write would raise SIGPIPE.
  bool all_written = true;
  for (int i = 0; i < 100 && all_written; ++i)
    all_written = child.WriteLine(std::string(1000, 'x'));
  EXPECT_FALSE(all_written);
}

// sh ignores TERM and starts sleep in the background; "up" shows both exist before Kill. Kill must
// still end every member of the group named by the child's pid, and a second call must do nothing.
TEST(ChildProcessTest, KillEndsTheWholeGroupAndIgnoresSigterm) {
  ChildProcess child;
  // A child that ignores SIGTERM, with a grandchild of its own.
  const Expected<void> started =
      child.Start({"sh", "-c", "trap '' TERM; sleep 600 & echo up; wait"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  const int group = child.pid();
  EXPECT_GE(GroupMembers(group).size(), 2u);
  child.Kill();
  EXPECT_FALSE(child.running());
  EXPECT_TRUE(GroupMembers(group).empty());
  child.Kill();  // a second time does nothing
}

// The shell exits right after starting sleep, whose output goes to /dev/null so it does not hold
// the pipe; after WaitExit has reaped the child, Kill must still reach the group by the saved pid.
TEST(ChildProcessTest, KillEndsWhatAChildThatAlreadyExitedLeftBehind) {
  ChildProcess child;
  const Expected<void> started =
      child.Start({"sh", "-c", "sleep 600 >/dev/null & echo $!"}, {});
  ASSERT_TRUE(started.ok()) << started.error();
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  const int group = child.pid();
  ASSERT_TRUE(child.WaitExit(5000));
  EXPECT_FALSE(GroupMembers(group).empty());  // the orphaned sleep
  child.Kill();
  EXPECT_TRUE(GroupMembers(group).empty());
}

}  // namespace
}  // namespace billora
