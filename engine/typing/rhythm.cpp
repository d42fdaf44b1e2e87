/*
 * Converts between beats per minute and the timer interval, and filters the rhythm box's keys.
 */
#include "engine/typing/rhythm.h"

namespace billora {

std::optional<int> RhythmIntervalMs(int beats_per_minute) {
  if (beats_per_minute < kMinBeatsPerMinute ||
      beats_per_minute > kMaxBeatsPerMinute) {
    return std::nullopt;
  }
  // Integer division: 120 bpm gives 500 ms.
  return 60000 / beats_per_minute;
}

int BeatsPerMinute(int interval_ms) {
  return interval_ms > 0 ? 60000 / interval_ms : 0;
}

bool RhythmBoxAccepts(char c) { return (c >= '0' && c <= '9') || c == '\b'; }

}  // namespace billora
