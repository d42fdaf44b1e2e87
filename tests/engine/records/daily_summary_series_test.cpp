/*
 * Covers task-series records. ParseSeriesRecord reads a stored line, and SeriesTableRow lays the
 * record out under kSeriesTableHeading. BestAttempts keeps the attempts that count for each
 * exercise and SumAttempts adds them up. SeriesGradeRow and SeriesEvaluationRows then turn those
 * sums into summary rows.
 */
#include "engine/records/daily_summary_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string Utf(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }

// Builds a readable record, with empty set to false and the given figures; speed and device
// default to 0 and false.
SeriesRecord Attempt(const char* label, bool passed, int keystrokes, int errors,
                     int speed = 0, bool device = false) {
  SeriesRecord record;
  record.empty = false;
  record.label = label;
  record.passed = passed;
  record.keystrokes = keystrokes;
  record.errors = errors;
  record.speed = speed;
  record.correction_device = device;
  return record;
}

TEST(DailySummarySeries, TableRowLinesUpUnderTheHeading) {
  const SeriesRecord passed =
      ParseSeriesRecord("1.3_120/118-2=(95)0315KJ.RTF=1234*5678*J");
  EXPECT_EQ(SeriesTableRow(passed),
            "  1.3    120/ 118     2    95    J   03.15.  Igen  ");
  const SeriesRecord failed =
      ParseSeriesRecord("-AB1_60/50-4=1205KL.RTF=120*980*N");
  EXPECT_EQ(SeriesTableRow(failed),
            "  AB1     60/  50     4     0    -   12.05.   -    ");

  // With the view's leading space the columns stand under their headings.
  const std::string heading(kSeriesTableHeading);
  const std::string row = " " + SeriesTableRow(passed);
  EXPECT_EQ(row.find("1.3"), heading.find("Gyak."));
  EXPECT_EQ(row.find(" J "), heading.find("JSz."));
  EXPECT_EQ(row.find("03.15."), heading.find("D\xE1tum"));
  EXPECT_EQ(row.find("Igen"), heading.find("Megf."));
  // The rule under the heading is exactly as long as a row with its leading space.
  EXPECT_EQ(kSeriesTableRule.size(), row.size());
}

TEST(DailySummarySeries, HeadingNamesNumberAndSeries) {
  const SummaryRow row = SeriesHeadingRow(1, "Fsor1");
  EXPECT_EQ(row.text, "   1. FELADATSOR: \"Fsor1\"");
  EXPECT_EQ(row.style, SummaryRowStyle::kGreen);
}

struct BestCase {
  const char* name;
  std::vector<SeriesRecord> records;
  std::vector<int> kept;  // indexes into records
};

class BestAttemptCase : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestAttemptCase, KeepsTheAttemptsThatCount) {
  const BestCase& c = GetParam();
  const std::vector<SeriesRecord> kept = BestAttempts(c.records);
  std::vector<int> indexes;
  // Each kept record is mapped back to the first input with the same fields, so the expected
  // result can be written as indexes; start tells otherwise equal attempts apart.
  for (const SeriesRecord& record : kept) {
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const SeriesRecord& r = c.records[i];
      if (r.label == record.label && r.passed == record.passed &&
          r.keystrokes == record.keystrokes && r.errors == record.errors &&
          r.speed == record.speed && r.start == record.start) {
        indexes.push_back(static_cast<int>(i));
        break;
      }
    }
  }
  EXPECT_EQ(indexes, c.kept);
}

SeriesRecord At(SeriesRecord record, int start) {
  record.start = start;  // tells otherwise equal attempts apart
  return record;
}

INSTANTIATE_TEST_SUITE_P(
    DailySummarySeries, BestAttemptCase,
    ::testing::Values(
        // Scores 118 and 96: only the first counts.
        BestCase{"HigherScoreWins",
                 {Attempt("1.2", true, 118, 0), Attempt("1.2", true, 196, 1)},
                 {0}},
        BestCase{"FailedNeverReplacesPassed",
                 {Attempt("1.2", false, 400, 0), Attempt("1.2", true, 96, 0)},
                 {1}},
        BestCase{"AllFailedAllStay",
                 {Attempt("1.2", false, 50, 3), Attempt("1.2", false, 60, 4)},
                 {0, 1}},
        BestCase{"EqualScoreHigherSpeed",
                 {Attempt("1.2", true, 100, 0, 80),
                  Attempt("1.2", true, 100, 0, 60)},
                 {0}},
        BestCase{"EqualScoreAndSpeedLatest",
                 {At(Attempt("1.2", true, 100, 0, 80), 1),
                  At(Attempt("1.2", true, 100, 0, 80), 2)},
                 {1}},
        BestCase{"ExercisesApartInFileOrder",
                 {Attempt("1.2", true, 90, 0), Attempt("1.1", true, 80, 0),
                  Attempt("1.2", true, 95, 0)},
                 {1, 2}},
        BestCase{"UnreadableLinesAreNoAttempts",
                 {SeriesRecord{}, Attempt("1.1", true, 80, 0), SeriesRecord{}},
                 {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailySummarySeries, SumsOfKeptAttempts) {
  const AttemptTotals totals =
      SumAttempts({Attempt("1.1", true, 300, 1), Attempt("1.2", true, 250, 0),
                   Attempt("1.3", false, 100, 3, 0, /*device=*/true)});
  EXPECT_EQ(totals.attempts, 3);
  EXPECT_EQ(totals.keystrokes, 650);
  EXPECT_EQ(totals.errors, 4);
  EXPECT_TRUE(totals.correction_device);
}

TEST(DailySummarySeries, GradeRowOnTheScaleOfTheAttempts) {
  struct Case {
    const char* name;
    AttemptTotals totals;
    const char* row;  // UTF-8; "" for the empty row
  };
  // The device scale grades the same 2.0 per mille one step lower and adds a mark. No keystrokes,
  // or a short total over the limit of its scale, give an empty row.
  const Case cases[] = {
      {"WithoutDevice", {2, 1000, 2, false}, "    Osztályzat: Jeles (5)"},
      {"AnyDeviceAttempt", {2, 1000, 2, true}, "    Osztályzat: Jó [4] (JSZ)"},
      {"NoKeystrokes", {1, 0, 0, false}, ""},
      {"ShortAboveTwoWithDevice", {1, 150, 1, true}, ""},
      {"ShortAboveFourWithout", {1, 150, 1, false}, ""},
      {"ShortButClean", {1, 150, 0, false}, "    Osztályzat: Jeles (5)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf(SeriesGradeRow(c.totals).text), c.row) << c.name;
  }
}

TEST(DailySummarySeries, EvaluationRows) {
  // For today the rows are two empty ones, a heading with the attempt count in the given style,
  // then the keystroke and error sums right-aligned.
  const std::vector<SummaryRow> today =
      SeriesEvaluationRows({2, 550, 1, false}, /*today=*/true,
                           /*always_sums=*/false, SummaryRowStyle::kBlueBold);
  ASSERT_EQ(today.size(), 5u);
  EXPECT_EQ(today[0].text, "");
  EXPECT_EQ(today[1].text, "");
  EXPECT_EQ(Utf(today[2].text), "  MAI FELADATSOROK ÉRTÉKELÉSE (2 gyakorlat):");
  EXPECT_EQ(today[2].style, SummaryRowStyle::kBlueBold);
  EXPECT_EQ(Utf(today[3].text), "    Leütésszám:   550");
  EXPECT_EQ(Utf(today[4].text), "    Hibaszám:       1");

  // Without attempts the day views leave the sums out, the history not.
  EXPECT_EQ(
      SeriesEvaluationRows({}, true, false, SummaryRowStyle::kBlueBold).size(),
      3u);
  const std::vector<SummaryRow> history =
      SeriesEvaluationRows({}, false, true, SummaryRowStyle::kBlue);
  ASSERT_EQ(history.size(), 5u);
  EXPECT_EQ(Utf(history[2].text), "  FELADATSOROK ÉRTÉKELÉSE (0 gyakorlat):");
  EXPECT_EQ(Utf(history[3].text), "    Leütésszám:     0");
}

}  // namespace
}  // namespace billora
