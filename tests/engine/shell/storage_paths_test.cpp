/*
 * Checks the path text helpers: the trailing separator, the folder part of a path and the swapping
 * of an extension. It also checks the conversion between the program's CP1250 path text and the
 * UTF-8 names the file system holds. IsExistingFile is checked against real files in a scratch
 * folder.
 */
#include "engine/shell/storage_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

// An empty path becomes "/", not an empty string.
TEST(StoragePaths, TrailingSeparatorIsAddedOnce) {
  EXPECT_EQ(WithTrailingSeparator("/a/b"), "/a/b/");
  EXPECT_EQ(WithTrailingSeparator("/a/b/"), "/a/b/");
  EXPECT_EQ(WithTrailingSeparator(""), "/");
}

// The last component is dropped, and a trailing separator is dropped first. A file in the root
// keeps "/", while a bare name gives "".
TEST(StoragePaths, FolderOfDropsTheFileName) {
  EXPECT_EQ(FolderOf("/data/DOLGOZAT/9A/KovaPete/munka.rtf"),
            "/data/DOLGOZAT/9A/KovaPete");
  EXPECT_EQ(FolderOf("/data/ETALON/"), "/data/ETALON");
  EXPECT_EQ(FolderOf("/munka.rtf"), "/");
  EXPECT_EQ(FolderOf("munka.rtf"), "");
  EXPECT_EQ(FolderOf(""), "");
}

// Only the last dot of the last component counts, so a dot in a folder name or earlier in the stem
// is left alone.
TEST(StoragePaths, WithExtensionReplacesOnlyTheFileNamesExtension) {
  EXPECT_EQ(WithExtension("/t/Temp.RTF", ".txt"), "/t/Temp.txt");
  EXPECT_EQ(WithExtension("/t/Temp", ".dat"), "/t/Temp.dat");
  EXPECT_EQ(WithExtension("/t.d/Temp", ".bin"), "/t.d/Temp.bin");
  EXPECT_EQ(WithExtension("/t/a.b.RTF", ".kzb"), "/t/a.b.kzb");
}

// NativePath turns CP1250 text into a UTF-8 path, and PathText turns it back. A lone byte that is
// not valid UTF-8 passes through unchanged.
TEST(StoragePaths, HungarianPathTextReachesTheFileSystemAsUtf8) {
  const std::string text = Utf8ToCp1250("/adat/Névtelen");
  EXPECT_EQ(NativePath(text).string(), "/adat/Névtelen");
  EXPECT_EQ(PathText("/adat/Névtelen"), text);
  // Bytes that are not UTF-8 are kept rather than guessed at.
  EXPECT_EQ(PathText("/adat/\xE9"), "/adat/\xE9");
}

// The scratch helper takes UTF-8 names, so the name is converted from CP1250 before the file is
// written. IsExistingFile gets CP1250 text.
TEST(StoragePaths, IsExistingFileTakesFilesButNotFolders) {
  test::ScratchFolder scratch;
  scratch.Write(Cp1250ToUtf8("\xE9rt\xE9k.wav"), "RIFF");
  EXPECT_TRUE(IsExistingFile(scratch.Text() + "\xE9rt\xE9k.wav"));
  EXPECT_FALSE(IsExistingFile(scratch.Text() + "missing.wav"));
  // A folder is not a file, even though it exists.
  EXPECT_FALSE(IsExistingFile(scratch.Text()));
  EXPECT_FALSE(IsExistingFile(""));
}

}  // namespace
}  // namespace billora
