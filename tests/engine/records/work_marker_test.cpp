/*
 * Tests the RTF signature check and the work marker, the byte at offset 5 that MarkWorkFile sets
 * to '2' so "{\rtf1" becomes "{\rtf2". Each check has a byte form and a file form, and the
 * parameterised cases require both forms to agree. The file forms answer false for a missing,
 * directory or unreadable path, and marking a missing path creates no file.
 */
#include "engine/records/work_marker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

class TempFolder : public testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::ScratchFolder scratch_{"billora-work-marker"};
  // Bound to scratch_, declared first, since members are initialised in declaration order.
  const fs::path& dir_ = scratch_.path();
};

// Bytes of exactly `size`, beginning with `start`, padded with "x".
std::string Sized(std::string start, std::size_t size) {
  // resize also shortens, so a size below the start's length keeps only its first bytes.
  start.resize(size, 'x');
  return start;
}

struct TestCase {
  const char* name;
  std::string bytes;
  bool rtf;
  bool marked;
};

void PrintTo(const TestCase& c, std::ostream* os) { *os << c.name; }

class FileTests : public TempFolder,
                  public testing::WithParamInterface<TestCase> {};

TEST_P(FileTests, BytesAndFilesGiveTheSameAnswer) {
  const TestCase& c = GetParam();
  EXPECT_EQ(IsRtfBytes(c.bytes), c.rtf);
  EXPECT_EQ(HasWorkMarkerBytes(c.bytes), c.marked);
  const fs::path path = Write("work.rtf", c.bytes);
  EXPECT_EQ(IsRtfFile(path), c.rtf);
  EXPECT_EQ(HasWorkMarker(path), c.marked);
}

// Traced from the rows: RTF needs "{\rtf" as the very first bytes, case-sensitive, and at least 11
// bytes. The marker needs '2' at offset 5 and at least 10 bytes, whatever precedes it.
INSTANTIATE_TEST_SUITE_P(
    SizeBorders, FileTests,
    testing::Values(
        TestCase{"TenRtfBytesAreNotRtf", Sized("{\\rtf1", 10), false, false},
        TestCase{"ElevenRtfBytesAreRtf", Sized("{\\rtf1", 11), true, false},
        TestCase{"TenBytesWithMarkerAreMarked", Sized("{\\rtf2", 10), false,
                 true},
        TestCase{"NineBytesWithMarkerAreNot", Sized("{\\rtf2", 9), false,
                 false},
        TestCase{"MarkedRtf", Sized("{\\rtf2\\ansi", 40), true, true},
        TestCase{"MarkerWithoutRtf", Sized("abcde2", 12), false, true},
        TestCase{"SignatureIsCaseSensitive", Sized("{\\RTF1", 40), false,
                 false},
        TestCase{"SignatureMustOpenTheFile", Sized(" {\\rtf1", 40), false,
                 false},
        TestCase{"EmptyFile", "", false, false}));

TEST_F(TempFolder, MissingFileFailsBothTests) {
  EXPECT_FALSE(IsRtfFile(dir_ / "none.rtf"));
  EXPECT_FALSE(HasWorkMarker(dir_ / "none.rtf"));
  EXPECT_FALSE(IsRtfFile(dir_));
  EXPECT_FALSE(HasWorkMarker(dir_));
}

TEST_F(TempFolder, UnreadableFileFailsBothTests) {
  // Permission bits do not stop root from reading, so the expected failures would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const fs::path path = Write("locked.rtf", Sized("{\\rtf2\\ansi", 40));
  fs::permissions(path, fs::perms::none);
  EXPECT_FALSE(IsRtfFile(path));
  EXPECT_FALSE(HasWorkMarker(path));
  EXPECT_FALSE(IsFileAvailable(path));
}

TEST(WorkMarker, MarkingBytesLeavesShortContentAlone) {
  std::string five = "{\\rtf";
  // Five bytes have no offset 5, so nothing changes and false comes back.
  EXPECT_FALSE(MarkWorkBytes(five));
  EXPECT_EQ(five, "{\\rtf");
  std::string six = "{\\rtf1";
  EXPECT_TRUE(MarkWorkBytes(six));
  EXPECT_EQ(six, "{\\rtf2");
}

class MarkFileBySize : public TempFolder,
                       public testing::WithParamInterface<std::size_t> {};

TEST_P(MarkFileBySize, OnlyOffsetFiveChangesAndOnlyFromSixBytes) {
  const std::size_t size = GetParam();
  const std::string before = Sized("{\\rtf1\\ansi\\deff0 ", size);
  const fs::path path = Write("work.rtf", before);

  const bool written = MarkWorkFile(path);

  std::string expected = before;
  // The 18-byte start is cut for most sizes here, so small files hold only part of it. From six
  // bytes on, offset 5 exists and becomes '2', and the 70000-byte file shows that nothing else
  // changes.
  if (size >= 6) expected[5] = '2';
  EXPECT_EQ(written, size >= 6);
  EXPECT_EQ(Read(path), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarkFileBySize,
                         testing::Values(0, 1, 5, 6, 7, 10, 11, 70000));

TEST_F(TempFolder, MarkedWorkPassesBothTestsAndStaysRtf) {
  const fs::path path =
      Write("0315KP.RTF", "{\\rtf1\\ansi\\deff0{\\fonttbl}Sz\\'f6veg}");
  EXPECT_FALSE(HasWorkMarker(path));
  MarkWorkFile(path);
  EXPECT_TRUE(IsRtfFile(path));
  // Only the version digit changes, so the file still passes the RTF check.
  EXPECT_TRUE(HasWorkMarker(path));
  EXPECT_EQ(Read(path), "{\\rtf2\\ansi\\deff0{\\fonttbl}Sz\\'f6veg}");
}

TEST_F(TempFolder, MarkingAMissingFileCreatesNothing) {
  EXPECT_FALSE(MarkWorkFile(dir_ / "none.rtf"));
  EXPECT_FALSE(fs::exists(dir_ / "none.rtf"));
  EXPECT_FALSE(MarkWorkFile(dir_));
}

TEST_F(TempFolder, AvailabilityNeedsAnOpenableFile) {
  // An empty path counts as available and so does an empty file, while a missing file or a
  // directory does not.
  EXPECT_TRUE(IsFileAvailable(fs::path()));
  EXPECT_TRUE(IsFileAvailable(Write("empty.rtf", "")));
  EXPECT_FALSE(IsFileAvailable(dir_ / "none.rtf"));
  EXPECT_FALSE(IsFileAvailable(dir_));
}

}  // namespace
}  // namespace billora
