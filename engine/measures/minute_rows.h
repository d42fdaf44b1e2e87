#pragma once
// The per-minute breakdown of a timed writing: one row per minute with the
// keystrokes (text growth) of that minute and, where they matter, its
// corrections and clock times.

#include <string>
#include <vector>

#include "engine/measures/scoring.h"

namespace billora {

struct MinuteBreakdown {
  std::vector<std::string> rows;  // an empty row, then one row per minute
  int minutes = 0;                // minutes reported (k)
};

// One row per minute of MinuteChartSeries (measures/minute_series.h);
// without any minute to report there are no rows at all. Corrections are shown
// when show_corrections; clock times on every row when any reported minute saw
// the system clock change (its clock text carries " !").
MinuteBreakdown MinuteRows(const std::vector<MinuteRecord>& recorded,
                           int preset_minutes, bool show_corrections);

}  // namespace billora
