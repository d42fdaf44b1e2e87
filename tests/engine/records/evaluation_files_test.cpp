/*
 * Tests the files the evaluation writes. SaveMarkedDocument stores a styled document as RTF
 * carrying the program's work marker. AppendToDailyFile adds an entry to a day file and copies the
 * result to a shared path; it reports where the entry starts and ends, and settles damaged,
 * missing, stale or diverging copies. WorkTextFileLines and CopyTextWorkFileLines build the
 * plain-text line form of a work. Each fixture test runs in a fresh scratch folder that already
 * has a "shared" subfolder.
 */
#include "engine/records/evaluation_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/records/work_marker.h"
#include "engine/shell/rtf_reader.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Fixture for the file tests: the scratch folder and a builder for small documents.
class EvaluationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "shared"); }

  // Builds one paragraph per line, each a single blue run, so a round trip can show that the
  // character formatting survived as well as the text.
  static StyledDocument Document(std::initializer_list<const char*> lines) {
    StyledDocument doc;
    for (const char* line : lines) {
      Paragraph p;
      CharFormat format;
      format.color = kBlue;
      p.runs.push_back({line, format});
      doc.paragraphs.push_back(p);
    }
    return doc;
  }

  test::ScratchFolder scratch_{"billora-evalfiles"};
  // dir_ refers to scratch_'s path, and it works only because it is declared after scratch_, since
  // members are initialized in declaration order.
  const fs::path& dir_ = scratch_.path();
};

TEST_F(EvaluationFilesTest, SavedDocumentIsMarkedAndReadsBack) {
  const fs::path file = dir_ / "work.rtf";
  StyledDocument doc = Document(
      {"Kiss Anna", "", "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p"});
  ASSERT_TRUE(SaveMarkedDocument(doc, file).ok());
  EXPECT_TRUE(HasWorkMarker(file));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  Expected<StyledDocument> read = ReadRtf(bytes);
  ASSERT_TRUE(read.ok()) << read.error();
  // The read-back must match in plain text and keep the first run's blue color.
  EXPECT_EQ(PlainText(*read), PlainText(doc));
  EXPECT_EQ(read->paragraphs[0].runs[0].format.color, kBlue);
}

// Positions count a paragraph break as one character: "egy", a break and "ketto" fill 0 to 8.
TEST_F(EvaluationFilesTest, DailyFileCollectsEvaluationsWithTheirPositions) {
  const fs::path daily = dir_ / "1212KA.RTF";
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  DailyAppend first =
      AppendToDailyFile(Document({"egy", "ketto"}), daily, shared, "x");
  ASSERT_TRUE(first.saved.ok()) << first.saved.error();
  EXPECT_EQ(first.daily_start, 0);
  EXPECT_EQ(first.daily_end, 8);  // "egy" + break + "ketto", last position
  // The next entry starts at 10, because position 9 is the break that separates the two entries.
  DailyAppend second =
      AppendToDailyFile(Document({"harom"}), daily, shared, "x");
  EXPECT_EQ(second.daily_start, 10);
  EXPECT_EQ(second.daily_end, 14);
  EXPECT_TRUE(second.shared_copy.ok());
  EXPECT_TRUE(HasWorkMarker(daily));
  // The shared copy is read back from disk and must hold both entries; in its CR LF text each
  // break takes two bytes, which is why the offset there grows by 2.
  Expected<std::string> copy = ReadWholeFile(shared);
  ASSERT_TRUE(copy.has_value());
  Expected<std::string> text = ReadRtfText(*copy);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "egy\r\nketto\r\nharom");
  EXPECT_EQ(text->substr(second.daily_start + 2, 5), "harom");  // two CR LF
}

// The shared path runs through a regular file, so the copy cannot be made. The day file is still
// saved, and the error names the folder passed as the last argument; the error is in the
// single-byte encoding, so it is converted before comparing.
TEST_F(EvaluationFilesTest, FailedSharedCopyWarnsWithTheStudentFolder) {
  const fs::path blocker = dir_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  DailyAppend result =
      AppendToDailyFile(Document({"egy"}), dir_ / "d.RTF", blocker / "d.RTF",
                        "DOLGOZAT/9_A_oszt/KovaPete");
  EXPECT_TRUE(result.saved.ok());
  EXPECT_FALSE(result.shared_copy.ok());
  EXPECT_EQ(Cp1250ToUtf8(result.shared_copy.error()),
            "\r\nEredménytelen mentés az alábbi "
            "mappába:\r\n\r\nDOLGOZAT/9_A_oszt/KovaPete");
}

// An unreadable day file is renamed with a numbered suffix and a fresh one is written. The second
// damaged file of the day takes the next number instead of overwriting the first.
TEST_F(EvaluationFilesTest, DamagedDailyFileIsKeptAside) {
  const fs::path daily = dir_ / "d.RTF";
  std::ofstream(daily) << "not rtf at all";
  DailyAppend result = AppendToDailyFile(Document({"egy"}), daily, {}, "x");
  EXPECT_TRUE(result.saved.ok());
  EXPECT_TRUE(fs::exists(dir_ / "d.RTF.damaged-1"));
  // A second damaged file the same day does not replace the first kept.
  std::ofstream(daily) << "not rtf either";
  EXPECT_TRUE(
      AppendToDailyFile(Document({"ketto"}), daily, {}, "x").saved.ok());
  EXPECT_TRUE(fs::exists(dir_ / "d.RTF.damaged-2"));
}

// Returns the day file's plain text, or a bracketed note when the file is missing or not RTF, so a
// failing expectation shows why.
std::string DayText(const fs::path& file) {
  Expected<std::string> read = ReadWholeFile(file);
  if (!read) return "<" + read.error() + ">";
  return ReadRtfText(*read).value_or("<not rtf>");
}

// The afternoon day file does not exist yet, so the append goes on from the shared copy: "reggel"
// takes 0 to 5 and its break takes 6, so the new entry starts at 7.
TEST_F(EvaluationFilesTest, ASecondStationOfTheDayKeepsTheSharedEntries) {
  // The morning's station wrote both copies; this station has no working copy.
  const fs::path morning = dir_ / "morning" / "1212KA.RTF";
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  fs::create_directories(dir_ / "morning");
  fs::create_directories(dir_ / "afternoon");
  ASSERT_TRUE(
      AppendToDailyFile(Document({"reggel"}), morning, shared, "x").saved.ok());
  const fs::path daily = dir_ / "afternoon" / "1212KA.RTF";
  DailyAppend second =
      AppendToDailyFile(Document({"delutan"}), daily, shared, "x");
  ASSERT_TRUE(second.saved.ok()) << second.saved.error();
  EXPECT_EQ(second.daily_start, 7);
  EXPECT_EQ(DayText(daily), "reggel\r\ndelutan");
  EXPECT_EQ(DayText(shared), "reggel\r\ndelutan");
}

// The other station's entry reached only the shared copy. The third append builds on that copy, so
// both files end up holding all three entries.
TEST_F(EvaluationFilesTest, AStaleWorkingCopyDoesNotDropNewerSharedEntries) {
  const fs::path daily = dir_ / "1212KA.RTF";
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  const fs::path other = dir_ / "other" / "1212KA.RTF";
  fs::create_directories(dir_ / "other");
  ASSERT_TRUE(
      AppendToDailyFile(Document({"egy"}), daily, shared, "x").saved.ok());
  // Another station appends to the shared copy; this working copy is stale.
  ASSERT_TRUE(
      AppendToDailyFile(Document({"ketto"}), other, shared, "x").saved.ok());
  ASSERT_TRUE(
      AppendToDailyFile(Document({"harom"}), daily, shared, "x").saved.ok());
  EXPECT_EQ(DayText(shared), "egy\r\nketto\r\nharom");
  EXPECT_EQ(DayText(daily), "egy\r\nketto\r\nharom");
}

// The copy to the student folder failed once: the working copy holds an
// entry the shared copy lacks, and the next append goes on from it.
TEST_F(EvaluationFilesTest, AnEntryOnlyTheWorkingCopyHoldsIsKept) {
  const fs::path daily = dir_ / "1212KA.RTF";
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  ASSERT_TRUE(
      AppendToDailyFile(Document({"egy"}), daily, shared, "x").saved.ok());
  const fs::path blocked = dir_ / "blocked";
  std::ofstream(blocked) << "x";
  // The shared path here lies under a regular file, so "ketto" lands in the working copy only,
  // leaving that copy one entry ahead.
  ASSERT_TRUE(
      AppendToDailyFile(Document({"ketto"}), daily, blocked / "1212KA.RTF", "x")
          .saved.ok());
  // Since the working copy is ahead, this append continues from it, and the shared copy catches up
  // with all three entries.
  ASSERT_TRUE(
      AppendToDailyFile(Document({"harom"}), daily, shared, "x").saved.ok());
  EXPECT_EQ(DayText(daily), "egy\r\nketto\r\nharom");
  EXPECT_EQ(DayText(shared), "egy\r\nketto\r\nharom");
}

// The working copy counts as ahead only when it holds more entries than the shared copy and starts
// with the same ones. "egy" plus "ketto" is ahead of "egy"; the same content, or a different first
// entry, is not.
TEST_F(EvaluationFilesTest, TheWorkingCopyIsAheadOnlyWhenItHoldsMore) {
  const fs::path daily = dir_ / "1212KA.RTF";
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  ASSERT_TRUE(SaveMarkedDocument(Document({"egy"}), shared).ok());
  struct Case {
    std::initializer_list<const char*> working;
    bool ahead;
  };
  for (const Case& c : {Case{{"egy", "ketto"}, true}, Case{{"egy"}, false},
                        Case{{"masik", "ketto"}, false}}) {
    ASSERT_TRUE(SaveMarkedDocument(Document(c.working), daily).ok());
    EXPECT_EQ(WorkingDailyCopyIsAhead(daily, shared), c.ahead)
        << *c.working.begin() << " +" << c.working.size() - 1;
  }
  // A file that is not the program's is never taken as ahead.
  std::ofstream(daily, std::ios::binary) << "{\\rtf1 egy\\par ketto}";
  // An RTF file without the work marker is never ahead, and neither is any working copy when the
  // shared copy is missing.
  EXPECT_FALSE(WorkingDailyCopyIsAhead(daily, shared));
  EXPECT_FALSE(WorkingDailyCopyIsAhead(daily, dir_ / "nincs.RTF"));
}

// Copies that went separate ways (another station wrote to the shared copy
// while this one's last copy failed, or a word processor saved one): the
// shared copy goes on, the other is kept aside whole.
TEST_F(EvaluationFilesTest, CopiesThatWentSeparateWaysAreBothKept) {
  const fs::path daily = dir_ / "1212KA.RTF";
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  const fs::path other = dir_ / "other.RTF";
  // An empty shared path writes only the day file, so "sajat" never reaches the shared copy.
  ASSERT_TRUE(
      AppendToDailyFile(Document({"sajat"}), daily, {}, "x").saved.ok());
  ASSERT_TRUE(
      AppendToDailyFile(Document({"masik"}), other, shared, "x").saved.ok());
  // The two copies now disagree. The shared copy wins and gets "uj" appended, the day file is
  // replaced by that result, and its old content is kept whole under a numbered ".kept" name.
  ASSERT_TRUE(
      AppendToDailyFile(Document({"uj"}), daily, shared, "x").saved.ok());
  EXPECT_EQ(DayText(shared), "masik\r\nuj");
  EXPECT_EQ(DayText(daily), "masik\r\nuj");
  EXPECT_EQ(DayText(dir_ / "1212KA.RTF.kept-1"), "sajat");
}

// The shared path exists but is a folder, so it cannot be read as a day file. The append is
// refused and the day file keeps only its first entry.
TEST_F(EvaluationFilesTest, ADayFileThatCannotBeReadRefusesTheAppend) {
  const fs::path daily = dir_ / "1212KA.RTF";
  ASSERT_TRUE(AppendToDailyFile(Document({"egy"}), daily, {}, "x").saved.ok());
  const fs::path shared = dir_ / "shared" / "1212KA.RTF";
  fs::create_directories(shared);  // there, but not readable as a file
  DailyAppend result =
      AppendToDailyFile(Document({"ketto"}), daily, shared, "x");
  EXPECT_FALSE(result.saved.ok());
  EXPECT_EQ(DayText(daily), "egy");
}

// With a header, the result is the header lines, an empty line, and then the work's text lines
// without the download and finish lines. With an empty header, the work lines come back unchanged.
TEST(WorkTextFile, HeaderFormThenTheTextWithoutTimeLines) {
  std::vector<std::string> header = {"N\xE9v: Kiss Anna", "Iskola: Teszt"};
  std::vector<std::string> work = {"N\xE9v: Kiss Anna",
                                   "Let\xF6lt\xE9s id\xF5pontja: 10:00",
                                   "",
                                   "Dolgozat befejezve: 10:10",
                                   "A sz\xF6veg.",
                                   "M\xE1sodik."};
  EXPECT_EQ(WorkTextFileLines(header, work, 2),
            (std::vector<std::string>{header[0], header[1], "", "A sz\xF6veg.",
                                      "M\xE1sodik."}));
  EXPECT_EQ(WorkTextFileLines({}, work, 2), work);
}

// The work text is split at CR LF. Its three header lines and the blank after them become the
// header's first line and one empty line, followed by the text lines as they were.
TEST(WorkTextFile, FromTheEvaluatedHeaderAndTheFinishedWork) {
  const std::vector<std::string> header = {"Kiss Anna, Kateg\xF3ria: Teszt",
                                           "Let\xF6lt\xE9s id\xF5pontja: 10:00",
                                           "Dolgozat befejezve: 10:10"};
  const std::string work =
      "Kiss Anna, Kateg\xF3ria: Teszt\r\nLet\xF6lt\xE9s id\xF5pontja: 10:00\r\n"
      "Dolgozat befejezve: 10:10\r\n\r\nA sz\xF6veg els\xF5 "
      "sora,\r\nm\xE1sodik.";
  EXPECT_EQ(
      CopyTextWorkFileLines(header, work),
      (std::vector<std::string>{"Kiss Anna, Kateg\xF3ria: Teszt", "",
                                "A sz\xF6veg els\xF5 sora,", "m\xE1sodik."}));
}

}  // namespace
}  // namespace billora
