/*
 * Tests the durable file helpers: appending a line, replacing and copying a file, reading a whole
 * file, and splitting bytes into complete lines. Error texts must be in Hungarian with no English
 * words. The fixture gives each test a scratch folder. Write sets up files with a plain stream and
 * Read reads them back through ReadWholeFile. Parameterized suites cover files left without a
 * final line end, saves the system refuses, and line splitting.
 */
#include "engine/records/durable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/system_error_text.h"
#include "engine/text/cp1250.h"
#include "tests/support/english_words.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

class DurableFileTest : public ::testing::Test {
 protected:
  void Write(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps CR and LF bytes exactly as given. The temporary stream flushes and closes
    // at the end of the statement, before the helper under test runs.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& path) { return *ReadWholeFile(path); }
  // Names are sorted so comparisons don't depend on directory iteration order. Tests use the list
  // to show that no temporary file is left behind.
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // scratch_ is declared before dir_ and so is built first. dir_ refers to the path it holds.
  test::ScratchFolder scratch_{"billora-durable"};
  const fs::path& dir_ = scratch_.path();
};

TEST_F(DurableFileTest, AppendCreatesTheFileAndEndsEveryLine) {
  const fs::path file = dir_ / "a.FSR";
  // The first append creates the file. Every appended line gets its own CR LF.
  ASSERT_TRUE(AppendLineDurably(file, "first").ok());
  ASSERT_TRUE(AppendLineDurably(file, "second").ok());
  EXPECT_EQ(Read(file), "first\r\nsecond\r\n");
}

struct FragmentCase {
  const char* name;
  std::string before;
  std::string after;
};

class AppendAfterCrash : public DurableFileTest,
                         public ::testing::WithParamInterface<FragmentCase> {};

// Another program may have left the file without a final line end; the new
// line must still start on a line of its own.
TEST_P(AppendAfterCrash, NewLineNeverJoinsAFragment) {
  const fs::path file = dir_ / "a.FSR";
  Write(file, GetParam().before);
  ASSERT_TRUE(AppendLineDurably(file, "new").ok());
  EXPECT_EQ(Read(file), GetParam().after);
}

// A lone CR already counts as a line end: "whole\r" gets "new" with no extra break. A fragment
// with no line end gets CR LF first. An empty file gets no leading line end.
INSTANTIATE_TEST_SUITE_P(
    DurableFile, AppendAfterCrash,
    ::testing::Values(FragmentCase{"CutInsideLine", "whole\r\nhal",
                                   "whole\r\nhal\r\nnew\r\n"},
                      FragmentCase{"CutBetweenCrAndLf", "whole\r",
                                   "whole\rnew\r\n"},
                      FragmentCase{"Complete", "whole\r\n", "whole\r\nnew\r\n"},
                      FragmentCase{"EmptyFile", "", "new\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurableFileTest, AppendIntoMissingFolderFailsReadably) {
  const Expected<void> result = AppendLineDurably(dir_ / "nope" / "a.FSR", "x");
  EXPECT_FALSE(result.ok());
  // The error text names the missing folder.
  EXPECT_NE(result.error().find("nope"), std::string::npos) << result.error();
}

TEST_F(DurableFileTest, ReplaceLeavesOnlyTheNewContentAndNoTemporaryFile) {
  const fs::path file = dir_ / "register.TXT";
  Write(file, "old content that is longer\r\n");
  // The new content is shorter than the old, so the read-back shows that no old bytes remain. The
  // folder listing shows that no temporary file remains.
  ASSERT_TRUE(ReplaceFileDurably(file, "new\r\n").ok());
  EXPECT_EQ(Read(file), "new\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"register.TXT"});
}

TEST_F(DurableFileTest, ReplaceKeepsThePermissionsOfTheReplacedFile) {
  const fs::path file = dir_ / "register.TXT";
  Write(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(ReplaceFileDurably(file, "new").ok());
  // Masking with perms::all compares only permission bits. The replaced file keeps owner read and
  // write.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DurableFileTest, ReplaceIntoMissingFolderFailsAndCreatesNothing) {
  EXPECT_FALSE(ReplaceFileDurably(dir_ / "nope" / "x.TXT", "x").ok());
  // The failure leaves nothing in the scratch folder, not even the missing subfolder.
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(DurableFileTest, CopyReplacesTheTarget) {
  Write(dir_ / "from", "abc\r\n");
  Write(dir_ / "to", "older and longer\r\n");
  ASSERT_TRUE(CopyFileDurably(dir_ / "from", dir_ / "to").ok());
  EXPECT_EQ(Read(dir_ / "to"), "abc\r\n");
}

TEST_F(DurableFileTest, CopyOfAMissingFileFailsAndKeepsTheTarget) {
  Write(dir_ / "to", "kept");
  const Expected<void> result = CopyFileDurably(dir_ / "missing", dir_ / "to");
  EXPECT_FALSE(result.ok());
  // A missing source is reported as kNotFound, and the target keeps its old bytes.
  EXPECT_EQ(result.error_kind(), ErrorKind::kNotFound) << result.error();
  EXPECT_EQ(Read(dir_ / "to"), "kept");
}

TEST_F(DurableFileTest, ReadingAFolderOrAMissingFileIsAnError) {
  EXPECT_FALSE(ReadWholeFile(dir_));
  // Reading a folder fails with a text containing "mappa". The Expected result converts to false
  // on failure.
  EXPECT_NE(ReadWholeFile(dir_).error().find("mappa"), std::string::npos);
  EXPECT_FALSE(ReadWholeFile(dir_ / "missing"));
}

// A save that the system refuses names the file and the reason in
// Hungarian, without a word of the C library's English.
struct RefusedWriteCase {
  const char* name;
  const char* target;  // under the scratch folder
  // Each case pairs a target path with the errno whose system text the message must contain.
  int error_number;
  bool needs_rights;  // root writes a read-only folder all the same
};

class RefusedWrite : public ::testing::TestWithParam<RefusedWriteCase> {
 protected:
  test::ScratchFolder scratch_{"billora-durable"};
};

TEST_P(RefusedWrite, SaysWhyInHungarian) {
  const RefusedWriteCase& c = GetParam();
  // Root ignores permission bits, so the read-only folder would not cause EACCES.
  if (c.needs_rights && ::geteuid() == 0) GTEST_SKIP() << "root writes anyway";
  const fs::path dir = scratch_.path();
  // szoveg is a plain file, so a path through it fails with ENOTDIR. zarolt allows reading and
  // entering but not creating files.
  scratch_.Write("szoveg", "x");
  fs::create_directory(dir / "zarolt");
  fs::permissions(dir / "zarolt",
                  fs::perms::owner_read | fs::perms::owner_exec);
  const Expected<void> result = ReplaceFileDurably(dir / c.target, "munka");
  // Full rights are restored before any ASSERT can return early, so the scratch folder can still
  // be removed.
  fs::permissions(dir / "zarolt", fs::perms::owner_all);
  ASSERT_FALSE(result.ok());
  const std::string shown = Cp1250ToUtf8(result.error());
  // rfind from position 0 tests only the prefix.
  EXPECT_EQ(shown.rfind("Nem hozható létre fájl ebben a mappában: ", 0), 0u)
      << shown;
  // The message names the parent folder of the target.
  EXPECT_NE(shown.find(fs::path(dir / c.target).parent_path().string()),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find(Cp1250ToUtf8(SystemErrorText(c.error_number))),
            std::string::npos)
      << shown;
  // An empty word list means the message has no English word.
  EXPECT_EQ(test::EnglishWordsIn(shown), std::vector<std::string>{}) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedWrite,
    ::testing::Values(RefusedWriteCase{"MissingFolder", "nincs/dolgozat.rtf",
                                       ENOENT, false},
                      RefusedWriteCase{"FileForFolder", "szoveg/dolgozat.rtf",
                                       ENOTDIR, false},
                      RefusedWriteCase{"ReadOnlyFolder", "zarolt/dolgozat.rtf",
                                       EACCES, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurableFileTest, ReadingAMissingFileSaysSoInHungarian) {
  const Expected<std::string> read = ReadWholeFile(dir_ / "hianyzik.rtf");
  ASSERT_FALSE(read);
  const std::string shown = Cp1250ToUtf8(read.error());
  // A missing file gives its own prefix, again without English.
  EXPECT_EQ(shown.rfind("A fájl nem található: ", 0), 0u) << shown;
  EXPECT_EQ(test::EnglishWordsIn(shown), std::vector<std::string>{}) << shown;
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class CompleteLinesCase : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CompleteLinesCase, KeepsOnlyLinesALineEndCloses) {
  // A line counts only if CR LF, a lone LF or a lone CR closes it. An unfinished last fragment is
  // dropped, CR LF is one end rather than two, and empty input gives no lines.
  EXPECT_EQ(CompleteLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    DurableFile, CompleteLinesCase,
    ::testing::Values(LinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"UnfinishedLastLine", "a\r\nb", {"a"}},
                      LinesCase{"LoneLf", "a\nb\n", {"a", "b"}},
                      LinesCase{"LoneCr", "a\rb\r", {"a", "b"}},
                      LinesCase{"EmptyLines", "\r\n\r\n", {"", ""}},
                      LinesCase{"Nothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace billora
