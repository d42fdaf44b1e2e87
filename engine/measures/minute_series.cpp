/*
 * Turns the stopwatch's running totals into what each minute added: every figure is a record minus
 * the one before it (minute 1 minus zero), and the sums give the means over the same k minutes.
 */
#include "engine/measures/minute_series.h"

#include <algorithm>

#include "engine/measures/scoring.h"

namespace billora {

MinuteSeries MinuteChartSeries(const std::vector<MinuteRecord>& recorded,
                               int preset_minutes) {
  MinuteSeries series;
  int k =
      std::min(static_cast<int>(recorded.size()), std::max(0, preset_minutes));
  // Example: 11 records with preset 10 give k 10. If records 9 and 10 both hold length 400, k
  // drops to 9. A single record of length 0 leaves k at 0 and an empty series.
  if (k > 0) {
    const int before_last = k >= 2 ? recorded[k - 2].text_length : 0;
    if (recorded[k - 1].text_length == before_last) --k;
  }
  if (k == 0) return series;
  series.minutes.reserve(k);
  long long keystroke_sum = 0;
  long long correction_sum = 0;
  for (int i = 0; i < k; ++i) {
    const MinuteRecord* previous = i > 0 ? &recorded[i - 1] : nullptr;
    MinuteFigures figures;
    figures.keystrokes =
        recorded[i].text_length - (previous ? previous->text_length : 0);
    figures.corrections =
        recorded[i].corrections - (previous ? previous->corrections : 0);
    keystroke_sum += figures.keystrokes;
    correction_sum += figures.corrections;
    series.minutes.push_back(figures);
  }
  series.average_keystrokes = static_cast<double>(keystroke_sum) / k;
  series.average_corrections = static_cast<double>(correction_sum) / k;
  return series;
}

}  // namespace billora
