/*
 * Checks MinuteChartSeries. It turns records of running totals into per-minute keystroke and
 * correction figures, plus their means over the reported minutes. The minutes it reports follow
 * the same cap and idle-minute rule as MinuteRows. One test prints each chart figure in the row
 * format to show that both give the same numbers.
 */
#include "engine/measures/minute_series.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/measures/minute_rows.h"
#include "engine/measures/scoring.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// corrections is indexed for every length, so it must be at least as long as lengths.
std::vector<MinuteRecord> Records(const std::vector<int>& lengths,
                                  const std::vector<int>& corrections) {
  std::vector<MinuteRecord> records;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    records.push_back({lengths[i], corrections[i], std::string()});
  }
  return records;
}

TEST(MinuteChartSeries, EachMinuteShowsWhatItAddedAndTheMeans) {
  // 95, 135, 120 keystrokes; 1, 12, 0 corrections.
  const MinuteSeries series =
      MinuteChartSeries(Records({95, 230, 350}, {1, 13, 13}), 10);
  EXPECT_EQ(series.minutes,
            (std::vector<MinuteFigures>{{95, 1}, {135, 12}, {120, 0}}));
  // Both means are over the three reported minutes: 350 / 3 keystrokes and 13 / 3 corrections.
  EXPECT_DOUBLE_EQ(series.average_keystrokes, 350.0 / 3);
  EXPECT_DOUBLE_EQ(series.average_corrections, 13.0 / 3);
}

// The means run over the reported minutes only: the time-up record beyond
// the preset and an idle last minute must not lower them.
TEST(MinuteChartSeries, MinutesReported) {
  struct Case {
    const char* name;
    std::vector<int> lengths;
    int preset;
    std::vector<MinuteFigures> minutes;
    double average_keystrokes;
  };
  // Five zeros cover the longest case, which has four records.
  const std::vector<int> no_corrections(5, 0);
  // Preset 3 keeps 100, 120 and 80 and drops the 310 record, so the mean is 300 / 3 = 100. A fall
  // from 100 to 90 stays in as −10, so (100 − 10 + 60) / 3 = 50. With nothing reported the mean is
  // 0.
  const Case cases[] = {
      {"time-up record beyond the preset",
       {100, 220, 300, 310},
       3,
       {{100, 0}, {120, 0}, {80, 0}},
       100.0},
      {"idle last minute", {100, 220, 220}, 10, {{100, 0}, {120, 0}}, 110.0},
      {"more deleted than typed",
       {100, 90, 150},
       10,
       {{100, 0}, {-10, 0}, {60, 0}},
       50.0},
      {"nothing typed", {0}, 10, {}, 0.0},
      {"nothing recorded", {}, 10, {}, 0.0},
  };
  for (const Case& c : cases) {
    const MinuteSeries series =
        MinuteChartSeries(Records(c.lengths, no_corrections), c.preset);
    EXPECT_EQ(series.minutes, c.minutes) << c.name;
    EXPECT_DOUBLE_EQ(series.average_keystrokes, c.average_keystrokes) << c.name;
  }
}

// The chart and the evaluation's per-minute rows tell the same minutes with
// the same figures.
TEST(MinuteChartSeries, AgreesWithThePerMinuteRows) {
  const std::vector<MinuteRecord> records =
      Records({130, 150, 290, 420, 420, 425}, {2, 2, 9, 9, 9, 9});
  for (const int preset : {1, 2, 3, 4, 5, 10}) {
    const MinuteSeries series = MinuteChartSeries(records, preset);
    const MinuteBreakdown rows = MinuteRows(records, preset, true);
    ASSERT_EQ(static_cast<int>(series.minutes.size()), rows.minutes) << preset;
    for (std::size_t i = 0; i < series.minutes.size(); ++i) {
      char expected[64];
      std::snprintf(
          expected, sizeof expected, "    %3zu. perc: %3d leütés, %2d javítás",
          i + 1, series.minutes[i].keystrokes, series.minutes[i].corrections);
      EXPECT_EQ(Cp1250ToUtf8(rows.rows[i + 1]), expected) << preset;
    }
  }
}

}  // namespace
}  // namespace billora
