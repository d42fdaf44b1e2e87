#pragma once
// A timed writing minute by minute as figures: what each reported minute
// added, for the chart of the evaluation and the per-minute rows alike.

#include <vector>

namespace billora {

struct MinuteRecord;

// What one reported minute added: its keystrokes (text growth, negative when
// more was deleted than typed) and its corrections.
struct MinuteFigures {
  int keystrokes = 0;
  int corrections = 0;
  friend bool operator==(const MinuteFigures&, const MinuteFigures&) = default;
};

// The minutes of a timed writing that its evaluation reports, with the mean
// of each figure over them (0 without any minute). At most preset_minutes of
// the recorded minutes: the stopwatch writes one more record when the time
// is up, which must not show as an extra minute. A last reported minute that
// added no text is dropped, since it only holds the moments between the last
// key and the time-up.
struct MinuteSeries {
  std::vector<MinuteFigures> minutes;  // minute 1 first
  double average_keystrokes = 0;
  double average_corrections = 0;
  friend bool operator==(const MinuteSeries&, const MinuteSeries&) = default;
};
MinuteSeries MinuteChartSeries(const std::vector<MinuteRecord>& recorded,
                               int preset_minutes);

}  // namespace billora
