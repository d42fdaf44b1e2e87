#include "engine/measures/minute_rows.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace billora {
namespace {

constexpr char kClockChanged[] = " !";

std::string MinuteRow(int minute, int keystrokes) {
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
  int k =
      std::min(static_cast<int>(recorded.size()), std::max(0, preset_minutes));
  if (k > 0) {
    const int before_last = k >= 2 ? recorded[k - 2].text_length : 0;
    if (recorded[k - 1].text_length == before_last) --k;
  }
  if (k == 0) return breakdown;

  bool clock_changed = false;
  for (int i = 0; i < k; ++i) {
    if (recorded[i].clock_text.find(kClockChanged) != std::string::npos) {
      clock_changed = true;
    }
  }

  breakdown.minutes = k;
  breakdown.rows.reserve(k + 1);
  breakdown.rows.emplace_back();
  for (int i = 0; i < k; ++i) {
    const MinuteRecord& minute = recorded[i];
    const MinuteRecord* previous = i > 0 ? &recorded[i - 1] : nullptr;
    std::string row = MinuteRow(
        i + 1, minute.text_length - (previous ? previous->text_length : 0));
    if (show_corrections) {
      row += CorrectionsText(minute.corrections -
                             (previous ? previous->corrections : 0));
    }
    if (clock_changed) row += "  " + minute.clock_text;
    breakdown.rows.push_back(std::move(row));
  }
  return breakdown;
}

}  // namespace billora
