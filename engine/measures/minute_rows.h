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

// Reports at most preset_minutes of the recorded minutes: the stopwatch
// writes one more record when the time is up, which must not show as an
// extra minute. A last reported minute that added no text is dropped, since
// it only holds the moments between the last key and the time-up. Without
// any minute to report there are no rows at all. Corrections are shown when
// show_corrections; clock times on every row when any reported minute saw
// the system clock change (its clock text carries " !").
MinuteBreakdown MinuteRows(const std::vector<MinuteRecord>& recorded,
                           int preset_minutes, bool show_corrections);

}  // namespace billora
