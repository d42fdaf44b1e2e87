/*
 * Tests reading a student's computer and user name back from a selected report code.
 * DecodeSelectedWorkCode looks for the CP1250 mark "Kód: " near the start of the selection,
 * decodes the code after it and splits the labelled text into computer and user parts.
 * DecodeWorkCodeSelection wraps this with the daily-file check and builds the outcome and message.
 * Its path overload reads the file's existence and the marker that MarkWorkFile writes. Results
 * are converted back from CP1250 to UTF-8 before comparing.
 */
#include "engine/records/work_code_decoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/records/work_code.h"
#include "engine/records/work_marker.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// The code under test works in CP1250 bytes, so UTF-8 literals are converted before they are used
// as input or expected text.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// A selection of "Kód: " and the code of `plain`, as the report row ends.
std::string CodeSelection(const std::string& plain) {
  // The mark starts at offset zero here, well inside the 40-character window the decoder searches.
  return Cp("Kód: ") + EncodeWorkCode(plain) + " ";
}

TEST(SelectedWorkCode, LabelsTheComputerAndTheUser) {
  const std::optional<WorkCodeParts> parts =
      DecodeSelectedWorkCode(CodeSelection("Sz:PC05F:kovacs"));
  ASSERT_TRUE(parts);
  EXPECT_EQ(Cp1250ToUtf8(parts->computer), "Számítógép: PC05");
  EXPECT_EQ(Cp1250ToUtf8(parts->user), "Felhasználó: kovacs");
}

// The report's last row as a student station writes it, selected whole or
// from its code mark: the computer and user come back whole, however much
// of the code lies past the 40th selected character.
struct ReportRowCase {
  const char* name;
  const char* computer;
  const char* user;
  bool whole_row;
  const char* shown_computer;  // UTF-8
  const char* shown_user;      // UTF-8
};

void PrintTo(const ReportRowCase& c, std::ostream* os) { *os << c.name; }

class ReportRowSelection : public testing::TestWithParam<ReportRowCase> {};

TEST_P(ReportRowSelection, GivesTheComputerAndTheUser) {
  const ReportRowCase& c = GetParam();
  // The row comes from the same AppendWorkCode that writes reports, so a change to its layout
  // shows up here through decoding.
  const std::string row =
      AppendWorkCode(Cp("  Osztályzat: 5 (jeles)"), c.computer, c.user);
  // Cutting at the mark puts it first. The whole row leaves it after the 23-character grade text,
  // ending at character 30, still inside the window.
  const std::string selection =
      c.whole_row ? row : row.substr(row.find(Cp("Kód: ")));
  const std::optional<WorkCodeParts> parts = DecodeSelectedWorkCode(selection);
  ASSERT_TRUE(parts);
  EXPECT_EQ(Cp1250ToUtf8(parts->computer), c.shown_computer);
  EXPECT_EQ(Cp1250ToUtf8(parts->user), c.shown_user);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReportRowSelection,
    testing::Values(ReportRowCase{"ShortNameWholeRow", "PC05", "kovacs", true,
                                  "Számítógép: PC05", "Felhasználó: kovacs"},
                    ReportRowCase{"ShortNameCodeAlone", "PC05", "kovacs", false,
                                  "Számítógép: PC05", "Felhasználó: kovacs"},
                    // 3 + 15 + 2 + 4 characters and 18 of labels: the decoded
                    // text is cut at 40, inside the user name.
                    ReportRowCase{"LongNameWholeRow", "DESKTOP-7QK2M1A", "anna",
                                  true, "Számítógép: DESKTOP-7QK2M1A",
                                  "Felhasználó: an"},
                    ReportRowCase{"LongNameCodeAlone", "DESKTOP-7QK2M1A",
                                  "anna", false, "Számítógép: DESKTOP-7QK2M1A",
                                  "Felhasználó: an"}));

TEST(SelectedWorkCode, CodeEndsWithItsRow) {
  // Text on the next row, after the code's trailing space, must not leak into the user name.
  const std::string selection =
      CodeSelection("Sz:PC05F:kovacs") + "\r\n  Nettó leütés: 1873";
  const std::optional<WorkCodeParts> parts = DecodeSelectedWorkCode(selection);
  ASSERT_TRUE(parts);
  EXPECT_EQ(Cp1250ToUtf8(parts->computer), "Számítógép: PC05");
  EXPECT_EQ(Cp1250ToUtf8(parts->user), "Felhasználó: kovacs");
}

TEST(SelectedWorkCode, MarkMustLieWithinTheFirstFortyCharacters) {
  const std::string code = CodeSelection("Sz:PC05F:kovacs");
  // "Kód: " ends at character 40 of the selection.
  const std::optional<WorkCodeParts> parts =
      DecodeSelectedWorkCode(std::string(35, ' ') + code);
  ASSERT_TRUE(parts);
  EXPECT_EQ(Cp1250ToUtf8(parts->computer), "Számítógép: PC05");
  EXPECT_EQ(Cp1250ToUtf8(parts->user), "Felhasználó: kovacs");

  // With 36 spaces the mark ends at character 41, one past the window, so no parts come back at
  // all.
  EXPECT_FALSE(DecodeSelectedWorkCode(std::string(36, ' ') + code));
}

TEST(SelectedWorkCode, CodeWithoutTheMarkIsNotDecoded) {
  // The mark is required. A bare code, empty input and an ASCII "Kod: " without the accented
  // letter all fail, since the mark is matched as CP1250 bytes.
  EXPECT_FALSE(DecodeSelectedWorkCode(EncodeWorkCode("Sz:PC05F:kovacs")));
  EXPECT_FALSE(DecodeSelectedWorkCode(""));
  EXPECT_FALSE(DecodeSelectedWorkCode("Kod: " + EncodeWorkCode("Sz:PCF:a")));
}

TEST(SelectedWorkCode, EmptyCodeGivesNoNames) {
  // EncodeWorkCode("") yields "1212", which decodes to itself and holds neither label. So the text
  // lands unlabelled in computer and user stays empty.
  const std::optional<WorkCodeParts> parts =
      DecodeSelectedWorkCode(CodeSelection(""));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->computer, "1212");
  EXPECT_EQ(parts->user, "");
}

TEST(SelectedWorkCode, LabelsPushALongUserNameOutOfForty) {
  // 3 + 12 + 2 + 6 characters; the labels add 18 and the text stops at 40.
  const std::optional<WorkCodeParts> parts =
      DecodeSelectedWorkCode(CodeSelection("Sz:TEREM22-PC05F:kovacs"));
  ASSERT_TRUE(parts);
  EXPECT_EQ(Cp1250ToUtf8(parts->computer), "Számítógép: TEREM22-PC05");
  EXPECT_EQ(Cp1250ToUtf8(parts->user), "Felhasználó: kovac");
}

TEST(SelectedWorkCode, NameTooLongForTheUserLabelLeavesNoUserPart) {
  // The computer label (12 bytes), the 20-letter name and 8 letters of the user label make the 40
  // CP1250 bytes. The cut user label is then never found, so everything stays in computer.
  const std::optional<WorkCodeParts> parts =
      DecodeSelectedWorkCode(CodeSelection("Sz:ABCDEFGHIJKLMNOPQRSTF:kovacs"));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->computer.size(), kDecodingTextLength);
  EXPECT_EQ(Cp1250ToUtf8(parts->computer),
            "Számítógép: ABCDEFGHIJKLMNOPQRSTFelhaszn");
  EXPECT_EQ(parts->user, "");
}

// The two flags stand for what the path overload reads from disk, so the message logic is tested
// without files.
struct CommandCase {
  const char* name;
  bool daily_file_exists;
  bool daily_file_marked;
  std::string selection;
  DecodingOutcome outcome;
  const char* message;  // UTF-8
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class DecodingCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(DecodingCommand, ShowsTheRightMessage) {
  const CommandCase& c = GetParam();
  const WorkCodeDecodingResult result = DecodeWorkCodeSelection(
      c.selection, c.daily_file_exists, c.daily_file_marked);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(Cp1250ToUtf8(result.message), c.message);
}

// The message shown in both cases below where the selection holds no marked code.
const char kSelectWarning[] =
    "\r\nJelölje ki a \"Kód:...\" kezdetű szövegrészt\r\na tanuló "
    "munkájában!\r\n";

// A missing daily file takes precedence and gives an empty message even for a valid code.
// Otherwise a decoded code gives both names after a CRLF, prefixed with the modification warning
// when the daily file lacks the marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodingCommand,
    testing::Values(CommandCase{"NoDailyFileShowsNothing", false, false,
                                CodeSelection("Sz:PC05F:kovacs"),
                                DecodingOutcome::kNoDailyFile, ""},
                    CommandCase{"NothingSelected", true, true, "",
                                DecodingOutcome::kWarning, kSelectWarning},
                    CommandCase{"CodeWithoutMark", true, true,
                                EncodeWorkCode("Sz:PC05F:kovacs"),
                                DecodingOutcome::kWarning, kSelectWarning},
                    CommandCase{"MarkedDailyFile", true, true,
                                CodeSelection("Sz:PC05F:kovacs"),
                                DecodingOutcome::kInformation,
                                "\r\nSzámítógép: PC05\r\nFelhasználó: kovacs"},
                    CommandCase{"DailyFileChangedInAWordProcessor", true, false,
                                CodeSelection("Sz:PC05F:kovacs"),
                                DecodingOutcome::kWarning,
                                "Wordben módosítva!\r\n\r\nSzámítógép: PC05\r\n"
                                "Felhasználó: kovacs"}));

// Drives the path overload against a real file in a scratch folder; SetUp only names the file and
// does not create it.
class DailyFileOnDisk : public testing::Test {
 protected:
  void SetUp() override { daily_ = dir_ / "0315KP.RTF"; }
  void WriteDaily() {
    // The file starts with "{\rtf1", which the marker check treats as unmarked until MarkWorkFile
    // turns it into "{\rtf2".
    std::ofstream(daily_, std::ios::binary)
        << "{\\rtf1\\ansi\\deff0 napi munka}";
  }

  test::ScratchFolder scratch_{"billora-work-code"};
  // Bound to scratch_, which must be declared first because members are initialised in declaration
  // order.
  const fs::path& dir_ = scratch_.path();
  fs::path daily_;
  const std::string selection_ = CodeSelection("Sz:PC05F:kovacs");
};

TEST_F(DailyFileOnDisk, MissingFileStopsTheCommand) {
  EXPECT_EQ(DecodeWorkCodeSelection(selection_, daily_).outcome,
            DecodingOutcome::kNoDailyFile);
}

TEST_F(DailyFileOnDisk, MarkedFileGivesInformation) {
  WriteDaily();
  MarkWorkFile(daily_);
  const WorkCodeDecodingResult result =
      DecodeWorkCodeSelection(selection_, daily_);
  EXPECT_EQ(result.outcome, DecodingOutcome::kInformation);
  EXPECT_TRUE(result.message.starts_with("\r\n"));
}

TEST_F(DailyFileOnDisk, FileSavedWithoutMarkerGivesTheWarning) {
  WriteDaily();
  const WorkCodeDecodingResult result =
      DecodeWorkCodeSelection(selection_, daily_);
  EXPECT_EQ(result.outcome, DecodingOutcome::kWarning);
  EXPECT_TRUE(result.message.starts_with(Cp("Wordben módosítva!\r\n\r\n")));
}

}  // namespace
}  // namespace billora
