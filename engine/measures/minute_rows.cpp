/*
 * Turns the recorded minutes into text rows. MinuteChartSeries supplies the keystrokes and
 * corrections of each minute. Recorded clock texts are appended to every row, but only when any
 * reported minute's clock text contains the clock-change mark.
 */
#include "engine/measures/minute_rows.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/measures/minute_series.h"

namespace billora {
namespace {

constexpr char kClockChanged[] = " !";

std::string MinuteRow(int minute, int keystrokes) {
  // snprintf cuts a longer row down to 63 characters.
  char row[64];
  std::snprintf(row, sizeof row, "    %3d. perc: %3d le\xFCt\xE9s", minute,
                keystrokes);
  return row;
}

std::string CorrectionsText(int corrections) {
  char text[32];
  std::snprintf(text, sizeof text, ", %2d jav\xEDt\xE1s", corrections);
  return text;
}

}  // namespace

MinuteBreakdown MinuteRows(const std::vector<MinuteRecord>& recorded,
                           int preset_minutes, bool show_corrections) {
  MinuteBreakdown breakdown;
  const MinuteSeries series = MinuteChartSeries(recorded, preset_minutes);
  const int k = static_cast<int>(series.minutes.size());
  if (k == 0) return breakdown;

  bool clock_changed = false;
  // recorded is indexed by series position, so it needs at least k entries.
  for (int i = 0; i < k; ++i) {
    if (recorded[i].clock_text.find(kClockChanged) != std::string::npos) {
      clock_changed = true;
    }
  }

  breakdown.minutes = k;
  breakdown.rows.reserve(k + 1);
  // The leading empty row makes rows hold k + 1 entries.
  breakdown.rows.emplace_back();
  for (int i = 0; i < k; ++i) {
    const MinuteFigures& figures = series.minutes[i];
    // Minutes are numbered from 1 in the rows.
    std::string row = MinuteRow(i + 1, figures.keystrokes);
    if (show_corrections) row += CorrectionsText(figures.corrections);
    if (clock_changed) row += "  " + recorded[i].clock_text;
    breakdown.rows.push_back(std::move(row));
  }
  return breakdown;
}

}  // namespace billora
