/*
 * Tests the results register, a text file of tab-separated six-field lines (name, workplace, birth
 * year, gross, errors, net) in the data root's EXPORT folder, named from the date. Pure functions
 * build and cap a line, prefill an entry from a work file's path and counts, recompute the net
 * figure, and form the register, snapshot and listing texts. The file functions create, append to,
 * clear and read the register. ExportRegisterEntry takes the previous entry to decide whether the
 * new line replaces the last one, and takes an hour and minute to name the snapshot copy it makes
 * after each export.
 */
#include "engine/records/results_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/shell/storage_layout.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Fixed personal data and a fixed net of "900", so callers vary only the name, gross and errors;
// the net is not derived from them here.
RegisterEntry Entry(const std::string& name, const std::string& gross = "1200",
                    const std::string& errors = "3") {
  return {name, "Iskola", "2008", gross, errors, "900"};
}

TEST(ResultsRegister, LineHasSixTabSeparatedFieldsCutToTheirCaps) {
  // Each field is longer than its cap, and the caps are 50, 50, 20, 10, 10 and 10 characters.
  const RegisterEntry entry{std::string(60, 'n'), std::string(55, 'w'),
                            std::string(25, 'y'), "12345678901",
                            "123456789012",       "1234567890123"};
  EXPECT_EQ(RegisterLine(entry),
            std::string(50, 'n') + "\t" + std::string(50, 'w') + "\t" +
                std::string(20, 'y') + "\t1234567890\t1234567890\t1234567890");
}

TEST(ResultsRegister, TabsAndLineBreaksInAFieldCannotAddColumnsOrLines) {
  // A tab and each of CR and LF become one space, so "a\r\nb" turns into "a  b" and the field
  // count and line count stay fixed.
  const RegisterEntry entry{"Kiss\tAnna", "a\r\nb", "-", "1", "0", "1"};
  EXPECT_EQ(RegisterLine(entry), "Kiss Anna\ta  b\t-\t1\t0\t1");
}

TEST(ResultsRegister, PrefillTakesTheNameFromTheWorkFile) {
  struct Case {
    const char* path;
    const char* name;
  };
  // The name is the last path component after either '\' or '/', minus a three-letter extension in
  // any letter case; "Toth.docx" and an extension-less "Szabo" keep their whole names.
  for (const Case& c :
       {Case{"D:\\Dolgozat\\Kiss Anna.rtf", "Kiss Anna"},
        Case{"/home/t/Nagy.RTF", "Nagy"},
        // No three-letter extension: the whole name stays.
        Case{"D:\\Dolgozat\\Toth.docx", "Toth.docx"}, Case{"Szabo", "Szabo"}}) {
    EXPECT_EQ(PrefillRegisterEntry(c.path, 1200, 3, std::nullopt).name, c.name)
        << c.path;
  }
  // 70 'a's plus ".rtf": the extension goes and the name is cut to the 50-character cap.
  EXPECT_EQ(
      PrefillRegisterEntry(std::string(70, 'a') + ".rtf", 0, 0, std::nullopt)
          .name,
      std::string(50, 'a'));
}

TEST(ResultsRegister, PrefillFiguresAndUnknownPersonalData) {
  // With no previous entry, workplace and birth year are "-", and net = gross - 100 * errors: 1200
  // - 300 = 900.
  const RegisterEntry entry =
      PrefillRegisterEntry("Kiss.rtf", 1200, 3, std::nullopt);
  EXPECT_EQ(entry, (RegisterEntry{"Kiss", "-", "-", "1200", "3", "900"}));
  // Net keystrokes never fall below 0, as on the evaluation.
  EXPECT_EQ(PrefillRegisterEntry("Kiss.rtf", 150, 2, std::nullopt).net, "0");
}

TEST(ResultsRegister, PrefillTakesOverPersonalDataOfTheSameNameOnly) {
  const RegisterEntry previous{"Kiss", "Iskola", "2008", "1", "0", "1"};
  // Same name as the previous entry: personal data carries over while the figures are the new
  // ones.
  const RegisterEntry same = PrefillRegisterEntry("Kiss.rtf", 500, 1, previous);
  EXPECT_EQ(same.workplace, "Iskola");
  EXPECT_EQ(same.birth_year, "2008");
  EXPECT_EQ(same.gross, "500");
  const RegisterEntry other =
      PrefillRegisterEntry("Nagy.rtf", 500, 1, previous);
  EXPECT_EQ(other.workplace, "-");
  EXPECT_EQ(other.birth_year, "-");
}

// The teacher names the person, not the file: a "Toth.docx" (no
// three-letter extension) exported as "Toth" and evaluated again is still
// Toth's line, with what the teacher typed for it.
TEST(ResultsRegister, TheSameStoredWorkKeepsItsNameAndPersonalData) {
  const RegisterEntry previous{"Toth", "Iskola", "2008", "1", "0", "1"};
  struct Case {
    const char* path;
    const char* previous_work;
    const char* name;
    const char* workplace;
  };
  // Case 1: the same work as the previous export takes over the previous entry's name "Toth" and
  // its data. Cases 2 and 3: another work, or no previous work, use the file's own name
  // "Toth.docx", which does not match "Toth", so there are no data. Case 4: the ".rtf" name strips
  // to "Toth", which matches by name.
  for (const Case& c : {
           Case{"D:\\Dolgozat\\Toth.docx", "D:\\Dolgozat\\Toth.docx", "Toth",
                "Iskola"},
           // Another work, or a fresh one (no work named), goes by its name.
           Case{"D:\\Dolgozat\\Nagy.docx", "D:\\Dolgozat\\Toth.docx",
                "Nagy.docx", "-"},
           Case{"D:\\Dolgozat\\Toth.docx", "", "Toth.docx", "-"},
           Case{"D:\\Dolgozat\\Toth.rtf", "", "Toth", "Iskola"},
       }) {
    const RegisterEntry entry =
        PrefillRegisterEntry(c.path, 500, 1, previous, c.previous_work);
    EXPECT_EQ(entry.name, c.name) << c.path << " after " << c.previous_work;
    EXPECT_EQ(entry.workplace, c.workplace) << c.path;
    EXPECT_EQ(entry.gross, "500");
  }
}

TEST(ResultsRegister, NetIsRecomputedOnlyFromWholeNumbers) {
  // Net = gross - 100 * errors, clamped at 0: 1199 - 1200 = -1 gives "0", and the seventeen-digit
  // pair also gives "0". Non-digits, an empty field or a sign give nullopt.
  EXPECT_EQ(RecomputeNet("1200", "3"), "900");
  EXPECT_EQ(RecomputeNet("1199", "12"), "0");
  EXPECT_EQ(RecomputeNet("99999999999999999", "99999999999999999"), "0");
  EXPECT_EQ(RecomputeNet("1200", "sok"), std::nullopt);
  EXPECT_EQ(RecomputeNet("", "3"), std::nullopt);
  EXPECT_EQ(RecomputeNet("1200", "-3"), std::nullopt);
}

// ExportsBeforeWorkChoice(recording, evaluated) tells a work command whether to export first.
// Calls change the recording's state, so the same arguments give false before a work was chosen
// and true after.
TEST(ResultsRegister, WorkCommandExportsOnlyAfterAChosenWorkWasEvaluated) {
  RegisterRecording recording;
  recording.recording = true;
  // The first command of a recording chooses a work, even over an
  // evaluation that was on display before.
  EXPECT_FALSE(ExportsBeforeWorkChoice(recording, true));
  EXPECT_FALSE(recording.work_choice);
  // Chosen but not evaluated yet (the choice was cancelled): chooses again.
  EXPECT_FALSE(ExportsBeforeWorkChoice(recording, false));
  // Evaluated: exports, and the export sets the flag for the next choice.
  EXPECT_TRUE(ExportsBeforeWorkChoice(recording, true));
  // Setting the flag, as an export does, makes the next work command choose without exporting
  // again.
  recording.work_choice = true;
  EXPECT_FALSE(ExportsBeforeWorkChoice(recording, true));

  // Without a recording no export is asked for, and the flag is left false.
  RegisterRecording off;
  off.work_choice = false;
  EXPECT_FALSE(ExportsBeforeWorkChoice(off, true));
  EXPECT_FALSE(off.work_choice);
}

TEST(ResultsRegister, MemoListsTheLinesBeforeTheTypedText) {
  // The pilcrow line marks where the typed text begins, and the memo never includes it.
  const std::string pilcrow = "\xB6";
  // Element 0 is unused.
  const std::vector<std::string> work = {
      "", "Kiss Anna 9.A", "2026.12.13 9:15", " ", pilcrow, "Az alma piros."};
  EXPECT_EQ(RegisterMemoLines(work, 5),
            (std::vector<std::string>{"Kiss Anna 9.A", "2026.12.13 9:15"}));
  // With nothing usable before the start, the memo is the single CP1250 fallback line.
  EXPECT_EQ(RegisterMemoLines(work, 1),
            std::vector<std::string>{Utf8ToCp1250("Nincs dolgozat fejléc")});
  EXPECT_EQ(RegisterMemoLines({"", "", pilcrow, "text"}, 3),
            std::vector<std::string>{Utf8ToCp1250("Nincs dolgozat fejléc")});
  // A start past the table never reads beyond it.
  EXPECT_EQ(RegisterMemoLines({"", "a"}, 40), std::vector<std::string>{"a"});
}

TEST(ResultsRegister, ExportTitles) {
  // The title is "name - gross - errors - net" behind a prefix; true selects the prefix used when
  // the export updated an existing line.
  EXPECT_EQ(Cp1250ToUtf8(RegisterExportTitle(Entry("Kiss"), false)),
            "Tárolva: Kiss - 1200 - 3 - 900");
  EXPECT_EQ(Cp1250ToUtf8(RegisterExportTitle(Entry("Kiss"), true)),
            "Frissítve: Kiss - 1200 - 3 - 900");
}

TEST(ResultsRegister, PathDropsTheDatesLastCharacter) {
  // The trailing dot of "2024. 03. 15." is dropped and "_E.TXT" is appended under EXPORT. For
  // "03/15/2024" the slashes become '-' and the last character '4' is dropped the same way.
  EXPECT_EQ(RegisterPath("/data", "2024. 03. 15."),
            fs::path("/data/EXPORT/2024. 03. 15_E.TXT"));
  // A date format with slashes must not turn into folders.
  EXPECT_EQ(RegisterPath("/data", "03/15/2024"),
            fs::path("/data/EXPORT/03-15-202_E.TXT"));
}

// The start-up names the register once and the register commands name it
// again: for any date format both must come to the same file.
TEST(ResultsRegister, PathIsTheFileTheStartUpNames) {
  // The dates cover backslashes, colons, a tab, a lone dot and an empty string, with a root that
  // ends in '/'. The two paths must agree character for character.
  for (const std::string date :
       {"2024. 03. 15.", "4/7/2024", "07.04.2024", "2024-04-07", "7:4:24x",
        "4\\7\\2024", "\t7.4.", ".", ""}) {
    EXPECT_EQ(RegisterPath("/data/", date).string(),
              ExportFilePath("/data/", date))
        << date;
  }
}

TEST(ResultsRegister, SnapshotNameCarriesHourAndMinuteWithoutLeadingZeros) {
  // The time goes in before "_E.TXT" without zero padding: 9:05 becomes "9.5", and 14:30 becomes
  // "14.30".
  EXPECT_EQ(RegisterSnapshotPath("/data/EXPORT/2024. 03. 15_E.TXT", 9, 5),
            fs::path("/data/EXPORT/2024. 03. 15_9.5_E.TXT"));
  EXPECT_EQ(RegisterSnapshotPath("/data/EXPORT/2024. 03. 15_E.TXT", 14, 30),
            fs::path("/data/EXPORT/2024. 03. 15_14.30_E.TXT"));
}

TEST(ResultsRegister, NumberedListing) {
  // Numbering starts at 1 and puts "N." and a tab before each line, leaving the line's own tabs
  // alone.
  EXPECT_EQ(NumberedRegisterLines({"a\tb", "c"}),
            (std::vector<std::string>{"1.\ta\tb", "2.\tc"}));
}

class ResultsRegisterFileTest : public ::testing::Test {
 protected:
  // The register path for a fixed date under a fresh scratch folder; the EXPORT folder is not made
  // here.
  void SetUp() override { path_ = RegisterPath(root_, "2024. 03. 15."); }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }

  test::ScratchFolder scratch_{"billora-register"};
  const fs::path& root_ = scratch_.path();
  fs::path path_;
};

TEST_F(ResultsRegisterFileTest, StartingCreatesTheFolderAndAnEmptyRegister) {
  // Creation makes the EXPORT folder and a zero-byte register.
  ASSERT_TRUE(EnsureRegisterFile(path_).ok());
  EXPECT_TRUE(fs::exists(path_));
  EXPECT_EQ(fs::file_size(path_), 0u);
}

TEST_F(ResultsRegisterFileTest, StartingOnAFolderOfThatNameFails) {
  // A directory at the register's path makes creation fail with a non-empty message.
  fs::create_directories(path_);
  const Expected<void> result = EnsureRegisterFile(path_);
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
}

// Each export appends a CRLF-ended line and then copies the whole register to a snapshot named by
// its time: the 9:05 copy holds only Kiss, and the 9:07 copy holds both lines.
TEST_F(ResultsRegisterFileTest, ExportsAppendLinesAndTakeSnapshots) {
  ASSERT_TRUE(EnsureRegisterFile(path_).ok());
  Expected<RegisterExport> first =
      ExportRegisterEntry(path_, Entry("Kiss"), std::nullopt, 9, 5);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_FALSE(first->replaced);
  Expected<RegisterExport> second =
      ExportRegisterEntry(path_, Entry("Nagy"), Entry("Kiss"), 9, 7);
  ASSERT_TRUE(second.ok());
  // The snapshot result is carried inside a successful export, so it is checked on its own.
  EXPECT_TRUE(second->snapshot.ok()) << second->snapshot.error();

  const std::string both =
      "Kiss\tIskola\t2008\t1200\t3\t900\r\n"
      "Nagy\tIskola\t2008\t1200\t3\t900\r\n";
  EXPECT_EQ(Read(path_), both);
  EXPECT_EQ(Read(RegisterSnapshotPath(path_, 9, 5)),
            "Kiss\tIskola\t2008\t1200\t3\t900\r\n");
  EXPECT_EQ(Read(RegisterSnapshotPath(path_, 9, 7)), both);
}

// Nagy, then Kiss, then Kiss again with previous Kiss: the last line is Kiss's, so it is replaced
// and the register keeps two lines.
TEST_F(ResultsRegisterFileTest, SameNameTwiceLeavesOneLine) {
  ASSERT_TRUE(EnsureRegisterFile(path_).ok());
  ASSERT_TRUE(
      ExportRegisterEntry(path_, Entry("Nagy"), std::nullopt, 9, 0).ok());
  ASSERT_TRUE(
      ExportRegisterEntry(path_, Entry("Kiss"), Entry("Nagy"), 9, 1).ok());
  const Expected<RegisterExport> again = ExportRegisterEntry(
      path_, Entry("Kiss", "1300", "2"), Entry("Kiss"), 9, 2);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->replaced);
  const Expected<std::vector<std::string>> lines = ReadRegisterLines(path_);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines,
            (std::vector<std::string>{"Nagy\tIskola\t2008\t1200\t3\t900",
                                      "Kiss\tIskola\t2008\t1300\t2\t900"}));
}

// The replaced line goes only when it is still the last one: a line that
// got there in between is somebody's result too.
TEST_F(ResultsRegisterFileTest, ReplacingNeverDropsALineOfAnotherName) {
  fs::create_directories(path_.parent_path());
  {
    // Toth's line follows Kiss's, so the new Kiss line is appended and the register ends with
    // three lines.
    std::ofstream(path_, std::ios::binary)
        << "Kiss\tIskola\t2008\t1200\t3\t900\r\nToth\t-\t-\t1\t0\t1\r\n";
  }
  const Expected<RegisterExport> result =
      ExportRegisterEntry(path_, Entry("Kiss", "1300"), Entry("Kiss"), 9, 3);
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result->replaced);
  EXPECT_EQ(ReadRegisterLines(path_)->size(), 3u);
}

// An export cut short by a crash leaves a line without its end; the next
// export must not be glued to it.
TEST_F(ResultsRegisterFileTest, AfterACrashTheNextExportStartsANewLine) {
  fs::create_directories(path_.parent_path());
  { std::ofstream(path_, std::ios::binary) << "Kiss\tIsk"; }
  ASSERT_TRUE(
      ExportRegisterEntry(path_, Entry("Nagy"), std::nullopt, 10, 0).ok());
  EXPECT_EQ(*ReadRegisterLines(path_),
            (std::vector<std::string>{"Kiss\tIsk",
                                      "Nagy\tIskola\t2008\t1200\t3\t900"}));
}

TEST_F(ResultsRegisterFileTest, ClearingEmptiesTheRegister) {
  ASSERT_TRUE(EnsureRegisterFile(path_).ok());
  ASSERT_TRUE(
      ExportRegisterEntry(path_, Entry("Kiss"), std::nullopt, 9, 0).ok());
  // Clearing leaves an empty file in place rather than deleting it.
  ASSERT_TRUE(ClearRegisterFile(path_).ok());
  EXPECT_EQ(fs::file_size(path_), 0u);
  EXPECT_TRUE(ReadRegisterLines(path_)->empty());
}

// No EXPORT folder exists here, and the error text must name it.
TEST_F(ResultsRegisterFileTest, ExportWithoutTheFolderFailsReadably) {
  const Expected<RegisterExport> result =
      ExportRegisterEntry(path_, Entry("Kiss"), std::nullopt, 9, 0);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().find("EXPORT"), std::string::npos) << result.error();
}

TEST_F(ResultsRegisterFileTest, AMissingRegisterCannotBeRead) {
  const Expected<std::vector<std::string>> lines = ReadRegisterLines(path_);
  EXPECT_FALSE(lines);
  // kNotFound tells a missing register apart from one that is merely empty.
  EXPECT_EQ(lines.error_kind(), ErrorKind::kNotFound) << lines.error();
}

}  // namespace
}  // namespace billora
