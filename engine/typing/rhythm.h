#pragma once
// The rhythm the main window's one-second timer beats when the sound mode is
// "Ütemezés": beats per minute from 30 to 200, as the timer's interval.

#include <optional>

namespace billora {

inline constexpr int kMinBeatsPerMinute = 30;
inline constexpr int kMaxBeatsPerMinute = 200;
inline constexpr int kDefaultRhythmIntervalMs = 1000;

// 60000 / bpm; none outside 30..200.
std::optional<int> RhythmIntervalMs(int beats_per_minute);
// What the rhythm box shows for an interval: 60000 / interval.
int BeatsPerMinute(int interval_ms);
// The rhythm box takes the digits and Backspace; any other key beeps.
bool RhythmBoxAccepts(char c);

}  // namespace billora
