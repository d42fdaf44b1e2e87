// A student's period map from daily files the evaluation wrote: real works
// evaluated against the comparison etalons, their evaluation documents
// appended to the daily files as the desktop program appends them, then read
// back and compared again.

#include "engine/records/period_key_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_document.h"
#include "engine/records/etalon_analysis.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/task_series.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/measures/comparison_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

using test::FixtureTextLines;
using test::ReadFixture;

// Each work text built below starts with this header line and a blank line, then the typed lines.
constexpr char kHeader[] =
    "Kiss Anna 9.A                         2024.03.10 10:00";
// Both etalon fixtures are copied into the scratch ETALON/ folder by the fixture constructor.
constexpr char kLines[] = "etalon_lines.txt";
constexpr char kFlowing[] = "etalon_flowing.txt";
// Day files are named by month and day only. The period reads end on this day, and 0315KA.RTF is
// the only day file of it, so the today-only read finds one work.
constexpr CalendarDay kToday{2024, 3, 15};

// Converts UTF-8 literals to CP1250, the encoding of the fixture lines and of the texts searched
// in them.
std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

// The works of the student, each typed over one of the etalons.
std::vector<std::string> LinesWork() {
  std::vector<std::string> work = FixtureTextLines(kLines);
  work[1] = U("legalább órát gyakorol, néhány hét alatt biztosan halad.");
  work[4] = U("Érdemes rövid szakaszokban dolgozni, pihenökkel tagolva.");
  work[7] = U("végül a sebesség is nőni fog, ha a mozdulatok már biztosak.");
  return work;
}

std::vector<std::string> LinesWorkWithExtraLine() {
  std::vector<std::string> work = FixtureTextLines(kLines);
  work.insert(work.begin() + 3, work[3]);
  work[6] = U("mert a versenyen minden elütőtt szó hibapontot jelent.");
  return work;
}

// A flowing copy typed without Enter: its display lines end in spaces the
// daily file's padding hides.
std::vector<std::string> FlowingWork() {
  // The flowing etalon has its text in work[0]. One capital is lowered and one word is dropped
  // together with its trailing space. Both searched texts must be present in the fixture.
  std::vector<std::string> work = FixtureTextLines(kFlowing);
  std::string& text = work[0];
  const std::size_t capital = text.find(U("A helyes"));
  text[capital] = 'a';
  const std::size_t word = text.find(U("kitartást "));
  text.erase(word, std::string(U("kitartást ")).size());
  return work;
}

// The scratch folder holds ETALON/ with both etalons, the student's folder that the day files go
// into, and shared/, which receives the second path given to each append.
class PeriodKeyErrorsTest : public ::testing::Test {
 protected:
  PeriodKeyErrorsTest() {
    for (const char* etalon : {kLines, kFlowing}) {
      scratch_.Write(std::string("ETALON/") + etalon, ReadFixture(etalon));
    }
    std::filesystem::create_directories(scratch_.path() / "KissAnna");
    std::filesystem::create_directories(scratch_.path() / "shared");
  }

  std::string Folder() const { return scratch_.Text() + "KissAnna/"; }
  std::string EtalonPath(const char* name) const {
    return scratch_.Text() + "ETALON/" + name;
  }

  // Evaluates the work as the stored-work evaluation does and appends its
  // document to the day's file; gives the work's own map.
  KeyErrorMap Evaluate(const std::string& day_file,
                       const std::vector<std::string>& lines,
                       const char* etalon) {
    StoredEvaluationOptions options;
    options.etalon_path = EtalonPath(etalon);
    // The typed lines are joined with CRLF and end with a final CRLF after the header and the
    // blank line.
    const std::string work =
        std::string(kHeader) + "\r\n\r\n" + JoinCrLf(lines) + "\r\n";
    const Evaluation ev =
        EvaluateStoredWork(work, ReadFixture(etalon), options);
    EXPECT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
    // Calling this twice with the same day file puts a second evaluation document into the same
    // file, which is how days with several works are built here.
    const DailyAppend append = AppendToDailyFile(
        BuildEvaluationDocument(ev.tables, ev.score),
        NativePath(Folder() + day_file),
        NativePath(scratch_.Text() + "shared/" + day_file), Folder());
    EXPECT_TRUE(append.saved.ok()) << append.saved.error();
    // The map comes from the in-memory tables, so it is the reference that the map read back from
    // the day files must equal.
    return MapKeyErrors(ev.tables);
  }

  // The "KA" monogram selects which day files are read. Etalons named in the documents are looked
  // up in etalon_folders, so deleting or rewriting a file there changes what can be read back.
  PeriodKeyErrors Read(KeyErrorPeriod period) const {
    PeriodKeyErrorsInput input;
    input.folder = Folder();
    input.monogram = "KA";
    // The first part is an optional day range, where nullopt reads every day. The second part
    // names a task series, and empty means any work.
    input.period = std::move(period);
    input.today = kToday;
    input.etalon_folders = {scratch_.Text() + "ETALON/"};
    return StudentPeriodKeyErrors(input);
  }

  test::ScratchFolder scratch_{"billora-period-map"};
};

// Every key's presses, errors and struck keys, every finger's tallies and the three line counters
// are compared. Each failure names the key, or gives the finger's index.
void ExpectSameMap(const KeyErrorMap& got, const KeyErrorMap& want) {
  for (int k = 0; k < kKeyboardButtonCount; ++k) {
    EXPECT_EQ(got.keys[k].presses, want.keys[k].presses) << KeyName(k);
    EXPECT_EQ(got.keys[k].errors, want.keys[k].errors) << KeyName(k);
    EXPECT_EQ(got.keys[k].struck_instead, want.keys[k].struck_instead)
        << KeyName(k);
  }
  for (int f = 0; f < kFingerCount; ++f) {
    EXPECT_EQ(got.fingers[f].presses, want.fingers[f].presses) << f;
    EXPECT_EQ(got.fingers[f].errors, want.fingers[f].errors) << f;
  }
  EXPECT_EQ(got.missing_lines, want.missing_lines);
  EXPECT_EQ(got.extra_lines, want.extra_lines);
  EXPECT_EQ(got.unmapped_faults, want.unmapped_faults);
}

// Sums key errors only. It guards that the works really contain errors, so an empty read could not
// match.
int TotalErrors(const KeyErrorMap& map) {
  int errors = 0;
  for (const KeyTally& key : map.keys) errors += key.errors;
  return errors;
}

TEST_F(PeriodKeyErrorsTest, PeriodAddsUpTheMapsOfItsWorks) {
  // 0301 lies before the 2 March start, so it is not added to want. It still counts in the read
  // with no range, which finds 4 works.
  Evaluate("0301KA.RTF", LinesWork(), kLines);  // before the fortnight
  KeyErrorMap want = Evaluate("0310KA.RTF", LinesWork(), kLines);
  AddKeyErrors(want, Evaluate("0310KA.RTF", FlowingWork(), kFlowing));
  AddKeyErrors(want, Evaluate("0315KA.RTF", LinesWorkWithExtraLine(), kLines));
  ASSERT_GT(TotalErrors(want), 4);
  // Only LinesWorkWithExtraLine adds an extra line, so this also proves which day carries it: the
  // today-only read sees extra_lines 1.
  ASSERT_EQ(want.extra_lines, 1);

  const PeriodKeyErrors period = Read({Period{{2024, 3, 2}, kToday}, {}});
  EXPECT_EQ(period.works, 3);
  EXPECT_TRUE(period.unread.empty())
      << period.unread.front().day_file << ": " << period.unread.front().reason;
  ExpectSameMap(period.map, want);

  const PeriodKeyErrors today = Read({Period{kToday, kToday}, {}});
  EXPECT_EQ(today.works, 1);
  EXPECT_EQ(today.map.extra_lines, 1);

  const PeriodKeyErrors all = Read({std::nullopt, {}});
  EXPECT_EQ(all.works, 4);
}

TEST_F(PeriodKeyErrorsTest, EachWorkIsReadBackAsItWasCompared) {
  struct Case {
    const char* name;
    std::vector<std::string> work;
    const char* etalon;
    bool enter_use;
  };
  const Case cases[] = {
      {"copied line by line", LinesWork(), kLines, true},
      {"an extra line", LinesWorkWithExtraLine(), kLines, true},
      {"a flowing copy", FlowingWork(), kFlowing, false},
      {"a faultless flowing copy", FixtureTextLines(kFlowing), kFlowing, false},
  };
  // day is incremented inside the snprintf call, so afterwards it is one past the file's day; that
  // is why the read uses day - 1.
  int day = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char name[16];
    // With day 1 this gives "0301KA.RTF". Each case gets its own day, so a one-day read holds
    // exactly that work.
    std::snprintf(name, sizeof name, "03%02dKA.RTF", day++);
    const KeyErrorMap want = Evaluate(name, c.work, c.etalon);
    const PeriodKeyErrors read =
        Read({Period{{2024, 3, day - 1}, {2024, 3, day - 1}}, {}});
    EXPECT_EQ(read.works, 1);
    EXPECT_TRUE(read.unread.empty());
    ExpectSameMap(read.map, want);
  }
}

// 0312 holds one lines work. 0313 holds a flowing work and then a lines work. The flowing etalon
// is then deleted, and 0314 is overwritten with text that is no document.
TEST_F(PeriodKeyErrorsTest, UnreadableWorkIsReportedAndTheOthersCount) {
  const KeyErrorMap want = Evaluate("0312KA.RTF", LinesWork(), kLines);
  Evaluate("0313KA.RTF", FlowingWork(), kFlowing);
  Evaluate("0313KA.RTF", LinesWork(), kLines);
  // The flowing etalon is gone; the day after, a daily file broke.
  std::filesystem::remove(NativePath(EtalonPath(kFlowing)));
  scratch_.Write("KissAnna/0314KA.RTF", "not a document");

  const PeriodKeyErrors period = Read({Period{{2024, 3, 1}, kToday}, {}});
  // Only 0312 and the second work of 0313 are counted. Both are LinesWork against the same etalon,
  // so the period map is the single map added to itself.
  EXPECT_EQ(period.works, 2);
  KeyErrorMap twice = want;
  AddKeyErrors(twice, want);
  ExpectSameMap(period.map, twice);
  ASSERT_EQ(period.unread.size(), 2u);
  EXPECT_EQ(period.unread[0].day_file, "0313KA.RTF");
  // Works in a day file are numbered from 1, so the failed flowing work is number 1. The broken
  // file as a whole has number 0 in the second entry.
  EXPECT_EQ(period.unread[0].number, 1);
  EXPECT_EQ(period.unread[0].cause, UnreadCause::kEtalon);
  EXPECT_EQ(period.unread[1].cause, UnreadCause::kDayFile);
  EXPECT_NE(period.unread[0].reason.find("etalon is not found"),
            std::string::npos)
      << period.unread[0].reason;
  EXPECT_EQ(period.unread[1].day_file, "0314KA.RTF");
  EXPECT_EQ(period.unread[1].number, 0);
  // The day is built from the file name "0314" and the year of kToday.
  EXPECT_EQ((period.unread[1].day), (CalendarDay{2024, 3, 14}));
}

// A timed writing typed just now: its summary ends in the minute rows and
// the work code, and the next work of the day follows them.
TEST_F(PeriodKeyErrorsTest, TimedWritingIsReadBackPastItsMinuteRows) {
  EtalonSettings settings;
  settings.plain_text = true;
  const EtalonAnalysis etalon = AnalyseEtalon(ReadFixture(kFlowing), settings);
  const std::string text =
      std::string(kHeader) + "\r\n\r\n" + JoinCrLf(FlowingWork()) + "\r\n";
  FreshWorkInput input;
  input.editor_text = text;
  input.header_lines = 1;
  input.etalon_editor_text = etalon.editor_text;
  input.etalon_stream = etalon.stream;
  input.etalon_uses_enter = etalon.uses_enter;
  input.scoring.timed_writing = true;
  // Durations are in days: 3 / 1440 is three minutes, because a day has 1440 minutes. The limit
  // equals the duration.
  input.scoring.time_limit_days = 3.0 / 1440;
  input.scoring.work_duration_days = 3.0 / 1440;
  // Three minute rows make the summary end in them, as the comment above describes.
  input.scoring.minutes = {{200, 0, "10:00:00 - 10:01:00"},
                           {400, 0, "10:01:00 - 10:02:00"},
                           {560, 0, "10:02:00 - 10:03:00"}};
  input.scoring.teacher_mode = false;
  input.scoring.computer_name = "GEP01";
  input.scoring.user_name = "anna";
  input.scoring.backup_copy_name = "KA_1.rtf";
  input.scoring.etalon_path = EtalonPath(kFlowing);
  const Evaluation ev = EvaluateFreshWork(input);
  ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  ASSERT_FALSE(ev.score.minute_rows.empty());
  // Appended to 0309 first. The Evaluate call below then adds a second work after it, so the
  // reader must get past the minute rows to find that work.
  ASSERT_TRUE(AppendToDailyFile(BuildEvaluationDocument(ev.tables, ev.score),
                                NativePath(Folder() + "0309KA.RTF"),
                                NativePath(scratch_.Text() + "shared/0309"),
                                Folder())
                  .saved.ok());
  KeyErrorMap want = MapKeyErrors(ev.tables);
  AddKeyErrors(want, Evaluate("0309KA.RTF", LinesWork(), kLines));

  // Reads only 9 March, which must yield both works and equal the sum of their maps.
  const PeriodKeyErrors period = Read({Period{{2024, 3, 9}, {2024, 3, 9}}, {}});
  EXPECT_EQ(period.works, 2);
  EXPECT_TRUE(period.unread.empty())
      << period.unread.front().number << ": " << period.unread.front().reason;
  ExpectSameMap(period.map, want);
}

// A task series' exercises, typed and evaluated as the series runs them.
TEST_F(PeriodKeyErrorsTest, SeriesPeriodHoldsItsExercisesOnly) {
  // The series text has a title line, then two exercises, each with a label line and two lines to
  // type, in CP1250 bytes. Written as ETALON/FS_ALAP.TXT, it can be found by the series name
  // passed to Read.
  std::string series = "1. Feladatsor, az alapt\xE1rt\xE1s bet\xFBi\r\n";
  for (int n = 1; n <= 2; ++n) {
    series += "\r\n1." + std::to_string(n) + " gyakorlat\r\n";
    series += "asdf jkl\xE9 asdf\r\nfdsa \xE9lkj fdsa\r\n";
  }
  scratch_.Write("ETALON/FS_ALAP.TXT", series);
  EtalonSettings settings;
  settings.plain_text = true;
  // The scanned lines give the series table. ExerciseLines picks one exercise by label, and
  // ExerciseEtalon and TargetsOf turn those lines into the etalon and the exercise code recorded
  // in the document.
  const EtalonScan scan = ScanEtalon(series, settings);
  const std::vector<std::string> table =
      SeriesLineTable(scan.display_lines, scan.line_count);
  const auto exercise = [&](const std::string& day_file, const char* label,
                            const std::vector<std::string>& typed) {
    const std::vector<std::string> lines = ExerciseLines(table, label);
    const EtalonAnalysis etalon = ExerciseEtalon(lines);
    const std::string text =
        std::string(kHeader) + "\r\n\r\n" + JoinCrLf(typed) + "\r\n";
    FreshWorkInput input;
    input.editor_text = text;
    input.header_lines = 1;
    input.etalon_editor_text = etalon.editor_text;
    input.etalon_stream = etalon.stream;
    input.etalon_uses_enter = etalon.uses_enter;
    input.scoring.task_series = true;
    input.scoring.exercise_code = TargetsOf(label, lines).code;
    input.scoring.etalon_path = EtalonPath("FS_ALAP.TXT");
    const Evaluation ev = EvaluateFreshWork(input);
    EXPECT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
    EXPECT_TRUE(
        AppendToDailyFile(BuildEvaluationDocument(ev.tables, ev.score),
                          NativePath(Folder() + day_file),
                          NativePath(scratch_.Text() + "shared/" + day_file),
                          Folder())
            .saved.ok());
    return MapKeyErrors(ev.tables);
  };
  // The first exercise is typed exactly as given. The second differs from its lines in one
  // character, which gives the single error asserted below.
  KeyErrorMap want = exercise("0311KA.RTF", "1.1 g",
                              {"asdf jkl\xE9 asdf", "fdsa \xE9lkj fdsa"});
  // A work that belongs to no series shares the day file with the second exercise, so the series
  // filter has to skip it.
  Evaluate("0312KA.RTF", LinesWork(), kLines);
  AddKeyErrors(want, exercise("0312KA.RTF", "1.2 g",
                              {"asdf jkle asdf", "fdsa \xE9lkj fdsa"}));
  ASSERT_EQ(TotalErrors(want), 1);

  // With no day range and the series name "FS_ALAP", only the two exercises are counted.
  const PeriodKeyErrors period = Read({std::nullopt, "FS_ALAP"});
  EXPECT_EQ(period.works, 2);
  EXPECT_TRUE(period.unread.empty())
      << period.unread.front().day_file << ": " << period.unread.front().reason;
  ExpectSameMap(period.map, want);
}

// A work whose text no longer gives the recorded figures (the etalon was
// edited since) is left out, not counted wrong.
TEST_F(PeriodKeyErrorsTest, WorkThatNoLongerGivesItsFiguresIsLeftOut) {
  Evaluate("0312KA.RTF", LinesWork(), kLines);
  std::string changed = ReadFixture(kLines);
  // U("türelmet") is 8 bytes in CP1250, so exactly that word is replaced in the etalon file.
  // Reading then recomputes figures that differ from the recorded ones.
  changed.replace(changed.find(U("türelmet")), 8, "kitartó munkát");
  scratch_.Write(std::string("ETALON/") + kLines, changed);

  const PeriodKeyErrors period = Read({std::nullopt, {}});
  EXPECT_EQ(period.works, 0);
  ASSERT_EQ(period.unread.size(), 1u);
  // Such a work is reported with cause kFigures and adds nothing to works or the map.
  EXPECT_EQ(period.unread[0].cause, UnreadCause::kFigures);
  EXPECT_NE(period.unread[0].reason.find("recorded figures"), std::string::npos)
      << period.unread[0].reason;
}

}  // namespace
}  // namespace billora
