#pragma once
// The stopwatch of a timed writing: its preset length, what its clock window
// shows, the minute records it writes and when the time is up. Time comes in
// as values: ticks of a monotonic millisecond clock and local wall-clock
// times in milliseconds counted from some local midnight.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/typing/minute_records.h"

namespace billora {

// One minute as the stopwatch counts it in days (a hair short of 1/1440,
// which makes a full minute count as passed on the millisecond).
inline constexpr double kStopwatchMinuteDays = 0.0006944444444;
inline constexpr double kStopwatchMsPerDay = 24.0 * 60 * 60 * 1000;
inline constexpr int kDefaultTimeLimitMinutes = 10;

inline constexpr double LimitDays(int minutes) {
  return minutes * kStopwatchMinuteDays;
}
// round(days / one minute), ties to even.
int LimitMinutes(double days);

struct StopwatchState {
  double time_limit_days = LimitDays(kDefaultTimeLimitMinutes);  // TimeLimit
  MinuteRecords minute_records;  // MinuteRecords
  std::optional<std::int64_t>
      duration_start_ms;          // DurationStart; none when cleared
  double work_duration_days = 0;  // WorkDuration
};

// Label1 of the toolbar: " " + minutes + " perc" while armed or running, a
// single space otherwise.
std::string ArmedLabel(int minutes);
inline constexpr char kIdleLabel[] = " ";
// The time-up notice: "A(z) " + minutes + " perc letelt.".
std::string TimeUpNotice(int minutes);

// "hh:nn:ss" of a local wall-clock time (its time of day).
std::string ClockText(std::int64_t local_ms);
// "nn:ss" of an elapsed time: minutes within the hour, whole seconds.
std::string ElapsedText(std::int64_t elapsed_ms);
// The elapsed time, rounded to hundredths of a minute, has reached `minute`.
bool MinuteReached(std::int64_t elapsed_ms, int minute);
// A record's time text: the tick-based time and the wall-clock time; after
// a change of the system clock indented by three spaces and marked " !".
std::string MinuteTimeText(std::int64_t tick_time_ms, std::int64_t now_ms,
                           bool clock_changed);

struct StopwatchTickInput {
  bool running = false;            // TimingRunning
  std::int64_t tick_ms = 0;        // the monotonic clock now
  std::int64_t start_tick_ms = 0;  // WorkStartTick
  std::int64_t start_time_ms = 0;  // WorkStartTime, local wall clock
  std::int64_t now_ms = 0;         // local wall clock now
  double time_limit_days = LimitDays(kDefaultTimeLimitMinutes);
  int text_length = 0;         // the editor's text less the kept text
  int corrections = 0;         // CorrectionCount
  bool clock_changed = false;  // ClockChanged
};

struct StopwatchTickResult {
  std::string clock_label;          // ClockLabel
  std::int64_t elapsed_ms = 0;      // ElapsedMs (running only)
  std::int64_t tick_time_ms = 0;    // WorkStartTime + the elapsed time
  std::vector<int> filled_minutes;  // records written by this tick
  bool clock_change_used = false;  // a record took the mark: clear ClockChanged
  bool time_up = false;
};

// One tick of the clock window: the label, the minute records that are due
// (several when minutes were skipped) and whether the time is up.
StopwatchTickResult StopwatchTick(const StopwatchTickInput& input,
                                  MinuteRecords& records);

// At time-up the first unfilled record takes the final state without a time
// text. Returns its minute, 0 when every record was filled already.
int FillLastRecord(MinuteRecords& records, int text_length, int corrections);

}  // namespace billora
