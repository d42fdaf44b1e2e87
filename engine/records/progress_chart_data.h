#pragma once
// A student's progress over the days, as the chart of the history views
// draws it: per day the net keystrokes per minute and the error rate (‰)
// of the timed works, read from the daily files, with the task-series
// records filling in days whose daily file is gone.

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/history_files.h"
#include "engine/records/series_record.h"

namespace billora {

struct CalendarDay {
  int year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

// What the timed works of one day add up to.
struct DayFigures {
  int works = 0;
  int keystrokes = 0;
  int errors = 0;
  int net_keystrokes = 0;
  double minutes = 0;  // writing time, from each work's keystrokes per minute
};

// The timed works of a daily file's text (CP1250, any line ends): those
// whose keystroke row names a speed. Works from a file have no writing time
// and are left out.
DayFigures TimedDayFigures(std::string_view day_text);

// The task-series attempts of one day typed against the clock (a speed
// given), as the same figures.
DayFigures RecordDayFigures(const std::vector<SeriesRecord>& records);

// A file name holds no year: the day is the latest one with that month and
// day that is not after `today`.
CalendarDay DayNotAfter(MonthDay date, CalendarDay today);

struct DayFileText {
  MonthDay date;
  std::string text;  // the daily file's plain text
};

struct ProgressPoint {
  CalendarDay day;
  int works = 0;
  double net_per_minute = 0;  // net keystrokes per minute of writing time
  double error_rate = 0;      // per thousand, as the evaluation counts it
  friend bool operator==(const ProgressPoint&, const ProgressPoint&) = default;
};

// One point per day with timed works, in date order. The daily files are
// counted first; a progress record counts only on a day without a daily
// file (its work is in that file otherwise).
std::vector<ProgressPoint> ProgressPoints(
    const std::vector<DayFileText>& days,
    const std::vector<SeriesRecord>& records, CalendarDay today);

}  // namespace billora
