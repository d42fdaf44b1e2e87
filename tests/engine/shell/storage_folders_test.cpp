/*
 * Checks WriteTest and CreateFolders on real folders inside a per-test scratch folder. WriteTest
 * is seen to create missing parents, then write and remove a "tmptmp" probe. It fails when the
 * folder cannot be made, cannot be written, or when the probe cannot be removed. CreateFolders is
 * checked with CP1250 folder names, existing folders and an empty path.
 */
#include "engine/shell/storage_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// is_empty shows that the probe is removed and that nothing else is left behind.
TEST(WriteTest, WritableFolderPassesAndNothingIsLeftBehind) {
  test::ScratchFolder scratch;
  EXPECT_TRUE(WriteTest(scratch.Text()));
  EXPECT_FALSE(scratch.Exists("tmptmp"));
  EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// The parents made for the test stay after it; only the probe goes.
TEST(WriteTest, MissingParentsAreCreatedAndStay) {
  test::ScratchFolder scratch;
  EXPECT_TRUE(WriteTest(scratch.Text() + "a/b/"));
  EXPECT_TRUE(fs::is_directory(scratch.path() / "a" / "b"));
  EXPECT_FALSE(scratch.Exists("a/b/tmptmp"));
}

// BlockedFolder names a path under a regular file, so neither creating nor writing can succeed
// there.
TEST(WriteTest, FolderUnderARegularFileFails) {
  test::ScratchFolder scratch;
  const std::string blocked = scratch.BlockedFolder();
  EXPECT_FALSE(WriteTest(blocked));
  EXPECT_FALSE(CreateFolders(blocked));
}

// A non-empty folder already holds the probe's name. WriteTest then fails and leaves that folder
// and its content untouched.
TEST(WriteTest, ProbeThatCannotBeRemovedFails) {
  test::ScratchFolder scratch;
  scratch.Write("tmptmp/keep.txt", "x");
  EXPECT_FALSE(WriteTest(scratch.Text()));
  EXPECT_TRUE(scratch.Exists("tmptmp/keep.txt"));
}

// The mode is set before the root check. Root ignores permission bits, so the expectation would
// fail for root.
TEST(WriteTest, ReadOnlyFolderFails) {
  test::ScratchFolder scratch;
  fs::create_directory(scratch.path() / "ro");
  fs::permissions(scratch.path() / "ro",
                  fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() == 0) {
    GTEST_SKIP() << "running as root: permission bits do not stop writes";
  }
  EXPECT_FALSE(WriteTest(scratch.Text() + "ro/"));
}

// The path text is CP1250, while the file system is checked with the UTF-8 name, so the conversion
// is part of what is tested.
TEST(CreateFolders, CreatesHungarianNamesAndAcceptsExistingFolders) {
  test::ScratchFolder scratch;
  const std::string folder = scratch.Text() + "DOLGOZAT/9.A/Nagy\xC9va";
  EXPECT_TRUE(CreateFolders(folder));
  EXPECT_TRUE(fs::is_directory(scratch.path() / "DOLGOZAT/9.A/NagyÉva"));
  EXPECT_TRUE(CreateFolders(folder + "/"));
  // An empty path is refused, not taken as the current folder.
  EXPECT_FALSE(CreateFolders(""));
}

}  // namespace
}  // namespace billora
