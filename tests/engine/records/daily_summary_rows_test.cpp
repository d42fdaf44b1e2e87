/*
 * Checks the text and style of the daily summary's rows. DayCountRow counts the day's works,
 * ScaleTotalRow shows the keystroke and error totals of one grading scale, and TotalGradeText
 * grades a pair of totals. The functions produce CP1250, which Utf turns into UTF-8 before it is
 * compared.
 */
#include "engine/records/daily_summary_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string Utf(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }

TEST(DailySummaryRows, CountRowNamesTheWorksFromAFile) {
  DayTotals totals;
  totals.works = 3;
  EXPECT_EQ(
      Utf(DayCountRow(Utf8ToCp1250("Kiss Anna"), totals, DayView::kToday).text),
      "  Kiss Anna mai munkája összesen: 3 feladat");
  // A nonzero works_from_file adds a clause with that count and turns the row red bold; the view
  // picks between the wording for today and for an earlier day.
  totals.works_from_file = 1;
  const SummaryRow row = DayCountRow("Kiss Anna", totals, DayView::kEarlierDay);
  EXPECT_EQ(Utf(row.text),
            "  Kiss Anna napi munkája összesen: 3 feladat, ebből 1 - fájlból!");
  EXPECT_EQ(row.style, SummaryRowStyle::kRedBold);
}

struct ScaleCase {
  const char* name;
  int keystrokes;
  int errors;
  GradeScale scale;
  const char* row;  // UTF-8; nullptr: no row
};

class ScaleRowCase : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleRowCase, TotalsAndGrade) {
  const ScaleCase& c = GetParam();
  const std::optional<SummaryRow> row =
      ScaleTotalRow({c.keystrokes, c.errors}, c.scale);
  if (c.row == nullptr) {
    EXPECT_FALSE(row) << Utf(row->text);
  } else {
    ASSERT_TRUE(row);
    EXPECT_EQ(Utf(row->text), c.row);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DailySummaryRows, ScaleRowCase,
    ::testing::Values(
        // 400 + 350 + 250 keystrokes with 0 + 1 + 2 errors: 3.0 per mille.
        ScaleCase{"ThreeWorksWithout", 1000, 3, GradeScale::kWithoutDevice,
                  "     javítószerkezet nélkül:  1000 / 3    Jó (4)"},
        ScaleCase{"ShortAndHighWithout", 150, 1, GradeScale::kWithoutDevice,
                  "     javítószerkezet nélkül:   150 / 1"},
        ScaleCase{"ShortAndCleanWithout", 150, 0, GradeScale::kWithoutDevice,
                  "     javítószerkezet nélkül:   150 / 0    Jeles (5)"},
        // 1 error on a base of 200 is 5.0: short totals lose the grade
        // above 2.0 with the device, not only above 3.0.
        ScaleCase{"ShortAboveTwoWith", 195, 1, GradeScale::kWithDevice,
                  "     javítószerkezettel:       195 / 1"},
        ScaleCase{"LongWith", 1240, 3, GradeScale::kWithDevice,
                  "     javítószerkezettel:      1240 / 3    Közepes [3]"},
        ScaleCase{"NoKeystrokes", 0, 0, GradeScale::kWithDevice, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct GradeCase {
  const char* name;
  int keystrokes;
  int errors;
  bool device;
  const char* grade;  // UTF-8; nullptr: no grade
};

class TotalGradeCase : public ::testing::TestWithParam<GradeCase> {};

TEST_P(TotalGradeCase, GradeOfTotals) {
  const GradeCase& c = GetParam();
  const auto grade = TotalGradeText(c.keystrokes, c.errors, c.device);
  if (c.grade == nullptr) {
    EXPECT_FALSE(grade);
  } else {
    ASSERT_TRUE(grade);
    EXPECT_EQ(Utf(*grade), c.grade);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DailySummaryRows, TotalGradeCase,
    ::testing::Values(
        GradeCase{"Nothing", 0, 0, false, nullptr},
        GradeCase{"RateOfTwoShortWith", 100, 0, true, "Jeles [5]"},
        // 1 error on 500 keystrokes is exactly 2.0 per mille.
        GradeCase{"TwoExactlyWith", 500, 1, true, "Jó [4]"},
        GradeCase{"ShortOverTwoWith", 199, 1, true, nullptr},
        GradeCase{"LongOverTwoWith", 200, 1, true, "Elégtelen [1]"},
        GradeCase{"ShortOverFourWithout", 199, 1, false, nullptr},
        GradeCase{"ManyErrorsLong", 1000, 7, false, "Elégtelen (1)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace billora
