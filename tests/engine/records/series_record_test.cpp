/*
 * Tests the records of a task series. SeriesRecordText builds a record from a score made by the
 * real ScoreWork and from its ScoringContext. ParseSeriesRecord turns record text back into
 * SeriesRecord fields, and SeriesNumber reads the series number from a list of record texts.
 * AppendSeriesRecord writes encoded records to a working copy and a kept copy of the progress
 * file, and ReadProgressFile reads them back. ProgressFileTest gives each test a scratch folder in
 * which the two copies share a file name but sit in separate folders.
 */
#include "engine/records/series_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/measures/evaluation_state.h"
#include "engine/measures/scoring.h"
#include "engine/records/work_code.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// One minute as a fraction of a day, the unit of work_duration_days.
constexpr double kMinute = 1.0 / 1440;

// An exercise scored by the real scoring: `keystrokes` letters in lines of
// at most 100, `errors` errors, against AB1 of 60 keystrokes and 2 errors.
ScoreResult ScoreExercise(int keystrokes, int errors, bool fresh,
                          ScoringContext& context) {
  // Work lines and rows are numbered from 1, so row_count is one more than the line count. For
  // example, 250 keystrokes give lines of 100, 100 and 50 letters, work_line_count 3 and row_count
  // 4.
  EvaluationTables tables;
  int line = 0;
  for (int left = keystrokes; left > 0; left -= 100) {
    tables.work_lines[++line] = std::string(std::min(left, 100), 'a');
    // Each on its own row with a running count, as the comparison shows it.
    tables.row_work_line[line] = line;
    tables.row_has_count[line] = 1;
  }
  tables.work_line_count = line;
  tables.row_count = line + 1;
  tables.total_errors = errors;
  context.fresh_work = fresh;
  // This sets a pace of 55 keystrokes a minute, so 58 keystrokes take 58/55 of a minute and the
  // typed record shows "(55)".
  context.work_duration_days = keystrokes / 55.0 * kMinute;
  context.correction_device = false;
  context.task_series = true;
  // These targets appear at the head of the record as "AB1_60", and they judge pass or fail: 1
  // error is within 2, 3 errors are not.
  context.exercise_code = "AB1";
  context.required_keystrokes = 60;
  context.allowed_errors = 2;
  return ScoreWork(tables, context);
}

// The three values appear in the record, in this order, as "=1205KL.RTF=120*980".
const DailyEntry kEntry{"1205KL.RTF", 120, 980};

TEST(SeriesRecord, RecordOfAPassedExerciseTypedWithoutTheDevice) {
  ScoringContext context;
  const ScoreResult score = ScoreExercise(58, 1, /*fresh=*/true, context);
  // The layout is label_required/keystrokes-errors=(speed)day file=start*end*device flag, with N
  // for typed without the device.
  EXPECT_EQ(SeriesRecordText(score, context, kEntry),
            "AB1_60/58-1=(55)1205KL.RTF=120*980*N");
}

TEST(SeriesRecord, FailedExerciseGetsADashAndTheDeviceAJ) {
  ScoringContext context;
  // The device flag is set after scoring and still shows as J, so SeriesRecordText reads it from
  // the context when the text is built. The 3 errors exceed the 2 allowed, which gives the leading
  // dash.
  ScoreResult score = ScoreExercise(58, 3, /*fresh=*/true, context);
  context.correction_device = true;
  EXPECT_EQ(SeriesRecordText(score, context, kEntry),
            "-AB1_60/58-3=(55)1205KL.RTF=120*980*J");
}

// Nobody knows how a work chosen from a file was typed: no speed, and it
// counts as written with the device.
TEST(SeriesRecord, ExerciseFromAFileHasNoSpeedAndEndsInJ) {
  ScoringContext context;
  // With fresh false, the speed in parentheses is dropped.
  const ScoreResult score = ScoreExercise(58, 1, /*fresh=*/false, context);
  EXPECT_EQ(SeriesRecordText(score, context, kEntry),
            "AB1_60/58-1=1205KL.RTF=120*980*J");
}

struct ParseCase {
  const char* name;
  const char* text;
  SeriesRecord expected;
};

// Builds a non-empty record from its fields. The date is the first four digits of the day file,
// shown as month and day: "0315KJ.RTF" gives "03.15.".
SeriesRecord Record(bool passed, const char* label, int required,
                    int keystrokes, int errors, int speed, const char* date,
                    const char* day_file, int start, int end, bool device) {
  SeriesRecord record;
  record.empty = false;
  record.passed = passed;
  record.label = label;
  record.required = required;
  record.keystrokes = keystrokes;
  record.errors = errors;
  record.speed = speed;
  record.date = date;
  record.day_file = day_file;
  record.start = start;
  record.end = end;
  record.correction_device = device;
  return record;
}

// Compares every field one by one, and SCOPED_TRACE puts the case name on each failure.
void ExpectSame(const SeriesRecord& actual, const SeriesRecord& expected,
                const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(actual.empty, expected.empty);
  EXPECT_EQ(actual.passed, expected.passed);
  EXPECT_EQ(actual.label, expected.label);
  EXPECT_EQ(actual.required, expected.required);
  EXPECT_EQ(actual.keystrokes, expected.keystrokes);
  EXPECT_EQ(actual.errors, expected.errors);
  EXPECT_EQ(actual.speed, expected.speed);
  EXPECT_EQ(actual.date, expected.date);
  EXPECT_EQ(actual.day_file, expected.day_file);
  EXPECT_EQ(actual.start, expected.start);
  EXPECT_EQ(actual.end, expected.end);
  EXPECT_EQ(actual.correction_device, expected.correction_device);
}

class ParseSeriesRecordCase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSeriesRecordCase, Fields) {
  ExpectSame(ParseSeriesRecord(GetParam().text), GetParam().expected,
             GetParam().name);
}

// Worked rules: a missing required count reads as 0; a field with a non-digit, such as "11x" or
// "2y", reads as 0 while the line still parses; the label is cut to five characters; a leading
// dash means failed. A line of 23 characters, a line without a star or an underscore, a day file
// not ending in .RTF, and empty text all give a default SeriesRecord.
INSTANTIATE_TEST_SUITE_P(
    SeriesRecord, ParseSeriesRecordCase,
    ::testing::Values(
        ParseCase{"StoredExercise", "1.3_120/118-2=0315KJ.RTF=10*20*N",
                  Record(true, "1.3", 120, 118, 2, 0, "03.15.", "0315KJ.RTF",
                         10, 20, false)},
        ParseCase{"TypedExercise", "1.3_120/118-2=(95)0315KJ.RTF=1234*5678*J",
                  Record(true, "1.3", 120, 118, 2, 95, "03.15.", "0315KJ.RTF",
                         1234, 5678, true)},
        ParseCase{"Failed", "-AB1_60/50-4=(55)1205KL.RTF=120*980*N",
                  Record(false, "AB1", 60, 50, 4, 55, "12.05.", "1205KL.RTF",
                         120, 980, false)},
        ParseCase{"WithoutRequiredCount", "1.3_118-2=0315KJ.RTF=10*20*N",
                  Record(true, "1.3", 0, 118, 2, 0, "03.15.", "0315KJ.RTF", 10,
                         20, false)},
        // Exercises of a thousand keystrokes and more keep both counts.
        ParseCase{"FourDigitCounts", "1.3_1200/1180-2=0315KJ.RTF=10*20*N",
                  Record(true, "1.3", 1200, 1180, 2, 0, "03.15.", "0315KJ.RTF",
                         10, 20, false)},
        ParseCase{"OneDigitRequired", "1.3_9/8-0=0315KJ.RTF=10*20*N",
                  Record(true, "1.3", 9, 8, 0, 0, "03.15.", "0315KJ.RTF", 10,
                         20, false)},
        // A dash in the label is no error separator.
        ParseCase{"DashInLabel", "1.1 -_60/58-1=(55)1205KL.RTF=1*2*N",
                  Record(true, "1.1 -", 60, 58, 1, 55, "12.05.", "1205KL.RTF",
                         1, 2, false)},
        ParseCase{"LabelCutToFive", "1.12abc_60/58-1=1205KL.RTF=1*2*N",
                  Record(true, "1.12a", 60, 58, 1, 0, "12.05.", "1205KL.RTF", 1,
                         2, false)},
        // A long monogram: the whole file name, or today's records would
        // never be found as today's.
        ParseCase{"LongMonogram",
                  "1.1_60/58-1=(55)1205ABCDEFGHIJ.RTF=100000*200000*N",
                  Record(true, "1.1", 60, 58, 1, 55, "12.05.",
                         "1205ABCDEFGHIJ.RTF", 100000, 200000, false)},
        ParseCase{"NotANumber", "1.3_120/11x-2=0315KJ.RTF=10*2y*N",
                  Record(true, "1.3", 120, 0, 2, 0, "03.15.", "0315KJ.RTF", 10,
                         0, false)},
        ParseCase{"TwentyThreeCharacters", "1_1/1-0=0315X.RTF=1*2*N",
                  SeriesRecord{}},
        ParseCase{"NoStar", "1.3_120/118-2=0315KJ.RTF=10-20-N", SeriesRecord{}},
        ParseCase{"NoDailyFile", "1.3_120/118-2=0315KJ.DOC=10*20*N",
                  SeriesRecord{}},
        ParseCase{"NoUnderscore", "1.3 120/118-2=0315KJ.RTF=10*20*N",
                  SeriesRecord{}},
        ParseCase{"Nothing", "", SeriesRecord{}}),
    [](const auto& info) { return std::string(info.param.name); });

// The score is keystrokes minus 100 per error: 118 - 2*100 = -82. An empty record scores 0.
TEST(SeriesRecord, ScoreCostsAHundredPerError) {
  EXPECT_EQ(ParseSeriesRecord("1.3_120/118-2=0315KJ.RTF=10*20*N").Score(), -82);
  EXPECT_EQ(SeriesRecord{}.Score(), 0);
}

struct NumberCase {
  const char* name;
  std::vector<std::string> texts;
  int number;
};

class SeriesNumberCase : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SeriesNumberCase, FromTheFirstLabelLikeLine) {
  EXPECT_EQ(SeriesNumber(GetParam().texts), GetParam().number);
}

// The number is the digits before the dot of the first label-like line, after any leading dash.
// "ABCDE" is passed over for the later "7.1". A non-numeric part, no label-like line, or no lines
// at all give 99.
INSTANTIATE_TEST_SUITE_P(
    SeriesRecord, SeriesNumberCase,
    ::testing::Values(
        NumberCase{"OneDigit", {"1.3_120/118-2=0315KJ.RTF=10*20*N"}, 1},
        NumberCase{"FailedTwoDigits", {"-12.3_1/1-0=0315KJ.RTF=1*2*N"}, 12},
        NumberCase{"ThreeDigits", {"123.4_1/1-0=0315KJ.RTF=1*2*N"}, 123},
        NumberCase{
            "LaterLine",
            {"ABCDE_1/1-0=0315KJ.RTF=1*2*N", "7.1_1/1-0=0315KJ.RTF=1*2*N"},
            7},
        NumberCase{"NotANumber", {"A.1_1/1-0=0315KJ.RTF=1*2*N"}, 99},
        NumberCase{"NoLabelLikeLine", {"ABCD_1/1-0=0315KJ"}, 99},
        NumberCase{"NoLines", {}, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// ".FSR" is added only when the file name itself has no extension. The dot in the folder name
// "A.B" does not count.
TEST(SeriesRecord, ProgressFileNameGetsFsrWithoutAnExtension) {
  EXPECT_EQ(ProgressFileName("Fsor1"), "Fsor1.FSR");
  EXPECT_EQ(ProgressFileName("Fsor1.FSR"), "Fsor1.FSR");
  EXPECT_EQ(ProgressFileName("C:\\A.B\\Fsor1"), "C:\\A.B\\Fsor1.FSR");
}

class ProgressFileTest : public ::testing::Test {
 protected:
  // The working and kept copies get the same file name in different folders, as they would on
  // different drives.
  void SetUp() override {
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "kept");
    working_ = dir_ / "work" / "Fsor1.FSR";
    shared_ = dir_ / "kept" / "Fsor1.FSR";
  }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }
  void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // scratch_ is declared before dir_, so the folder exists before dir_ binds to its path;
  // reordering these members would leave dir_ referring to a path that is not yet built.
  test::ScratchFolder scratch_{"billora-series"};
  const fs::path& dir_ = scratch_.path();
  fs::path working_;
  fs::path shared_;
};

TEST_F(ProgressFileTest, RecordsComeBackFromTheFileInOrder) {
  ScoringContext context;
  const ScoreResult passed = ScoreExercise(58, 1, true, context);
  const std::string first = SeriesRecordText(passed, context, kEntry);
  const ScoreResult failed = ScoreExercise(40, 3, true, context);
  // The context is reused, so the second record keeps the AB1/60 targets; only the day entry and
  // the score change.
  const std::string second =
      SeriesRecordText(failed, context, {"1206KL.RTF", 981, 1500});

  // Each append writes both copies.
  ASSERT_TRUE(AppendSeriesRecord(working_, shared_, first).written.ok());
  ASSERT_TRUE(AppendSeriesRecord(working_, shared_, second).written.ok());

  // The file holds the records encoded, one per line.
  EXPECT_EQ(Read(working_),
            EncodeWorkCode(first) + "\r\n" + EncodeWorkCode(second) + "\r\n");
  // After appends that both succeed, the kept copy is byte for byte the working copy.
  EXPECT_EQ(Read(shared_), Read(working_));

  const Expected<ProgressFile> read = ReadProgressFile(working_);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->texts, (std::vector<std::string>{first, second}));
  ASSERT_EQ(read->records.size(), 2u);
  ExpectSame(read->records[0],
             Record(true, "AB1", 60, 58, 1, 55, "12.05.", "1205KL.RTF", 120,
                    980, false),
             "first");
  ExpectSame(read->records[1],
             Record(false, "AB1", 60, 40, 3, 55, "12.06.", "1206KL.RTF", 981,
                    1500, false),
             "second");
  EXPECT_EQ(read->series_number, 99);  // "AB1" has no number
}

TEST_F(ProgressFileTest, ShortLinesAreSkippedAndUnreadableLinesAreEmpty) {
  // "xy" and the empty line are too short and are skipped. "kein Datensatz" is long enough to
  // count but is no record, so it reads as an empty record and still takes a place in records.
  Write(working_, EncodeWorkCode("1.3_120/118-2=0315KJ.RTF=10*20*N") +
                      "\r\nxy\r\n\r\n" + EncodeWorkCode("kein Datensatz") +
                      "\r\n");
  const ProgressFile file = ReadProgressFile(working_).value();
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_FALSE(file.records[0].empty);
  EXPECT_TRUE(file.records[1].empty);
  // The series number comes from the first record, "1.3".
  EXPECT_EQ(file.series_number, 1);
}

// Another program may leave the last record without its line end: it is a
// record like the others, and the next one goes on a line of its own.
TEST_F(ProgressFileTest, ALastRecordWithoutItsLineEndIsRead) {
  const std::string first = "1.1_60/58-1=(55)1205KL.RTF=120*980*N";
  const std::string second = "1.2_60/59-0=(57)1205KL.RTF=981*1500*N";
  // The second record is written without its CRLF.
  Write(working_, EncodeWorkCode(first) + "\r\n" + EncodeWorkCode(second));
  ProgressFile file = ReadProgressFile(working_).value();
  ASSERT_EQ(file.texts, (std::vector<std::string>{first, second}));

  const std::string third = "1.3_60/60-0=(58)1205KL.RTF=1501*2000*N";
  // With an empty kept-copy path, the append is still expected to succeed on the working copy.
  ASSERT_TRUE(AppendSeriesRecord(working_, "", third).written.ok());
  file = ReadProgressFile(working_).value();
  EXPECT_EQ(file.texts, (std::vector<std::string>{first, second, third}));
}

// An append cut short (here by a file size limit, as a full disk or a crash
// would) leaves the file as it was: no fragment that a later append could
// complete into a record.
TEST_F(ProgressFileTest, AnAppendCutShortLeavesTheFileAsItWas) {
  const std::string first = "1.1_60/58-1=(55)1205KL.RTF=120*980*N";
  ASSERT_TRUE(AppendSeriesRecord(working_, "", first).written.ok());
  const std::string before = Read(working_);

  // SIGXFSZ is ignored so that passing the size limit makes the write fail instead of ending the
  // process.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit capped = saved;
  // Only 10 bytes beyond the current size are allowed, too few for the new encoded record, so the
  // append is cut partway through.
  capped.rlim_cur = before.size() + 10;
  setrlimit(RLIMIT_FSIZE, &capped);
  const SeriesAppendResult result =
      AppendSeriesRecord(working_, "", "1.2_60/59-0=(57)1205KL.RTF=981*1500*N");
  // The limit and the signal handler are restored before any check, so a failed expectation cannot
  // leave them in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(result.written.ok());
  EXPECT_EQ(Read(working_), before);
  // If a fragment had stayed in the file, this record would be glued onto it; reading back only
  // first and next shows it was not.
  const std::string next = "1.3_60/60-0=(58)1205KL.RTF=1501*2000*N";
  ASSERT_TRUE(AppendSeriesRecord(working_, "", next).written.ok());
  EXPECT_EQ(ReadProgressFile(working_)->texts,
            (std::vector<std::string>{first, next}));
}

// Records the kept copy holds and this station's copy lacks (another
// station's, or those of a copy that once failed) are merged in, never
// overwritten by the stale working copy.
TEST(SeriesRecord, ADayFileNamingAFolderKeepsOnlyItsName) {
  // Folder parts before the file name are dropped, and the fields after it are still read.
  const SeriesRecord record =
      ParseSeriesRecord("1.3_120/118-2=../../9.B/Masik/0315KJ.RTF=10*20*N");
  EXPECT_EQ(record.day_file, "0315KJ.RTF");
  EXPECT_EQ(record.keystrokes, 118);
}

TEST_F(ProgressFileTest, RecordsOnlyTheKeptCopyHoldsAreMergedIn) {
  const std::string a = "1.1_60/58-1=(55)1205KL.RTF=120*980*N";
  const std::string b = "1.2_60/59-0=(57)1206KL.RTF=10*500*N";
  const std::string c = "1.3_60/60-0=(58)1207KL.RTF=10*600*N";
  const std::string d = "1.4_60/60-0=(58)1207KL.RTF=601*900*N";
  ASSERT_TRUE(AppendSeriesRecord(working_, shared_, a).written.ok());
  // Another station adds b to the kept copy.
  const fs::path other = dir_ / "other.FSR";
  // The other station's working copy starts as a copy of the kept copy, which then holds a.
  Write(other, Read(shared_));
  ASSERT_TRUE(AppendSeriesRecord(other, shared_, b).written.ok());
  // This station's copy still holds only a; it adds c, then d.
  ASSERT_TRUE(AppendSeriesRecord(working_, shared_, c).written.ok());
  ASSERT_TRUE(AppendSeriesRecord(working_, shared_, d).written.ok());
  const std::vector<std::string> all = {a, b, c, d};
  EXPECT_EQ(ReadProgressFile(shared_)->texts, all);
  EXPECT_EQ(ReadProgressFile(working_)->texts, all);
}

TEST_F(ProgressFileTest, AMissingWorkingCopyIsRestoredFromTheKeptCopyFirst) {
  const std::string earlier = "1.1_60/58-1=(55)1204KL.RTF=1*500*N";
  Write(shared_, EncodeWorkCode(earlier) + "\r\n");
  const std::string now = "1.2_60/60-0=(60)1205KL.RTF=1*600*N";
  // The working copy does not exist yet, so the kept copy's records are brought in before the new
  // one is added.
  const SeriesAppendResult result = AppendSeriesRecord(working_, shared_, now);
  ASSERT_TRUE(result.written.ok()) << result.written.error();
  EXPECT_TRUE(result.restored_from_shared);
  EXPECT_EQ(ReadProgressFile(working_)->texts,
            (std::vector<std::string>{earlier, now}));
  EXPECT_EQ(Read(shared_), Read(working_));
}

// Writing a fresh working copy when the kept one cannot be restored would
// later copy one record over the whole history.
TEST_F(ProgressFileTest, KeptCopyIsLeftAloneWhenItCannotBeRestored) {
  const std::string kept =
      EncodeWorkCode("1.1_60/58-1=1204KL.RTF=1*5*N") + "\r\n";
  Write(shared_, kept);
  // The working copy's folder does not exist, so the append fails and the kept copy must stay byte
  // for byte as it was.
  const SeriesAppendResult result =
      AppendSeriesRecord(dir_ / "missing" / "Fsor1.FSR", shared_,
                         "1.2_60/60-0=(60)1205KL.RTF=1*600*N");
  EXPECT_FALSE(result.written.ok());
  EXPECT_EQ(Read(shared_), kept);
}

TEST_F(ProgressFileTest, AFailedKeptCopyIsReportedAndTheRecordKept) {
  const std::string record = "1.2_60/60-0=(60)1205KL.RTF=1*600*N";
  // The kept copy's folder does not exist: the working copy is still written, and the failure is
  // reported on shared_copy with a message.
  const SeriesAppendResult result =
      AppendSeriesRecord(working_, dir_ / "gone" / "Fsor1.FSR", record);
  ASSERT_TRUE(result.written.ok());
  EXPECT_FALSE(result.shared_copy.ok());
  EXPECT_FALSE(result.shared_copy.error().empty());
  EXPECT_EQ(ReadProgressFile(working_)->texts,
            std::vector<std::string>{record});
}

TEST_F(ProgressFileTest, ARecordTooLongToEncodeWholeIsRefused) {
  // The first record, within kSeriesRecordMaxLength, is accepted. The second, six characters
  // longer, is refused, and the file keeps only the first.
  const std::string record =
      "12.3_120/118-2=(95)0315ABCDEFGHIJ.RTF=1234567*1234568*N";
  ASSERT_LE(record.size(), kSeriesRecordMaxLength);
  ASSERT_TRUE(AppendSeriesRecord(working_, shared_, record).written.ok());
  const SeriesAppendResult result =
      AppendSeriesRecord(working_, shared_, "-" + record + "XXXXX");
  EXPECT_FALSE(result.written.ok());
  EXPECT_EQ(ReadProgressFile(working_)->texts,
            std::vector<std::string>{record});
}

TEST_F(ProgressFileTest, AFileThatCannotBeReadIsAnError) {
  // A missing file gives kNotFound. A folder given in place of the file is an error too, and its
  // message contains "mappa".
  const Expected<ProgressFile> missing = ReadProgressFile(working_);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error_kind(), ErrorKind::kNotFound) << missing.error();
  const Expected<ProgressFile> folder = ReadProgressFile(dir_ / "work");
  EXPECT_FALSE(folder);
  EXPECT_NE(folder.error().find("mappa"), std::string::npos);
}

}  // namespace
}  // namespace billora
