/*
 * Tests the reading of the setup and student text files. ReadConfigLines turns a file into lines
 * plus a readable result that carries any error. ParseSetupLines and ParseStudentLines take values
 * from fixed line positions, while ApplySoundLine and ShowAllMarksFor each read a single value.
 * The label constants are CP1250, so inputs are built from them or from UTF-8 converted with
 * Utf8ToCp1250, and files are written into a ScratchFolder. ReadSetupFile joins reading and
 * parsing and keeps the SetupSettings defaults when the file is absent.
 */
#include "engine/shell/config_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// The label followed directly by the digit, the text the parser searches for on the first line.
std::string Repeats(char digit) {
  return std::string(kShortTaskRepeatsLabel) + digit;
}

std::string LongNames(const char* value) {
  return std::string(kLongNamesLabel) + value;
}

// The labels must match the file text byte for byte in CP1250; comparing them with converted UTF-8
// keeps the expected text readable here.
TEST(ConfigFiles, LabelsAreSpelledAsTheFileHasThem) {
  EXPECT_EQ(std::string(kShortTaskRepeatsLabel),
            Utf8ToCp1250(
                "A rövid (1-5 soros) feladatokat ennyiszer kell megírni: >"));
  EXPECT_EQ(std::string(kLongNamesLabel),
            Utf8ToCp1250("Hosszú fájlnevek engedélyezve: >"));
  EXPECT_EQ(std::string(kDefaultSoundWord), Utf8ToCp1250("Alapértelmezett"));
}

// what names the row in failure output; lines are the file lines in CP1250.
struct SetupCase {
  const char* what;
  std::vector<std::string> lines;
  SetupSettings expected;
};

class ParseSetupLinesTest : public ::testing::TestWithParam<SetupCase> {};

// The rows show the repeats rule: the first line must hold the exact, case-sensitive label
// followed at once by a digit from 1 to 5, otherwise the default 3 stays; with both 5 and 2
// present the result is 5.
TEST_P(ParseSetupLinesTest, ReadsTheFirstTwoLines) {
  EXPECT_EQ(ParseSetupLines(GetParam().lines), GetParam().expected)
      << GetParam().what;
}

// The long-names flag comes only from the second line, and only the casings igen, Igen and IGEN
// turn it on; iGen and nem leave it off.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSetupLinesTest,
    ::testing::Values(
        SetupCase{"no lines", {}, {3, false}},
        SetupCase{"text around the digit 4",
                  {"elotte " + Repeats('4') + " utana"},
                  {4, false}},
        SetupCase{"digit 7 is none of the five texts",
                  {"x " + Repeats('7') + " y"},
                  {3, false}},
        SetupCase{"digit 0", {Repeats('0')}, {3, false}},
        SetupCase{"1 and 5", {Repeats('1')}, {1, false}},
        SetupCase{"5", {Repeats('5')}, {5, false}},
        SetupCase{"last of the five texts found wins",
                  {Repeats('5') + " " + Repeats('2')},
                  {5, false}},
        SetupCase{"label is case-sensitive",
                  {"a r\xF6vid (1-5 soros) feladatokat ennyiszer kell "
                   "meg\xEDrni: >4"},
                  {3, false}},
        SetupCase{"space before the digit",
                  {std::string(kShortTaskRepeatsLabel) + " 4"},
                  {3, false}},
        SetupCase{"empty first line, long names on",
                  {"", LongNames("igen")},
                  {3, true}},
        SetupCase{
            "Igen", {Repeats('2'), "x" + LongNames("Igen") + "x"}, {2, true}},
        SetupCase{"IGEN", {"", LongNames("IGEN")}, {3, true}},
        SetupCase{"capital G only", {"", LongNames("iGen")}, {3, false}},
        SetupCase{"nem", {"", LongNames("nem")}, {3, false}},
        SetupCase{"long names on the first line do not count",
                  {LongNames("igen")},
                  {3, false}},
        SetupCase{"third line ignored",
                  {Repeats('2'), "", LongNames("igen")},
                  {2, false}}));

// CRLF, LF and a lone CR each end a line; a final line end adds no empty line, an empty line
// between two ends is kept, and an empty file gives no lines.
TEST(ReadConfigLines, AnyLineEndSplitsAndAFinalOneAddsNoLine) {
  test::ScratchFolder scratch;
  scratch.Write("a.dat", "egy\r\nketto\nharom\rnegy\r\n");
  const ConfigFileText text = ReadConfigLines(scratch.Text() + "a.dat");
  EXPECT_TRUE(text.readable);
  EXPECT_EQ(text.lines,
            (std::vector<std::string>{"egy", "ketto", "harom", "negy"}));

  scratch.Write("b.dat", "egy\r\n\r\nharom");
  EXPECT_EQ(ReadConfigLines(scratch.Text() + "b.dat").lines,
            (std::vector<std::string>{"egy", "", "harom"}));
  scratch.Write("c.dat", "");
  EXPECT_TRUE(ReadConfigLines(scratch.Text() + "c.dat").lines.empty());
}

// A UTF-8 file that starts with a byte-order mark is converted, so both files give the same CP1250
// line.
TEST(ReadConfigLines, Cp1250AndUtf8FilesGiveTheSameText) {
  test::ScratchFolder scratch;
  const std::string line = Utf8ToCp1250("/adat/Névtelen");
  scratch.Write("cp.dat", line + "\r\n");
  scratch.Write("utf.dat", "\xEF\xBB\xBF/adat/Névtelen\r\n");
  EXPECT_EQ(ReadConfigLines(scratch.Text() + "cp.dat").lines,
            std::vector<std::string>{line});
  EXPECT_EQ(ReadConfigLines(scratch.Text() + "utf.dat").lines,
            std::vector<std::string>{line});
}

// readable carries an error text naming the file; a folder is handled like an unreadable file and
// gives no lines.
TEST(ReadConfigLines, MissingOrUnreadableFileIsReported) {
  test::ScratchFolder scratch;
  const ConfigFileText missing = ReadConfigLines(scratch.Text() + "none.dat");
  EXPECT_FALSE(missing.readable);
  EXPECT_NE(missing.readable.error().find("none.dat"), std::string::npos);

  fs::create_directory(scratch.path() / "dir.dat");
  const ConfigFileText folder = ReadConfigLines(scratch.Text() + "dir.dat");
  EXPECT_FALSE(folder.readable);
  EXPECT_TRUE(folder.lines.empty());
  EXPECT_NE(folder.readable.error().find("dir.dat"), std::string::npos);
}

// A missing setup file is no error: the message is empty and the settings keep their defaults, 3
// and false as the "no lines" row shows.
TEST(ReadSetupFile, MissingFileGivesDefaultsWithoutError) {
  test::ScratchFolder scratch;
  const SetupFileResult result = ReadSetupFile(scratch.Text() + "BQSETUP.DAT");
  EXPECT_EQ(result.settings, SetupSettings{});
  EXPECT_EQ(result.read.error(), "");
}

// Only the first two lines matter: the label may follow other text on line one, and the third line
// is ignored.
TEST(ReadSetupFile, ReadsAWindowsStyleFile) {
  test::ScratchFolder scratch;
  scratch.Write("BQSETUP.DAT", "Be\xE1ll\xEDt\xE1sok: " + Repeats('4') +
                                   "\r\n" + LongNames("IGEN") +
                                   "\r\negyeb\r\n");
  const SetupFileResult result = ReadSetupFile(scratch.Text() + "BQSETUP.DAT");
  EXPECT_EQ(result.settings, (SetupSettings{4, true}));
  EXPECT_EQ(result.read.error(), "");
}

// Lines go by position: work path, etalon path, sound line, marks line. A missing path line leaves
// its optional empty, a missing text line gives an empty string, and lines after the fourth are
// ignored.
TEST(ParseStudentLines, TakesFourLinesAndLeavesMissingOnesOut) {
  const StudentFileContent two = ParseStudentLines({"/w/a.rtf", "/e/b.txt"});
  EXPECT_EQ(two.last_work_path, "/w/a.rtf");
  EXPECT_EQ(two.last_etalon_path, "/e/b.txt");
  EXPECT_EQ(two.sound_line, "");
  EXPECT_EQ(two.marks_line, "");

  const StudentFileContent none = ParseStudentLines({});
  EXPECT_FALSE(none.last_work_path.has_value());
  EXPECT_FALSE(none.last_etalon_path.has_value());

  const StudentFileContent five =
      ParseStudentLines({"a", "b", "c", "Rejt", "ignored"});
  EXPECT_EQ(five.sound_line, "c");
  EXPECT_EQ(five.marks_line, "Rejt");
}

// file_exists is passed in instead of being checked on disk, so the rows need no files.
struct SoundCase {
  const char* what;
  std::string line;
  bool file_exists;
  StudentSettings expected;
};

class ApplySoundLineTest : public ::testing::TestWithParam<SoundCase> {};

// From a known old file and flags, the rows show the default word clearing the path, an existing
// file replacing it cut to 255 characters, and a missing file, an empty line or other casing
// keeping the old path and setting the second field.
TEST_P(ApplySoundLineTest, ChoosesTheKeySound) {
  StudentSettings settings{"/old.wav", false, true};
  ApplySoundLine(GetParam().line, GetParam().file_exists, settings);
  EXPECT_EQ(settings, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ApplySoundLineTest,
    ::testing::Values(
        SoundCase{
            "built-in sound", kDefaultSoundWord, false, {"", false, true}},
        SoundCase{
            "existing file", "/s/kopp.wav", true, {"/s/kopp.wav", false, true}},
        SoundCase{
            "missing file", "/s/nincs.wav", false, {"/old.wav", true, true}},
        SoundCase{"empty line", "", false, {"/old.wav", true, true}},
        SoundCase{"the word in other casing is a path",
                  "alap\xE9rtelmezett",
                  false,
                  {"/old.wav", true, true}},
        SoundCase{"path cut to 255 characters",
                  "/" + std::string(300, 's'),
                  true,
                  {"/" + std::string(254, 's'), false, true}}));

// Only the exact text Rejt hides the marks; other casing, a trailing space or an empty line all
// show them.
TEST(ShowAllMarksFor, OnlyRejtHidesTheMarks) {
  EXPECT_FALSE(ShowAllMarksFor("Rejt"));
  EXPECT_TRUE(ShowAllMarksFor(""));
  EXPECT_TRUE(ShowAllMarksFor("rejt"));
  EXPECT_TRUE(ShowAllMarksFor("Rejt "));
  EXPECT_TRUE(ShowAllMarksFor("Mutat"));
}

}  // namespace
}  // namespace billora
