/*
 * Checks the rows of the evaluation summary and the helpers behind them: five-wide numbers,
 * shortened work and etalon paths, the grade row's notes, the right-hand column of the keystroke
 * rows, and the preset minutes read back from a stopwatch limit. The figures go in through
 * SummaryFigures and the circumstances of the work through ScoringContext. Each test sets only the
 * fields its row depends on. Code-page output is converted to UTF-8 before it is compared.
 */
#include "engine/measures/summary_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Multiplied by a count of minutes, this gives a limit in the unit time_limit_days holds.
constexpr double kStopwatchMinute = 0.0006944444444;  // the stopwatch's minute

// A path of exactly `length` characters ending in "\\work.rtf".
std::string PathOfLength(char drive, std::size_t length) {
  std::string path = std::string(1, drive) + ":\\";
  const std::string tail = "\\work.rtf";
  // The drive prefix takes three characters and the tail nine, so the filler is length minus
  // twelve; length must be at least twelve.
  path += std::string(length - path.size() - tail.size(), 'x');
  return path + tail;
}

TEST(SummaryRows, NumbersAreRightAlignedInFive) {
  EXPECT_EQ(SummaryNumber(0), "    0");
  EXPECT_EQ(SummaryNumber(1235), " 1235");
  EXPECT_EQ(SummaryNumber(123456), "123456");
  EXPECT_EQ(Cp1250ToUtf8(NetKeystrokesLabel(935)), "  Nettó leütés:  935");
}

TEST(SummaryRows, WorkPathIsShortenedBeyondFortyCharacters) {
  const std::string forty = PathOfLength('E', 40);
  // Exactly forty characters is within the limit, so the path comes back unchanged.
  EXPECT_EQ(ShortWorkPath(forty, "D:\\Billora\\"), forty);
  const std::string forty_one = PathOfLength('E', 41);
  const std::string shortened = ShortWorkPath(forty_one, "D:\\Billora\\");
  // Past forty, the path's first three characters give way to the first three of the second
  // argument plus two dots. That is five characters plus the remaining 38, which makes 43.
  EXPECT_EQ(shortened, "D:\\.." + forty_one.substr(3));
  EXPECT_EQ(shortened.size(), 43u);
}

TEST(SummaryRows, EtalonPathIsShortenedBeyondFortyTwoCharacters) {
  const std::string forty_two = PathOfLength('E', 42);
  EXPECT_EQ(ShortEtalonPath(forty_two), forty_two);
  const std::string forty_three = PathOfLength('E', 43);
  // An etalon path takes no base path, keeps its own drive, and may be two characters longer
  // before it is shortened.
  EXPECT_EQ(ShortEtalonPath(forty_three), "E:\\.." + forty_three.substr(3));
}

TEST(SummaryRows, GradeRowNotes) {
  struct Case {
    const char* name;
    const char* grade;  // UTF-8, empty: no grade
    bool device;
    bool fresh;
    bool timed;
    double limit_minutes;
    const char* row;  // UTF-8
  };
  // An empty grade shows as a dash. Fresh work with the device adds its correction count, while
  // work without the device notes the device's absence. Stored work with the device adds nothing.
  // Timed writing appends its limit in whole minutes.
  const Case cases[] = {
      {"stored work with the device", "  Jeles [5]", true, false, false, 10,
       "  Osztályzat:  Jeles [5]"},
      {"fresh work counts its corrections", "  Jeles [5]", true, true, false,
       10, "  Osztályzat:  Jeles [5]    (4 javítás)"},
      {"no grade, fresh with the device", "", true, true, false, 10,
       "  Osztályzat:  -    (4 javítás)"},
      {"no grade without the device", "", false, true, false, 10,
       "  Osztályzat:  -  (Javítószerkezet nélkül)"},
      {"timed without the device", "  Jó (4)", false, true, true, 10,
       "  Osztályzat:  Jó (4)  (Javítószerkezet nélkül)  - 10 perces -"},
      {"timed with the device", "  Közepes [3]", true, true, true, 5,
       "  Osztályzat:  Közepes [3]    (4 javítás)  - 5 perces -"},
  };
  for (const Case& c : cases) {
    SummaryFigures figures;
    figures.grade_text = Utf8ToCp1250(c.grade);
    ScoringContext context;
    context.correction_device = c.device;
    context.fresh_work = c.fresh;
    context.timed_writing = c.timed;
    // The limit is built the way the stopwatch stores it, so the row has to turn it back into
    // whole minutes: 10 comes out as "- 10 perces -".
    context.time_limit_days = c.limit_minutes * kStopwatchMinute;
    context.correction_count = 4;
    EXPECT_EQ(Cp1250ToUtf8(GradeRow(figures, context)), c.row) << c.name;
  }
}

TEST(SummaryRows, RightColumnsOfADownloadedCopyText) {
  SummaryFigures figures;
  figures.keystrokes = 1400;
  figures.keystrokes_per_minute = 140;
  ScoringContext context;
  context.fresh_work = true;
  context.online_text = true;
  context.backup_copy_name = "KL_2.rtf";
  context.downloaded_at = "2024.03.15. 9:58:12";
  // This path is set so the test shows that an online text names its etalon by kind and never by
  // this path.
  context.etalon_path = "C:\\never\\shown.txt";

  auto rows = SummaryRows(figures, context);
  // Six rows come back; rows 1 to 4 carry the right-hand column checked here.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(Cp1250ToUtf8(rows[1]),
            "  Leütésszám:   1400      Dolgozat: KL_2.rtf  (140 leütés "
            "percenként)");
  // With no right-hand entry, the error count row ends at its number.
  EXPECT_EQ(Cp1250ToUtf8(rows[2]), "  Hibaszám:        0");
  EXPECT_EQ(Cp1250ToUtf8(rows[3]),
            "  Hibaezrelék:  0,00      Etalon: gyakorló feladat");
  EXPECT_EQ(Cp1250ToUtf8(rows[4]),
            "  Nettó leütés:    0      Etalon letöltve: 2024.03.15. 9:58:12");

  // The competition flag changes the etalon label in row 3 to the competition's.
  context.competition = true;
  rows = SummaryRows(figures, context);
  EXPECT_EQ(Cp1250ToUtf8(rows[3]),
            "  Hibaezrelék:  0,00      Etalon: PELIKOR verseny");
}

TEST(SummaryRows, WorkNameOfATaskSeriesExercise) {
  SummaryFigures figures;
  figures.keystrokes = 58;
  figures.keystrokes_per_minute = 55;
  ScoringContext context;
  context.fresh_work = true;
  context.task_series = true;
  // A task-series exercise is named by its code, prefixed with "FS_" and quoted, in place of the
  // backup copy's name.
  context.exercise_code = "AB1";
  context.backup_copy_name = "KL_1.rtf";
  EXPECT_EQ(Cp1250ToUtf8(SummaryRows(figures, context)[1]),
            "  Leütésszám:     58      Dolgozat: \"FS_AB1\"  (55 leütés "
            "percenként)");
}

TEST(SummaryRows, SpeedOnlyForAFreshWorkWithAKnownSpeed) {
  SummaryFigures figures;
  figures.keystrokes = 300;
  ScoringContext context;
  context.backup_copy_name = "KL_1.rtf";
  context.work_path = "C:\\w.rtf";

  context.fresh_work = true;
  figures.keystrokes_per_minute = 0;
  // A speed of zero leaves out the per-minute note, even for fresh work.
  EXPECT_EQ(SummaryRows(figures, context)[1].find("percenk"),
            std::string::npos);

  context.fresh_work = false;
  figures.keystrokes_per_minute = 90;
  // Stored work names its work path rather than the backup copy, and shows no speed even when one
  // is known.
  EXPECT_EQ(Cp1250ToUtf8(SummaryRows(figures, context)[1]),
            "  Leütésszám:    300      Dolgozat: C:\\w.rtf");
}

TEST(SummaryRows, PresetMinutesFromTheStopwatchLimit) {
  ScoringContext context;
  for (int minutes : {1, 2, 5, 10, 15, 30}) {
    // Each preset must survive the round trip through the floating-point limit and come back as
    // the same integer.
    context.time_limit_days = minutes * kStopwatchMinute;
    EXPECT_EQ(PresetMinutes(context), minutes);
  }
}

}  // namespace
}  // namespace billora
