/*
 * Reads a day's evaluation document back into figures. Evaluation builds one evaluation the way
 * the scoring writes it, and Day joins several with CRLF. ReadDailyEvaluations takes each
 * evaluation's keystrokes, errors, timed and task-series flags, scale and etalon path from its
 * summary rows. SumDay totals them per scale, counts the works from a file and names each series
 * once; SeriesNameOfEtalon and ShortEtalonPath recover series names from full or shortened etalon
 * paths.
 */
#include "engine/records/daily_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/grade.h"
#include "engine/measures/scoring.h"
#include "engine/measures/summary_rows.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Converts UTF-8 source literals into CP1250, the encoding of the document being read.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// One evaluation as the evaluation document holds it: the header row, the
// display rows of the typed text, the closing row and the summary rows the
// scoring writes, the last one with a work code.
std::vector<std::string> Evaluation(int keystrokes, int errors,
                                    const ScoringContext& context,
                                    const std::vector<std::string>& typed,
                                    int speed = 0) {
  SummaryFigures figures;
  figures.keystrokes = keystrokes;
  figures.errors = errors;
  figures.net_keystrokes = NetKeystrokes(keystrokes, errors);
  figures.keystrokes_per_minute = speed;
  const ErrorRateFigures rate = ComputeErrorRate(keystrokes, errors);
  // The grade text is set only when the totals earn a grade, so the summary can lack one, as a
  // real ungraded summary does.
  if (IsGraded(keystrokes, rate, context.correction_device)) {
    figures.grade_text = GradeText(rate.grade_value, context.correction_device);
  }
  std::vector<std::string> rows = {
      Cp("Kiss Anna   9.A                      2024.03.15. 10:00:00"), "", ""};
  // Typed lines are indented by two spaces and end in a figure, like display rows.
  for (const std::string& line : typed) rows.push_back("  " + line + "    42");
  // The closing row is a single space.
  rows.push_back(" ");
  std::vector<std::string> summary = SummaryRows(figures, context);
  // A work code may hold any bracket; it must not decide the scale.
  summary.back() += Cp("  Kód: (x[ ");
  rows.insert(rows.end(), summary.begin(), summary.end());
  return rows;
}

// A freshly typed work with a backup copy and an etalon; the device flag picks the scale.
ScoringContext Typed(bool device) {
  ScoringContext context;
  context.fresh_work = true;
  context.correction_device = device;
  context.backup_copy_name = "KA_1.rtf";
  context.etalon_path = "C:\\Billora\\ETALON\\level.rtf";
  context.etalon_saved_at = "2024.03.01. 8:00:00";
  return context;
}

// A work read from a file: it has a work path and save time instead of a backup copy.
ScoringContext Stored() {
  ScoringContext context;
  context.correction_device = true;  // always so for a stored work
  context.work_path = "D:\\Dolgozat\\kiss.rtf";
  context.work_saved_at = "2024.03.14. 9:00:00";
  context.etalon_path = "C:\\Billora\\ETALON\\level.rtf";
  context.etalon_saved_at = "2024.03.01. 8:00:00";
  return context;
}

// A task-series exercise: typed with the device, with an exercise code and the series file as its
// etalon.
ScoringContext Exercise(const std::string& etalon_path, const char* code) {
  ScoringContext context = Typed(/*device=*/true);
  context.task_series = true;
  context.exercise_code = code;
  context.etalon_path = etalon_path;
  return context;
}

std::string Day(const std::vector<std::vector<std::string>>& evaluations) {
  std::vector<std::string> rows;
  for (const auto& evaluation : evaluations) {
    rows.insert(rows.end(), evaluation.begin(), evaluation.end());
  }
  // Every row, the last one included, ends with CRLF.
  return JoinCrLf(rows) + "\r\n";
}

// A typed line that starts like a keystroke row, as a student might copy a
// summary from an etalon.
const std::vector<std::string> kLookalikeText = {Cp("Leütésszám: 999 darab"),
                                                 Cp("Hibaszám: 9"), "sima sor"};

TEST(DailySummary, ReadsATimedAStoredAndAnExerciseWorkBack) {
  const std::string text =
      Day({Evaluation(400, 0, Typed(false), kLookalikeText, 120),
           Evaluation(350, 1, Stored(), {"masik munka"}),
           Evaluation(250, 2, Exercise("C:\\Billora\\ETALON\\Fsor1.TXT", "1.2"),
                      {"asdf jkl"}, 95)});

  const std::vector<DailyEvaluation> evaluations = ReadDailyEvaluations(text);

  ASSERT_EQ(evaluations.size(), 3u);
  // The lookalike lines in the first work's text are not taken for its figures, so its keystrokes
  // stay 400.
  EXPECT_EQ(evaluations[0].keystrokes, 400);
  EXPECT_EQ(evaluations[0].errors, 0);
  EXPECT_TRUE(evaluations[0].timed);
  EXPECT_FALSE(evaluations[0].task_series);
  EXPECT_EQ(evaluations[0].scale, GradeScale::kWithoutDevice);

  EXPECT_EQ(evaluations[1].keystrokes, 350);
  EXPECT_EQ(evaluations[1].errors, 1);
  EXPECT_FALSE(evaluations[1].timed);
  EXPECT_EQ(evaluations[1].scale, GradeScale::kWithDevice);

  EXPECT_EQ(evaluations[2].keystrokes, 250);
  EXPECT_EQ(evaluations[2].errors, 2);
  EXPECT_TRUE(evaluations[2].timed);
  EXPECT_TRUE(evaluations[2].task_series);
  EXPECT_EQ(evaluations[2].scale, GradeScale::kWithDevice);
  EXPECT_EQ(evaluations[2].etalon_path, "C:\\Billora\\ETALON\\Fsor1.TXT");

  const DayTotals totals = SumDay(evaluations);
  // Only the stored work counts as from a file. The stored 350 and the exercise's 250 keystrokes,
  // with 1 + 2 errors, make the device totals of 600 and 3.
  EXPECT_EQ(totals.works, 3);
  EXPECT_EQ(totals.works_from_file, 1);
  EXPECT_EQ(totals.without_device.keystrokes, 400);
  EXPECT_EQ(totals.without_device.errors, 0);
  EXPECT_EQ(totals.with_device.keystrokes, 600);
  EXPECT_EQ(totals.with_device.errors, 3);
  EXPECT_EQ(totals.series_exercises, 1);
  // The series name is the etalon's file name without its extension.
  EXPECT_EQ(totals.series_names, std::vector<std::string>{"Fsor1"});
}

TEST(DailySummary, ASummaryCutShortByTheEndOfTheFileIsNoWork) {
  std::vector<std::string> evaluation =
      Evaluation(400, 0, Typed(false), {"szoveg"}, 120);
  evaluation.pop_back();  // the grade row is missing
  // An evaluation whose summary ends early is dropped rather than read with missing figures.
  EXPECT_TRUE(ReadDailyEvaluations(Day({evaluation})).empty());
}

TEST(DailySummary, ReadsLoneLfAndCrLineEndsAlike) {
  std::string text = Day({Evaluation(400, 1, Typed(false), {"a"}, 120)});
  std::string lf;
  for (char c : text) {
    // Dropping every CR leaves lone LF line ends.
    if (c != '\r') lf += c;
  }
  ASSERT_EQ(ReadDailyEvaluations(lf).size(), 1u);
  EXPECT_EQ(ReadDailyEvaluations(lf)[0].errors, 1);
}

// The grade's bracket names the scale; a row without a grade is read by its
// note, since "(3 javítás)" belongs to the device scale.
TEST(DailySummary, ScaleOfEveryKindOfGradeRow) {
  struct Case {
    const char* name;
    int keystrokes;
    int errors;
    ScoringContext context;
    GradeScale scale;
  };
  ScoringContext timed_device = Typed(true);
  timed_device.timed_writing = true;
  // 150 keystrokes with 1 error stay ungraded, so those cases must find the scale without a grade;
  // a stored work is on the device scale.
  const Case cases[] = {
      {"GradedWithout", 1000, 1, Typed(false), GradeScale::kWithoutDevice},
      {"GradedWith", 1000, 1, Typed(true), GradeScale::kWithDevice},
      {"UngradedWithout", 150, 1, Typed(false), GradeScale::kWithoutDevice},
      {"UngradedTypedWith", 150, 1, Typed(true), GradeScale::kWithDevice},
      {"UngradedStored", 150, 1, Stored(), GradeScale::kWithDevice},
      {"TimedWith", 1000, 1, timed_device, GradeScale::kWithDevice},
  };
  for (const Case& c : cases) {
    const auto evaluations = ReadDailyEvaluations(
        Day({Evaluation(c.keystrokes, c.errors, c.context, {"x"}, 100)}));
    ASSERT_EQ(evaluations.size(), 1u) << c.name;
    EXPECT_EQ(evaluations[0].scale, c.scale) << c.name;
  }
}

TEST(DailySummary, FiguresThatAreNotNumbersCountAsZero) {
  std::vector<std::string> evaluation =
      Evaluation(400, 2, Typed(false), {"x"}, 120);
  for (std::string& row : evaluation) {
    if (row.rfind(Cp("  Leütésszám:"), 0) == 0) {
      // The keystroke figure takes the five bytes from offset 15; "  4x0" keeps the width but is
      // not a number.
      row.replace(15, 5, "  4x0");
    }
  }
  const auto evaluations = ReadDailyEvaluations(Day({evaluation}));
  ASSERT_EQ(evaluations.size(), 1u);
  EXPECT_EQ(evaluations[0].keystrokes, 0);
  // The error figure stands on its own row and is still read.
  EXPECT_EQ(evaluations[0].errors, 2);
}

TEST(DailySummary, EachSeriesIsNamedOnceInOrderOfFirstExercise) {
  const std::string text = Day(
      {Evaluation(100, 0, Exercise("C:\\E\\Masodik.rtf", "2.1"), {"a"}, 90),
       Evaluation(100, 0, Exercise("C:\\E\\Elso.TXT", "1.1"), {"a"}, 90),
       Evaluation(100, 0, Exercise("C:\\E\\Masodik.rtf", "2.2"), {"a"}, 90)});
  const DayTotals totals = SumDay(ReadDailyEvaluations(text));
  EXPECT_EQ(totals.series_exercises, 3);
  EXPECT_EQ(totals.series_names, (std::vector<std::string>{"Masodik", "Elso"}));
}

TEST(DailySummary, SeriesNameIsTheFileNameWithoutItsExtension) {
  // The name is taken after the last slash or backslash and loses its extension. A file name that
  // is only an extension gives an empty name, and one without a dot stays whole.
  EXPECT_EQ(SeriesNameOfEtalon("C:\\..\\ETALON\\Fsor1.TXT"), "Fsor1");
  EXPECT_EQ(SeriesNameOfEtalon("/home/anna/Fsor2.rtf"), "Fsor2");
  EXPECT_EQ(SeriesNameOfEtalon("Fsor3.txt"), "Fsor3");
  EXPECT_EQ(SeriesNameOfEtalon("C:\\E\\.txt"), "");
  EXPECT_EQ(SeriesNameOfEtalon("/home/anna/Gepiras 2.docx"), "Gepiras 2");
  EXPECT_EQ(SeriesNameOfEtalon("/home/anna/Fsor4"), "Fsor4");
}

// The rate row keeps the first three characters of a long etalon path and
// its last 40; the series must still be found from what is left.
TEST(DailySummary, ASeriesIsFoundFromAShortenedEtalonPath) {
  // Names of the progress files that a name fragment may be completed from.
  const std::vector<std::string> progress = {
      "Fsor1", "tsor - Tavaszi gyakorlas a bekezdesekhez",
      "Masik tavaszi gyakorlas a bekezdesekhez"};
  struct Case {
    std::string path;
    std::string series;
  };
  const std::vector<Case> cases = {
      // The whole file name is in the tail: the head's "/" is not a folder.
      {"/home/anna/Billora/Feladatsorok/2024/Fsor1.rtf", "Fsor1"},
      {"C:\\Users\\anna\\Documents\\Billora\\2024\\Fsor1.docx", "Fsor1"},
      // The tail holds only the end of the name: completed from the one
      // progress file it fits.
      {"/home/anna/tsor - Tavaszi gyakorlas a bekezdesekhez.rtf",
       "tsor - Tavaszi gyakorlas a bekezdesekhez"},
  };
  for (const Case& c : cases) {
    // For the third path the last 40 characters start four letters into the file name, so only " -
    // Tavaszi gyakorlas a bekezdesekhez" and the extension survive.
    const std::string shortened = ShortEtalonPath(c.path);
    EXPECT_EQ(SeriesNameOfEtalon(shortened, progress), c.series) << shortened;
  }
  // Two progress files end like the tail: nothing is guessed.
  const std::string shortened = ShortEtalonPath(
      "/home/anna/tsor - Tavaszi gyakorlas a bekezdesekhez.rtf");
  // With two candidates the fragment from the tail is returned as it stands.
  EXPECT_EQ(SeriesNameOfEtalon(shortened,
                               {"tsor - Tavaszi gyakorlas a bekezdesekhez",
                                "Masik - Tavaszi gyakorlas a bekezdesekhez"}),
            " - Tavaszi gyakorlas a bekezdesekhez");
}

TEST(DailySummary, ALongSeriesNameReachesTheDayTotals) {
  const std::string path =
      "/home/anna/Billora/Feladatsorok/Tavaszi gyakorlas a bekezdesekhez.rtf";
  const std::string text =
      Day({Evaluation(100, 0, Exercise(path, "1.1"), {"a"}, 90)});
  // Given the progress names, SumDay names the series in full from the exercise's etalon path.
  const DayTotals totals =
      SumDay(ReadDailyEvaluations(text),
             {"Fsor1", "Tavaszi gyakorlas a bekezdesekhez"});
  EXPECT_EQ(totals.series_names,
            std::vector<std::string>{"Tavaszi gyakorlas a bekezdesekhez"});
}

TEST(DailySummary, AnEmptyDayHasNoWorks) {
  // An empty document yields no evaluations, and totals of nothing are zero with no series.
  EXPECT_TRUE(ReadDailyEvaluations("").empty());
  const DayTotals totals = SumDay({});
  EXPECT_EQ(totals.works, 0);
  EXPECT_TRUE(totals.series_names.empty());
}

}  // namespace
}  // namespace billora
