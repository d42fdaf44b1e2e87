#include "engine/records/progress_chart_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/records/series_record.h"
#include "tests/engine/records/day_file_fixture.h"

namespace billora {
namespace {

using day_fixture::Work;

Work Timed(int keystrokes, int errors, int speed) {
  Work work;
  work.keystrokes = keystrokes;
  work.errors = errors;
  work.speed = speed;
  return work;
}

Work FromFile(int keystrokes, int errors) {
  return Timed(keystrokes, errors, 0);
}

TEST(ProgressChartData, TimedWorksOfADay) {
  // 400 keystrokes at 100 a minute (4 minutes, net 400) and 300 at 150 a
  // minute with one error (2 minutes, net 200); the work from a file has no
  // writing time.
  const DayFigures figures = TimedDayFigures(day_fixture::DayText(
      {Timed(400, 0, 100), FromFile(900, 9), Timed(300, 1, 150)}));
  EXPECT_EQ(figures.works, 2);
  EXPECT_EQ(figures.keystrokes, 700);
  EXPECT_EQ(figures.errors, 1);
  EXPECT_EQ(figures.net_keystrokes, 600);
  EXPECT_DOUBLE_EQ(figures.minutes, 6.0);
}

TEST(ProgressChartData, ANetRowBelowZeroIsReadAsWritten) {
  // The summary never writes one, but a file edited by hand may.
  std::string text = day_fixture::DayText({Timed(200, 1, 100)});
  const std::string net = day_fixture::Cp("  Nettó leütés:  100");
  text.replace(text.find(net), net.size(),
               day_fixture::Cp("  Nettó leütés:  -50"));
  EXPECT_EQ(TimedDayFigures(text).net_keystrokes, -50);
}

TEST(ProgressChartData, AFileNameDayIsTheLatestNotAfterToday) {
  const CalendarDay today{2027, 1, 10};
  EXPECT_EQ(DayNotAfter({1, 10}, today), (CalendarDay{2027, 1, 10}));
  EXPECT_EQ(DayNotAfter({1, 11}, today), (CalendarDay{2026, 1, 11}));
  EXPECT_EQ(DayNotAfter({12, 15}, today), (CalendarDay{2026, 12, 15}));
  EXPECT_EQ(DayNotAfter({2, 29}, today), (CalendarDay{2024, 2, 29}));
}

SeriesRecord Attempt(const char* day_file, int keystrokes, int errors,
                     int speed) {
  SeriesRecord record;
  record.empty = false;
  record.passed = true;
  record.label = "1.1";
  record.day_file = day_file;
  record.keystrokes = keystrokes;
  record.errors = errors;
  record.speed = speed;
  return record;
}

TEST(ProgressChartData, OnePointPerDayInDateOrderAcrossTheNewYear) {
  const CalendarDay today{2027, 1, 10};
  const std::vector<DayFileText> days = {
      {{1, 5}, day_fixture::DayText({Timed(400, 0, 100), Timed(300, 1, 150)})},
      {{12, 15}, day_fixture::DayText({Timed(500, 2, 125)})},
      {{12, 16}, day_fixture::DayText({FromFile(500, 2)})}};
  const std::vector<SeriesRecord> records = {
      // In the daily file of 5 January already.
      Attempt("0105KA.RTF", 999, 0, 999),
      // 11 December has no daily file: 120 keystrokes at 60 a minute with
      // one error, net 20 in 2 minutes.
      Attempt("1211KA.RTF", 120, 1, 60),
      // Typed from a file: no speed.
      Attempt("1212KA.RTF", 120, 1, 0), SeriesRecord{}};
  const std::vector<ProgressPoint> points =
      ProgressPoints(days, records, today);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].day, (CalendarDay{2026, 12, 11}));
  EXPECT_EQ(points[0].works, 1);
  EXPECT_DOUBLE_EQ(points[0].net_per_minute, 10.0);
  EXPECT_NEAR(points[0].error_rate, 1000.0 / 120, 1e-9);
  EXPECT_EQ(points[1].day, (CalendarDay{2026, 12, 15}));
  // 500 keystrokes with 2 errors: net 300 in 4 minutes, 4.0 per mille.
  EXPECT_DOUBLE_EQ(points[1].net_per_minute, 75.0);
  EXPECT_DOUBLE_EQ(points[1].error_rate, 4.0);
  EXPECT_EQ(points[2].day, (CalendarDay{2027, 1, 5}));
  EXPECT_EQ(points[2].works, 2);
  EXPECT_DOUBLE_EQ(points[2].net_per_minute, 100.0);
  EXPECT_NEAR(points[2].error_rate, 1000.0 / 700, 1e-9);
}

// Four digits of a file name or record that are no day of the calendar
// (an odd name, a damaged record) put nothing on the chart.
TEST(ProgressChartData, NamesThatAreNoCalendarDayAreLeftOut) {
  const CalendarDay today{2027, 3, 20};
  const std::vector<DayFileText> days = {
      {{13, 40}, day_fixture::DayText({Timed(400, 0, 100)})},
      {{3, 1}, day_fixture::DayText({Timed(400, 0, 100)})}};
  const std::vector<SeriesRecord> records = {Attempt("0230KA.RTF", 120, 1, 60),
                                             Attempt("0099KA.RTF", 120, 1, 60)};
  const std::vector<ProgressPoint> points =
      ProgressPoints(days, records, today);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].day, (CalendarDay{2027, 3, 1}));
}

TEST(ProgressChartData, NoTimedWorkNoPoint) {
  EXPECT_TRUE(
      ProgressPoints({{{3, 15}, day_fixture::DayText({FromFile(500, 2)})}}, {},
                     CalendarDay{2027, 3, 20})
          .empty());
}

}  // namespace
}  // namespace billora
