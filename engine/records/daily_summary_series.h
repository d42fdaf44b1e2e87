#pragma once
// Task-series results in the summaries: the table of a progress file's
// records, the best attempt of every exercise, and the totals and grade of
// the kept attempts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/records/daily_summary_rows.h"
#include "engine/records/series_record.h"

namespace billora {

inline constexpr std::string_view kSeriesTableHeading =
    "   Gyak.   Le\xFCt\xE9s    Hiba  Seb.\xB0 JSz. D\xE1tum   Megf.";
inline constexpr std::string_view kSeriesTableRule =
    "  --------------------------------------------------";

// Two spaces, the label in 6, required keystrokes in 4, "/", keystrokes in
// 4, errors in 6, speed in 6, "    J" or "    -" in 8, the date in 8, and
// "Igen" or " -" in 6. The views put one more space in front.
std::string SeriesTableRow(const SeriesRecord& record);

// "   " + number + ". FELADATSOR: " + the name in double quotes. Green.
SummaryRow SeriesHeadingRow(int series_number, std::string_view series_name);

// The attempts that count, in file order: of the passed attempts of an
// exercise the one with the highest score, then the highest speed, then the
// latest; when no attempt of an exercise passed, all of them. Empty records
// (lines that could not be read) are no attempts.
std::vector<SeriesRecord> BestAttempts(
    const std::vector<SeriesRecord>& records);

struct AttemptTotals {
  int attempts = 0;
  int keystrokes = 0;
  int errors = 0;
  bool correction_device = false;  // any attempt was made with the device
};

AttemptTotals SumAttempts(const std::vector<SeriesRecord>& kept);

// "    Osztályzat: " + the grade (with " (JSZ)" on the device scale); an
// empty row when the attempts earn no grade (TotalGradeText).
SummaryRow SeriesGradeRow(const AttemptTotals& totals);

// Two empty rows, "  MAI FELADATSOROK ÉRTÉKELÉSE (" + attempts +
// " gyakorlat):" ("  FELADATSOROK ÉRTÉKELÉSE (" unless `today`), and, when
// `always_sums` or some attempt is kept, the keystroke and error sums.
std::vector<SummaryRow> SeriesEvaluationRows(const AttemptTotals& totals,
                                             bool today, bool always_sums,
                                             SummaryRowStyle heading_style);

}  // namespace billora
