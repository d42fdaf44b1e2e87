// The lock file of the shared lists against real files and processes: held,
// released, left behind by a process that is gone or by another machine.

#include "engine/records/shared_list_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

std::string ThisHost() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// The id of a process that has ended and been collected.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(SharedListLock, IsHeldUntilItsHolderLetsGo) {
  test::ScratchFolder scratch;
  const fs::path list = scratch.path() / "Nevsor.txt";
  const SharedListLockTiming quick{milliseconds(300), milliseconds(60000)};
  {
    Expected<SharedListLock> first = SharedListLock::Take(list, quick);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(test::ReadWholeFile(SharedListLock::LockPathOf(list)),
              ThisHost() + " " + std::to_string(::getpid()) + "\n");
    // The holder runs: the second one waits, then gives up and says who.
    const auto start = Clock::now();
    Expected<SharedListLock> second = SharedListLock::Take(list, quick);
    EXPECT_EQ(second.error_kind(), ErrorKind::kTimedOut);
    EXPECT_GE(Clock::now() - start, milliseconds(300));
    EXPECT_NE(second.error().find(std::to_string(::getpid())),
              std::string::npos);
    EXPECT_TRUE(fs::exists(SharedListLock::LockPathOf(list)));
  }
  EXPECT_FALSE(fs::exists(SharedListLock::LockPathOf(list)));
  EXPECT_TRUE(SharedListLock::Take(list, quick).ok());
}

TEST(SharedListLock, AStaleLockIsTakenOver) {
  struct Case {
    const char* name;
    std::string holder;
    bool at_once;  // else only after the lock stood still for stale_after
  };
  const Case cases[] = {
      {"a process of this host that is gone",
       ThisHost() + " " + std::to_string(GonePid()) + "\n", true},
      {"another machine", "tanari-gep 4242\n", false},
      {"an unreadable mark", "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder scratch;
    const fs::path list = scratch.path() / "Nevsor.txt";
    scratch.Write("Nevsor.txt.lock", c.holder);
    const SharedListLockTiming timing{milliseconds(20000), milliseconds(400)};
    const auto start = Clock::now();
    Expected<SharedListLock> lock = SharedListLock::Take(list, timing);
    const auto waited = Clock::now() - start;
    ASSERT_TRUE(lock.ok()) << lock.error();
    if (c.at_once) {
      EXPECT_LT(waited, milliseconds(400));
    } else {
      EXPECT_GE(waited, milliseconds(400));
    }
    EXPECT_EQ(test::ReadWholeFile(SharedListLock::LockPathOf(list)),
              ThisHost() + " " + std::to_string(::getpid()) + "\n");
    // Nothing is left beside the list but the lock itself.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, 1);
  }
}

TEST(SharedListLock, AFolderThatCannotBeWrittenIsSaid) {
  test::ScratchFolder scratch;
  Expected<SharedListLock> lock =
      SharedListLock::Take(scratch.BlockedFolder() + "Nevsor.txt");
  EXPECT_EQ(lock.error_kind(), ErrorKind::kCannotWrite);
}

}  // namespace
}  // namespace billora
