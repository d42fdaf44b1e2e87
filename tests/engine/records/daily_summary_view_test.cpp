/*
 * Tests that turn day totals and parsed progress files into summary rows and series-history rows.
 * Each test compares the rows' CP1250 texts, converted to UTF-8, and sometimes a few row styles.
 * Progress records go through EncodeWorkCode and ParseProgressFile, the same encode-and-parse path
 * a written file takes. The cases cover today versus an earlier day, a series without its progress
 * file, best attempts kept separately per series, a history that ignores the day, and
 * case-insensitive day-file names.
 */
#include "engine/records/daily_summary_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/daily_summary_series.h"
#include "engine/records/work_code.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// A progress file as the evaluation writes it, read back.
ProgressFile Progress(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) {
    // Each record is encoded and closed with CR LF, as a line of the written file, before the
    // whole text is parsed back.
    bytes += EncodeWorkCode(record) + "\r\n";
  }
  return ParseProgressFile(bytes);
}

std::vector<std::string> Texts(const std::vector<SummaryRow>& rows) {
  std::vector<std::string> texts;
  // Row texts are CP1250, so they are converted here to let the expectations be written as UTF-8
  // literals.
  for (const SummaryRow& row : rows) texts.push_back(Cp1250ToUtf8(row.text));
  return texts;
}

// A day of three works, none from a file, with only the without-device pair 330 / 1 set and one
// series named Fsor1. These figures give the "330 / 1 Jó (4)" row in the expectations.
DayTotals SeriesDay() {
  DayTotals totals;
  totals.works = 3;
  totals.works_from_file = 0;
  totals.with_device = {0, 0};
  totals.without_device = {330, 1};
  totals.series_exercises = 3;
  totals.series_names = {"Fsor1"};
  return totals;
}

// The day-file name in each record gives the Dátum column: 0314 shows as 03.14. and 0315 as 03.15.
// Only records of the input's day file enter today's evaluation, one best attempt per exercise.
const std::vector<std::string> kFsor1 = {
    "1.1_60/60-0=(50)0314KA.RTF=1*400*N",        // yesterday
    "1.1_60/58-1=(55)0315KA.RTF=1*500*N",        // today, score -42
    "1.1_60/60-0=(52)0315KA.RTF=501*900*N",      // today, score 60: kept
    "-1.2_210/150-4=(40)0315KA.RTF=901*1500*N",  // today, failed: kept
};

TEST(DailySummaryView, TodayWithATaskSeries) {
  const DayViewInput input{"Kiss Anna", DayView::kToday, "0315KA.RTF", ""};
  const std::vector<SummaryRow> rows =
      DaySummaryRows(SeriesDay(), {{"Fsor1", Progress(kFsor1)}}, input);

  // The evaluation sums the second figure of each kept attempt: 60 from the kept 1.1 plus 150 from
  // 1.2 gives 210 keystrokes, and 0 + 4 gives 4 errors. The dropped 1.1 attempt still has its own
  // table row.
  EXPECT_EQ(Texts(rows),
            (std::vector<std::string>{
                "  Kiss Anna mai munkája összesen: 3 feladat",
                "     javítószerkezet nélkül:   330 / 1    Jó (4)",
                "",
                "",
                "   1. FELADATSOR: \"Fsor1\"",
                "",
                "   Gyak.   Leütés    Hiba  Seb.° JSz. Dátum   Megf.",
                "  --------------------------------------------------",
                "   1.1     60/  60     0    50    -   03.14.  Igen  ",
                "   1.1     60/  58     1    55    -   03.15.  Igen   ",
                "   1.1     60/  60     0    52    -   03.15.  Igen   ",
                "   1.2    210/ 150     4    40    -   03.15.   -     ",
                "",
                "",
                "  MAI FELADATSOROK ÉRTÉKELÉSE (2 gyakorlat):",
                "    Leütésszám:   210",
                "    Hibaszám:       4",
                "    Osztályzat: Elégtelen (1)",
            }));
  // The header, the series title, the earlier day's row, today's row and the evaluation heading
  // each carry a distinct style. The 03.14. row at index 8 is plain and the 03.15. row at index 9
  // is bold.
  EXPECT_EQ(rows[0].style, SummaryRowStyle::kRedBold);
  EXPECT_EQ(rows[4].style, SummaryRowStyle::kGreen);
  EXPECT_EQ(rows[8].style, SummaryRowStyle::kPlain);
  EXPECT_EQ(rows[9].style, SummaryRowStyle::kBold);
  EXPECT_EQ(rows[14].style, SummaryRowStyle::kBlueBold);
}

TEST(DailySummaryView, TodayWithoutSeriesEndsInAnEmptyGradeRow) {
  DayTotals totals;
  totals.works = 2;
  totals.works_from_file = 1;
  totals.without_device = {1000, 3};
  totals.with_device = {350, 1};
  const DayViewInput input{"Kiss Anna", DayView::kToday, "0315KA.RTF", ""};
  // A nonzero works_from_file adds the "ebből 1 - fájlból!" clause. Each device pair gets its own
  // row, the with-device grade in square brackets. Without a series the rows end in one empty row.
  EXPECT_EQ(Texts(DaySummaryRows(totals, {}, input)),
            (std::vector<std::string>{
                "  Kiss Anna mai munkája összesen: 2 feladat, ebből 1 - "
                "fájlból!",
                "     javítószerkezet nélkül:  1000 / 3    Jó (4)",
                "     javítószerkezettel:       350 / 1    Közepes [3]",
                "",
            }));
}

TEST(DailySummaryView, EarlierDayEndsWithItsDate) {
  DayTotals plain;
  plain.works = 1;
  plain.without_device = {400, 0};
  // The fourth field gives the date printed for an earlier day. On that day the header says "napi"
  // instead of "mai".
  const DayViewInput input{"Kiss Anna", DayView::kEarlierDay, "0315KA.RTF",
                           "03.15."};
  const std::vector<std::string> rows = Texts(DaySummaryRows(plain, {}, input));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "  Kiss Anna napi munkája összesen: 1 feladat");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "   Napi munka dátuma: 03.15.");

  // For an earlier day the evaluation heading drops "MAI", and the date follows the grade in
  // parentheses as the last row.
  const std::vector<std::string> with_series =
      Texts(DaySummaryRows(SeriesDay(), {{"Fsor1", Progress(kFsor1)}}, input));
  EXPECT_EQ(with_series[14], "  FELADATSOROK ÉRTÉKELÉSE (2 gyakorlat):");
  EXPECT_EQ(with_series.end()[-2], "    Osztályzat: Elégtelen (1)");
  EXPECT_EQ(with_series.back(), "   (Napi munka dátuma: 03.15.)");
}

TEST(DailySummaryView, ASeriesWithoutItsProgressFileGetsNoTable) {
  const DayViewInput input{"Kiss Anna", DayView::kToday, "0315KA.RTF", ""};
  const std::vector<std::string> rows =
      Texts(DaySummaryRows(SeriesDay(), {{"Fsor1", std::nullopt}}, input));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[4], "  MAI FELADATSOROK ÉRTÉKELÉSE (0 gyakorlat):");
  EXPECT_EQ(rows[5], "");
}

// Two series may both have an exercise 1.1; each keeps its own best attempt.
TEST(DailySummaryView, BestAttemptsAreKeptPerSeries) {
  DayTotals totals = SeriesDay();
  totals.series_names = {"Fsor1", "Fsor2"};
  // The input's day file is lower case while the records say 0315KA.RTF, so matching today's
  // records ignores case. Exercise 1.1 from each series counts: 60 + 300 = 360 keystrokes, graded
  // Jeles (5).
  const DayViewInput input{"Kiss Anna", DayView::kToday, "0315ka.rtf", ""};
  const std::vector<std::string> rows = Texts(DaySummaryRows(
      totals,
      {{"Fsor1", Progress({"1.1_60/60-0=(50)0315KA.RTF=1*400*N"})},
       {"Fsor2", Progress({"1.1_300/300-0=(50)0315KA.RTF=401*900*N"})}},
      input));
  const auto heading = std::find(
      rows.begin(), rows.end(), "  MAI FELADATSOROK ÉRTÉKELÉSE (2 gyakorlat):");
  ASSERT_NE(heading, rows.end());
  EXPECT_EQ(heading[1], "    Leütésszám:   360");
  EXPECT_EQ(rows.back(), "    Osztályzat: Jeles (5)");
}

TEST(DailySummaryView, HistoryOfASeries) {
  // A history is not limited to one day, and it keeps one row per exercise. For 1.1 the 03.15.
  // attempt 60/60 stays and the 03.14. one is left out. The totals are 60 + 101 = 161 keystrokes
  // and 0 errors.
  const std::vector<SummaryRow> rows = SeriesHistoryRows(
      "Fsor1", Progress({"1.1_60/58-1=(55)0314KA.RTF=1*500*J",
                         "1.1_60/60-0=(52)0315KA.RTF=501*900*N",
                         "1.2_100/101-0=(52)0315KA.RTF=901*1200*N"}));
  EXPECT_EQ(Texts(rows),
            (std::vector<std::string>{
                "",
                "",
                "   1. FELADATSOR: \"Fsor1\"",
                "",
                "   Gyak.   Leütés    Hiba  Seb.° JSz. Dátum   Megf.",
                "  --------------------------------------------------",
                "   1.1     60/  60     0    52    -   03.15.  Igen  ",
                "   1.2    100/ 101     0    52    -   03.15.  Igen  ",
                "",
                "",
                "  FELADATSOROK ÉRTÉKELÉSE (2 gyakorlat):",
                "    Leütésszám:   161",
                "    Hibaszám:       0",
                "    Osztályzat: Jeles (5)",
            }));
  // In a history the evaluation heading is plain blue, while the day view uses blue bold.
  EXPECT_EQ(rows[10].style, SummaryRowStyle::kBlue);
}

TEST(DailySummaryView, DayFileNamesCompareWithoutCase) {
  // Case is folded but nothing is trimmed, so a trailing space makes the names differ.
  EXPECT_TRUE(SameDayFile("0315KA.RTF", "0315ka.rtf"));
  EXPECT_FALSE(SameDayFile("0315KA.RTF", "0315KB.RTF"));
  EXPECT_FALSE(SameDayFile("0315KA.RTF", "0315KA.RTF "));
}

}  // namespace
}  // namespace billora
