/*
 * Checks the scoring of a compared work. CountWorkKeystrokes totals the weighted keystrokes of the
 * counted lines and writes each line's share into the tables. KeystrokesPerMinute turns a duration
 * in days into a speed. ScoreWork combines these with a ScoringContext into the summary rows,
 * grade, minute rows, work code, preliminary result and exercise result. Works are built from
 * lower-case letters so their totals are exact, and expected rows are compared as UTF-8.
 */
#include "engine/measures/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/records/work_code.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Durations are given in days, so one minute is 1/1440 of a day.
constexpr double kMinute = 1.0 / 1440;

// Work lines 1..n, as the comparison leaves them: each on its own row with a
// running count, the closing row after the last line's row.
EvaluationTables WorkOf(const std::vector<std::string>& lines, bool enter_use) {
  // The arrays are indexed from 1. Row i shows work line i with a running count, and row_count is
  // one more than the lines for the closing row.
  EvaluationTables tables;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    tables.work_lines[i + 1] = lines[i];
    tables.row_work_line[i + 1] = static_cast<int>(i) + 1;
    tables.row_has_count[i + 1] = 1;
  }
  tables.work_line_count = static_cast<int>(lines.size());
  tables.row_count = tables.work_line_count + 1;
  tables.enter_use = enter_use;
  return tables;
}

// A work of exactly `keystrokes` keystrokes in lines of lower-case letters.
EvaluationTables WorkWithKeystrokes(int keystrokes, int errors) {
  std::vector<std::string> lines;
  // Lines hold at most 100 letters of weight 1, so 250 becomes lines of 100, 100 and 50. With
  // enter_use off, no Enter is added.
  for (int left = keystrokes; left > 0; left -= 100) {
    lines.emplace_back(std::min(left, 100), 'a');
  }
  EvaluationTables tables = WorkOf(lines, false);
  tables.total_errors = errors;
  return tables;
}

std::vector<std::string> Utf8Rows(const std::vector<std::string>& rows) {
  std::vector<std::string> converted;
  for (const std::string& row : rows) converted.push_back(Cp1250ToUtf8(row));
  return converted;
}

TEST(Scoring, KeystrokeTotal) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // CP1250
    bool enter_use;
    int text_start;
    int unfinished_line;
    int unfinished;
    int total;
  };
  // "abc" and "def" with Enter give 3 + 1 + 3 = 7. The empty middle line without enter-use adds 2
  // to 3 + 3. "Ab \x85\t" weighs 2 + 1 + 1 + 3 + 1, the tab counting at its evaluation weight. The
  // unfinished case is 7 + 1 + 5 − 3 = 10, and "a" minus 2 stays at 0.
  const Case cases[] = {
      {"Enter after every line but the last", {"abc", "def"}, true, 1, 0, 0, 7},
      {"empty line without enter-use costs two",
       {"abc", "", "def"},
       false,
       1,
       0,
       0,
       8},
      {"empty last line costs nothing", {"abc", ""}, false, 1, 0, 0, 3},
      {"header lines are not counted",
       {"Kiss Anna 9.B", "", "abc"},
       true,
       3,
       0,
       0,
       3},
      {"evaluation weights", {"Ab \x85\t"}, false, 1, 0, 0, 8},
      {"unfinished last word taken off",
       {"abc def", "gh ij"},
       true,
       1,
       2,
       3,
       10},
      {"never below zero", {"a"}, false, 1, 1, 2, 0},
      {"no lines", {}, false, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EvaluationTables tables = WorkOf(c.lines, c.enter_use);
    tables.work_text_start = c.text_start;
    tables.unfinished_word_line = c.unfinished_line;
    tables.unfinished_word_length = c.unfinished;
    EXPECT_EQ(CountWorkKeystrokes(tables), c.total) << c.name;
  }
}

// Rows and work lines part after a missing line: the half word is taken off
// the line it stands on, not off the line numbered like its row.
TEST(Scoring, UnfinishedWordComesOffItsOwnLine) {
  EvaluationTables tables = WorkOf({"abc def", "gh ij"}, true);
  tables.row_work_line = {};
  tables.row_has_count = {};
  tables.row_work_line[1] = 1;  // row 2 is "* * *"
  tables.row_work_line[3] = 2;
  tables.row_has_count[1] = tables.row_has_count[3] = 1;
  tables.row_count = 4;
  tables.unfinished_word_line = 2;
  tables.unfinished_word_length = 3;
  EXPECT_EQ(CountWorkKeystrokes(tables), 10);
  EXPECT_EQ(tables.line_keystrokes[2], 2);
}

// Work lines the etalon ran out before are shown without a count and are
// no part of the copy.
TEST(Scoring, LinesWithoutARunningCountAreNotCounted) {
  EvaluationTables tables = WorkOf({"abc", "def", "xyz"}, true);
  tables.row_has_count[3] = 0;
  // 8 is 3 + 1 + 3 + 1: "def" still gets its Enter, while "xyz" adds nothing.
  EXPECT_EQ(CountWorkKeystrokes(tables), 8);
  EXPECT_EQ(tables.line_keystrokes[3], 0);
}

TEST(Scoring, LineSharesAddUpToTheTotal) {
  EvaluationTables tables = WorkOf({"Header", "", "abc def", "Gh ij"}, true);
  tables.work_text_start = 3;
  tables.unfinished_word_line = 4;
  tables.unfinished_word_length = 3;
  tables.line_keystrokes[1] = 99;  // left over from an earlier run
  EXPECT_EQ(CountWorkKeystrokes(tables), 11);
  EXPECT_EQ(tables.line_keystrokes[1], 0);
  EXPECT_EQ(tables.line_keystrokes[2], 0);
  EXPECT_EQ(tables.line_keystrokes[3], 8);
  EXPECT_EQ(tables.line_keystrokes[4], 3);
}

TEST(Scoring, LastLineShareIsNotNegative) {
  EvaluationTables tables = WorkOf({"abc", "a"}, false);
  tables.unfinished_word_line = 2;
  tables.unfinished_word_length = 2;
  EXPECT_EQ(CountWorkKeystrokes(tables), 2);
  EXPECT_EQ(tables.line_keystrokes[2], 0);
}

TEST(Scoring, KeystrokesPerMinute) {
  struct Case {
    int keystrokes;
    double days;
    int per_minute;
  };
  // 1234 in 7.5 minutes is 164.53, shown as 164. A zero or negative duration gives 0.
  const Case cases[] = {
      {600, 5 * kMinute, 120},
      {600, 5 * 0.0006944444444, 120},  // the stopwatch's own minute
      {1234, 7.5 * kMinute, 164},
      {259, 20 * kMinute, 13},  // 129.5 per ten minutes rounds to 130
      {257, 20 * kMinute, 12},  // 128.5 rounds to 128
      {129, 10 * kMinute, 12},  // truncated after the rounding
      {600, 0, 0},
      {600, -1 * kMinute, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeystrokesPerMinute(c.keystrokes, c.days), c.per_minute)
        << c.keystrokes << " in " << c.days * 1440 << " minutes";
  }
}

TEST(Scoring, StoredWorkSummary) {
  // 12 lines of 100 letters with Enter and a last line of 23: 1235.
  std::vector<std::string> lines(12, std::string(100, 'a'));
  lines.emplace_back(23, 'a');
  EvaluationTables tables = WorkOf(lines, true);
  tables.total_errors = 3;

  ScoringContext context;
  context.fresh_work = false;
  context.work_duration_days = 5 * kMinute;  // a stored work has no speed
  context.correction_device = true;
  context.work_path = "C:\\Munka\\KL\\dolgozat.rtf";
  context.work_saved_at = "2024.03.15. 10:20:30";
  context.etalon_path = "C:\\Etalon\\szoveg.txt";
  context.etalon_saved_at = "2024.03.01. 8:00:00";

  const ScoreResult score = ScoreWork(tables, context);
  EXPECT_EQ(score.keystrokes, 1235);
  EXPECT_EQ(score.keystrokes_per_minute, 0);
  ASSERT_TRUE(score.error_rate.has_value());
  // The expected rate divides the 3 errors by 1240, although 1235 keystrokes were counted.
  EXPECT_NEAR(*score.error_rate, 3000.0 / 1240, 1e-12);
  // Agrees with the rate times 10 000, 24 193.55, rounded.
  EXPECT_EQ(score.grade_value, 24194);
  // 1235 − 3 × 100.
  EXPECT_EQ(score.net_keystrokes, 935);
  EXPECT_TRUE(score.graded);
  EXPECT_FALSE(score.unusable);
  EXPECT_EQ(
      Utf8Rows(score.summary_rows),
      (std::vector<std::string>{
          "",
          "  Leütésszám:   1235      Dolgozat: C:\\Munka\\KL\\dolgozat.rtf",
          "  Hibaszám:        3      Dolgozat mentve: 2024.03.15. 10:20:30",
          "  Hibaezrelék:  2,42      Etalon: C:\\Etalon\\szoveg.txt",
          "  Nettó leütés:  935      Etalon mentve: 2024.03.01. 8:00:00",
          "  Osztályzat:  Közepes [3]",
      }));
  EXPECT_TRUE(score.minute_rows.empty());
  EXPECT_EQ(score.minutes_reported, 0);
  EXPECT_TRUE(score.task_result.empty());
}

TEST(Scoring, FreshTimedWorkSummaryAndMinutes) {
  // Five lines of 99 letters with Enter and a last line of 100: 600.
  std::vector<std::string> lines(5, std::string(99, 'a'));
  lines.emplace_back(100, 'a');
  EvaluationTables tables = WorkOf(lines, true);

  ScoringContext context;
  context.fresh_work = true;
  context.work_duration_days = 5 * kMinute;
  context.timed_writing = true;
  // The limit uses the stopwatch's rounded minute, and the grade row shows it as 5 minutes.
  context.time_limit_days = 5 * 0.0006944444444;
  context.correction_device = true;
  context.correction_count = 2;
  context.online_text = true;
  context.downloaded_at = "2024.03.15. 10:00:00";
  context.backup_copy_name = "KL_1.rtf";
  context.teacher_mode = false;
  context.computer_name = "GEP01";
  context.user_name = "anna";
  // The sixth record is the stopwatch's time-up record.
  for (auto [length, corrections] :
       {std::pair{110, 0}, {230, 1}, {350, 1}, {480, 2}, {600, 2}, {600, 2}}) {
    context.minutes.push_back({length, corrections, ""});
  }

  // The six records are capped at five minutes: 110, 120, 120, 130, 120 keystrokes with 0, 1, 0,
  // 1, 0 corrections. Outside teacher mode, the last minute row carries the code of "Sz:", the
  // computer name, "F:" and the user name.
  const ScoreResult score = ScoreWork(tables, context);
  EXPECT_EQ(score.keystrokes, 600);
  EXPECT_EQ(score.keystrokes_per_minute, 120);
  EXPECT_EQ(Utf8Rows(score.summary_rows),
            (std::vector<std::string>{
                "",
                "  Leütésszám:    600      Dolgozat: KL_1.rtf  (120 leütés "
                "percenként)",
                "  Hibaszám:        0",
                "  Hibaezrelék:  0,00      Etalon: gyakorló feladat",
                "  Nettó leütés:  600      Etalon letöltve: 2024.03.15. "
                "10:00:00",
                "  Osztályzat:  Jeles [5]    (2 javítás)  - 5 perces -",
            }));
  EXPECT_EQ(score.minutes_reported, 5);
  EXPECT_EQ(Utf8Rows(score.minute_rows),
            (std::vector<std::string>{
                "",
                "      1. perc: 110 leütés,  0 javítás",
                "      2. perc: 120 leütés,  1 javítás",
                "      3. perc: 120 leütés,  0 javítás",
                "      4. perc: 130 leütés,  1 javítás",
                "      5. perc: 120 leütés,  0 javítás  Kód: " +
                    Cp1250ToUtf8(EncodeWorkCode("Sz:GEP01F:anna")) + " ",
            }));
  // Shows the net, then keystrokes and errors in brackets, then the speed and the copy-text
  // language.
  EXPECT_EQ(Cp1250ToUtf8(score.preliminary_result),
            "ELŐZETES EREDMÉNY:   Nettó leütés:  600 (600/0), 120 leütés "
            "percenként - magyar gépíró verseny");
}

TEST(Scoring, CompetitionMinutesShowNoCorrections) {
  EvaluationTables tables = WorkWithKeystrokes(250, 0);
  ScoringContext context;
  context.fresh_work = true;
  context.timed_writing = true;
  context.competition = true;
  context.online_text = true;
  context.minutes = {{120, 3, ""}, {250, 5, ""}};
  const ScoreResult score = ScoreWork(tables, context);
  ASSERT_EQ(score.minute_rows.size(), 3u);
  // The corrections column is left off, so the row ends after 250 − 120 = 130 keystrokes.
  EXPECT_EQ(Cp1250ToUtf8(score.minute_rows[2]), "      2. perc: 130 leütés");
}

TEST(Scoring, WorkWithoutKeystrokesHasNoRate) {
  EvaluationTables tables = WorkOf({}, false);
  tables.total_errors = 0;
  ScoringContext context;
  context.fresh_work = true;
  context.work_duration_days = 1 * kMinute;
  context.correction_device = true;
  context.backup_copy_name = "KL_1.rtf";
  context.etalon_path = "C:\\e.txt";

  const ScoreResult score = ScoreWork(tables, context);
  EXPECT_EQ(score.keystrokes, 0);
  // Without keystrokes the rate row shows a dash and the grade text stays empty.
  EXPECT_FALSE(score.error_rate.has_value());
  EXPECT_FALSE(score.graded);
  EXPECT_FALSE(score.unusable);
  EXPECT_TRUE(score.grade_text.empty());
  EXPECT_EQ(Cp1250ToUtf8(score.summary_rows[3]),
            "  Hibaezrelék:     -      Etalon: C:\\e.txt");
  EXPECT_EQ(Cp1250ToUtf8(score.summary_rows[5]),
            "  Osztályzat:  -    (0 javítás)");
}

TEST(Scoring, GradeRowsOfEdgeWorks) {
  struct Case {
    const char* name;
    int keystrokes;
    int errors;
    bool device;
    const char* grade_row;  // UTF-8
    bool unusable;
  };
  // 1995 keystrokes with 2 errors still earn the top grade. At 150 keystrokes, one error leaves
  // the work ungraded, while none gives the top grade. 21 errors on 100 keystrokes mark the work
  // unusable.
  const Case cases[] = {
      {"2.42 with the device", 1235, 3, true, "  Osztályzat:  Közepes [3]",
       false},
      {"2.42 without the device", 1235, 3, false,
       "  Osztályzat:  Jó (4)  (Javítószerkezet nélkül)", false},
      {"exactly 1 per mille", 1995, 2, true, "  Osztályzat:  Jeles [5]", false},
      {"short work with a high rate", 150, 1, true, "  Osztályzat:  -", false},
      {"short work without the device", 150, 1, false,
       "  Osztályzat:  -  (Javítószerkezet nélkül)", false},
      {"faultless short work", 150, 0, true, "  Osztályzat:  Jeles [5]", false},
      {"unusable", 100, 21, true, "  Osztályzat:  -", true},
  };
  for (const Case& c : cases) {
    EvaluationTables tables = WorkWithKeystrokes(c.keystrokes, c.errors);
    // Only the device flag is set; every other field keeps its default.
    ScoringContext context;
    context.correction_device = c.device;
    const ScoreResult score = ScoreWork(tables, context);
    EXPECT_EQ(score.keystrokes, c.keystrokes) << c.name;
    EXPECT_EQ(Cp1250ToUtf8(score.summary_rows[5]), c.grade_row) << c.name;
    EXPECT_EQ(score.unusable, c.unusable) << c.name;
  }
}

TEST(Scoring, NetKeystrokesNeverBelowZero) {
  EvaluationTables tables = WorkWithKeystrokes(250, 3);
  ScoringContext context;
  const ScoreResult score = ScoreWork(tables, context);
  // 250 − 300 is clamped to 0. Only the label and figure, the first 20 characters, are compared.
  EXPECT_EQ(score.net_keystrokes, 0);
  EXPECT_EQ(score.summary_rows[4].substr(0, 20),
            Utf8ToCp1250("  Nettó leütés:    0"));
}

TEST(Scoring, TaskSeriesResultOfAFreshExercise) {
  EvaluationTables tables = WorkWithKeystrokes(58, 1);
  ScoringContext context;
  context.fresh_work = true;
  // 58 keystrokes in 58/55 of a minute is 55 per minute. The result reads code, required
  // keystrokes, typed keystrokes, errors, then the speed in parentheses.
  context.work_duration_days = 58.0 / 55 * kMinute;
  context.task_series = true;
  context.exercise_code = "AB1";
  context.required_keystrokes = 60;
  context.allowed_errors = 2;
  const ScoreResult score = ScoreWork(tables, context);
  EXPECT_EQ(score.task_result, "AB1_60/58-1=(55)");
  // 58 of the 60 required, with 1 of the 2 errors allowed, passes.
  EXPECT_TRUE(score.exercise_passed);
}

TEST(Scoring, TaskSeriesResultOfAStoredExerciseHasNoSpeed) {
  EvaluationTables tables = WorkWithKeystrokes(118, 2);
  ScoringContext context;
  context.fresh_work = false;
  context.work_duration_days = 2 * kMinute;
  context.task_series = true;
  context.exercise_code = "1.3";
  context.required_keystrokes = 120;
  context.allowed_errors = 2;
  // The work is not fresh, so no speed follows the "=".
  EXPECT_EQ(ScoreWork(tables, context).task_result, "1.3_120/118-2=");
}

TEST(Scoring, ExercisePassRule) {
  struct Case {
    int keystrokes;
    int errors;
    bool passed;
  };
  // Three lines of 20 characters: 62 required, 3 errors allowed.
  for (const Case& c : {Case{53, 3, true}, Case{53, 4, false},
                        Case{52, 3, false}, Case{62, 0, true}}) {
    // With 3 errors, 53 keystrokes pass; one more error or one fewer keystroke fails; 62 with no
    // errors passes.
    EvaluationTables tables = WorkWithKeystrokes(c.keystrokes, c.errors);
    ScoringContext context;
    context.task_series = true;
    context.exercise_code = "1.1";
    context.required_keystrokes = 62;
    context.allowed_errors = 3;
    EXPECT_EQ(ScoreWork(tables, context).exercise_passed, c.passed)
        << c.keystrokes << " keystrokes, " << c.errors << " errors";
  }
}

TEST(Scoring, PreliminaryResultNamesTheCopyTextLanguage) {
  struct Case {
    CopyTextLanguage language;
    const char* label;  // UTF-8
  };
  for (const Case& c :
       {Case{CopyTextLanguage::kHungarian, " - magyar gépíró verseny"},
        Case{CopyTextLanguage::kEnglish, " - angol gépíró verseny"},
        Case{CopyTextLanguage::kGerman, " - német gépíró verseny"}}) {
    EvaluationTables tables = WorkWithKeystrokes(1400, 2);
    ScoringContext context;
    context.fresh_work = true;
    context.work_duration_days = 10 * kMinute;
    context.language = c.language;
    // 1400 − 2 × 100 = 1200 net, and 1400 in ten minutes is 140 per minute.
    EXPECT_EQ(Cp1250ToUtf8(ScoreWork(tables, context).preliminary_result),
              std::string("ELŐZETES EREDMÉNY:   Nettó leütés: 1200 (1400/2), "
                          "140 leütés percenként") +
                  c.label);
  }
}

TEST(Scoring, WorkCodeGoesOnTheGradeRowOutsideTeacherMode) {
  EvaluationTables tables = WorkWithKeystrokes(1000, 1);
  ScoringContext context;
  context.teacher_mode = false;
  context.computer_name = "GEP01";
  context.user_name = "anna";
  // After the grade come "  Kód: ", the code of "Sz:" + computer name + "F:" + user name, and a
  // trailing space.
  EXPECT_EQ(Cp1250ToUtf8(ScoreWork(tables, context).summary_rows[5]),
            "  Osztályzat:  Jeles [5]  Kód: " +
                Cp1250ToUtf8(EncodeWorkCode("Sz:GEP01F:anna")) + " ");

  context.teacher_mode = true;
  // In teacher mode the row ends at the grade.
  EXPECT_EQ(Cp1250ToUtf8(ScoreWork(tables, context).summary_rows[5]),
            "  Osztályzat:  Jeles [5]");
}

// A long grade row (no device, timed) and a long computer name: the row
// with the code stops at the 115 characters of a report row.
TEST(Scoring, GradeRowWithTheWorkCodeIsCutTo115) {
  EvaluationTables tables = WorkWithKeystrokes(1000, 9);
  ScoringContext context;
  context.teacher_mode = false;
  context.correction_device = false;
  context.timed_writing = true;
  context.computer_name = std::string(64, 'C');
  context.user_name = "anna";
  const std::string row = ScoreWork(tables, context).summary_rows[5];
  // 9 errors on 1000 keystrokes, without the device, timed with the default limit, which the row
  // shows as 10 minutes.
  const std::string grade = Utf8ToCp1250(
      "  Osztályzat:  Elégtelen (1)  (Javítószerkezet nélkül)  - 10 perces -");
  ASSERT_EQ(row.size(), kReportLineLength);
  // The row keeps the grade and the seven characters "  Kód: ", then as much of the code as fits
  // in kReportLineLength, so the user name is cut off.
  EXPECT_EQ(row.substr(0, grade.size() + 7), grade + Utf8ToCp1250("  Kód: "));
  EXPECT_EQ(row.substr(grade.size() + 7),
            EncodeWorkCode("Sz:" + std::string(64, 'C'))
                .substr(0, kReportLineLength - grade.size() - 7));
}

}  // namespace
}  // namespace billora
