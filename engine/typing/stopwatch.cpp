/*
 * Formats the stopwatch's texts and advances it one tick at a time. StopwatchTick derives the
 * elapsed time from monotonic ticks, fills each minute record that has come due, and reports
 * whether the limit is passed. FillLastRecord closes the records at time-up.
 */
#include "engine/typing/stopwatch.h"

#include <cmath>
#include <cstdio>

namespace billora {
namespace {

constexpr std::int64_t kMsPerDayInt = 24LL * 60 * 60 * 1000;

std::string TwoDigits(std::int64_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

}  // namespace

int LimitMinutes(double days) {
  return static_cast<int>(std::nearbyint(days / kStopwatchMinuteDays));
}

std::string ArmedLabel(int minutes) {
  return " " + std::to_string(minutes) + " perc";
}

std::string TimeUpNotice(int minutes) {
  return "A(z) " + std::to_string(minutes) + " perc letelt.";
}

std::string ClockText(std::int64_t local_ms) {
  std::int64_t of_day = local_ms % kMsPerDayInt;
  // The remainder is negative for negative input; adding a day brings it back into the day. For
  // example, -1000 ms gives 23:59:59.
  if (of_day < 0) of_day += kMsPerDayInt;
  const std::int64_t seconds = of_day / 1000;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

std::string ElapsedText(std::int64_t elapsed_ms) {
  const std::int64_t seconds = elapsed_ms < 0 ? 0 : elapsed_ms / 1000;
  // Hours are dropped: 3 723 000 ms (1 h 2 min 3 s) shows "02:03".
  return TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

bool MinuteReached(std::int64_t elapsed_ms, int minute) {
  const double elapsed_days = elapsed_ms / kStopwatchMsPerDay;
  // Hundredths of a minute are rounded: 59 800 ms gives about 99.67, which rounds to 100, so
  // minute 1 counts as reached; 59 000 ms gives 98 and does not.
  return std::nearbyint(elapsed_days * 100 / kStopwatchMinuteDays) >=
         minute * 100.0;
}

std::string MinuteTimeText(std::int64_t tick_time_ms, std::int64_t now_ms,
                           bool clock_changed) {
  const std::string text = ClockText(tick_time_ms) + " - " + ClockText(now_ms);
  return clock_changed ? "   " + text + " !" : text;
}

StopwatchTickResult StopwatchTick(const StopwatchTickInput& input,
                                  MinuteRecords& records) {
  StopwatchTickResult result;
  // When the stopwatch is not running, only the wall clock is shown; no record is touched and
  // time_up stays false.
  if (!input.running) {
    result.clock_label = ClockText(input.now_ms);
    return result;
  }
  result.elapsed_ms = input.tick_ms - input.start_tick_ms;
  result.tick_time_ms = input.start_time_ms + result.elapsed_ms;
  result.clock_label = ElapsedText(result.elapsed_ms);
  // The clock-change mark goes only to the first record this tick fills; later ones in the same
  // tick are unmarked.
  bool clock_changed = input.clock_changed;
  // Every minute is scanned, so after a stall each overdue record is filled in one tick, all with
  // the same time text and counts.
  for (int minute = 1; minute <= kMinuteRecordCount; ++minute) {
    if (records.filled(minute) || !MinuteReached(result.elapsed_ms, minute))
      continue;
    records.Fill(
        minute,
        MinuteTimeText(result.tick_time_ms, input.now_ms, clock_changed),
        input.text_length, input.corrections);
    if (clock_changed) result.clock_change_used = true;
    clock_changed = false;
    result.filled_minutes.push_back(minute);
  }
  result.time_up =
      result.elapsed_ms / kStopwatchMsPerDay > input.time_limit_days;
  return result;
}

int FillLastRecord(MinuteRecords& records, int text_length, int corrections) {
  const int minute = records.FirstUnfilled();
  // When every record is already filled, nothing is written and 0 comes back.
  if (minute > 0) records.Fill(minute, std::string(), text_length, corrections);
  return minute;
}

}  // namespace billora
