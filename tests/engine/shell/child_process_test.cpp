// Child processes on pipes: lines both ways, deadlines, end of output, and
// ending a whole process group.

#include "shell/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>

#include "office_test_support.h"

namespace billora {
namespace {

using testing::GroupMembers;
using Status = ChildProcess::ReadStatus;

TEST(ChildProcessTest, LinesGoBothWays) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"cat"}, {}, error)) << error;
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

TEST(ChildProcessTest, ASilentChildRunsIntoTheDeadline) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sleep", "30"}, {}, error)) << error;
  auto start = std::chrono::steady_clock::now();
  std::string line;
  EXPECT_EQ(child.ReadLine(200, line), Status::kTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(child.running());
}

TEST(ChildProcessTest, ExitStatusAndWholeOutputAreKept) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sh", "-c", "printf 'a\\nb\\nno end'; exit 3"}, {}, error)) << error;
  std::string out;
  EXPECT_EQ(child.ReadAll(5000, out), Status::kEnded);
  EXPECT_EQ(out, "a\nb\nno end");
  ASSERT_TRUE(child.WaitExit(5000));
  EXPECT_EQ(WEXITSTATUS(child.exit_status()), 3);
}

TEST(ChildProcessTest, ExtraEnvironmentIsSeenAndReplacesTheCallers) {
  setenv("BILLORA_CHILD_TEST", "caller", 1);
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sh", "-c", "echo \"$BILLORA_CHILD_TEST $HOME\""},
                          {"BILLORA_CHILD_TEST=child"}, error))
      << error;
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  EXPECT_EQ(line, std::string("child ") + (getenv("HOME") ? getenv("HOME") : ""));
}

TEST(ChildProcessTest, AProgramThatCannotRunIsReported) {
  ChildProcess child;
  std::string error;
  EXPECT_FALSE(child.Start({"/nonexistent/program"}, {}, error));
  EXPECT_NE(error.find("/nonexistent/program"), std::string::npos);
  EXPECT_FALSE(child.running());
}

TEST(ChildProcessTest, WritingToAChildThatIsGoneFailsWithoutKillingTheCaller) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"true"}, {}, error)) << error;
  std::string out;
  child.ReadAll(5000, out);
  // Its stdin is closed now; without care the write would raise SIGPIPE.
  bool all_written = true;
  for (int i = 0; i < 100 && all_written; ++i) all_written = child.WriteLine(std::string(1000, 'x'));
  EXPECT_FALSE(all_written);
}

TEST(ChildProcessTest, KillEndsTheWholeGroupAndIgnoresSigterm) {
  ChildProcess child;
  std::string error;
  // A child that ignores SIGTERM, with a grandchild of its own.
  ASSERT_TRUE(child.Start({"sh", "-c", "trap '' TERM; sleep 600 & echo up; wait"}, {}, error))
      << error;
  std::string line;
  ASSERT_EQ(child.ReadLine(5000, line), Status::kLine);
  const int group = child.pid();
  EXPECT_GE(GroupMembers(group).size(), 2u);
  child.Kill();
  EXPECT_FALSE(child.running());
  EXPECT_TRUE(GroupMembers(group).empty());
  child.Kill();  // a second time does nothing
}

TEST(ChildProcessTest, KillEndsWhatAChildThatAlreadyExitedLeftBehind) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"sh", "-c", "sleep 600 >/dev/null & echo $!"}, {}, error)) << error;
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
