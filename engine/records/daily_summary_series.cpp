/*
 * Builds the task-series rows: fixed-width table rows from single records, a heading, and
 * evaluation and grade rows from totals. BestAttempts narrows a file's records to the attempts
 * that count, SumAttempts folds those into AttemptTotals, and SeriesEvaluationRows and
 * SeriesGradeRow turn the totals into rows, so callers run them in that order.
 */
#include "engine/records/daily_summary_series.h"

#include <cstdio>

namespace billora {
namespace {

// Right-aligns in `width` columns without cutting: Right(12345, 4) gives "12345" and shifts every
// later column of the row; the widths used here are at most 6, well inside the 16-byte buffer.
std::string Right(int value, int width) {
  char field[16];
  std::snprintf(field, sizeof field, "%*d", width, value);
  return field;
}

// Longer text stays whole, so a label over 6 characters pushes the rest of the row to the right.
std::string Left(std::string_view text, std::size_t width) {
  std::string field(text);
  if (field.size() < width) field.append(width - field.size(), ' ');
  return field;
}

// True when `other` makes `record` not count, both attempts of one exercise.
bool Outranks(const SeriesRecord& other, std::size_t other_index,
              const SeriesRecord& record, std::size_t index) {
  // A failed attempt outranks nothing and a passed one outranks any failed one; between passed
  // ones the higher score, then the higher speed, then the later file position wins. Two failed
  // attempts never outrank each other, so all of them stay.
  if (!other.passed) return false;
  if (!record.passed) return true;
  if (other.Score() != record.Score()) return other.Score() > record.Score();
  if (other.speed != record.speed) return other.speed > record.speed;
  return other_index > index;
}

}  // namespace

std::string SeriesTableRow(const SeriesRecord& record) {
  return "  " + Left(record.label, 6) + Right(record.required, 4) + "/" +
         Right(record.keystrokes, 4) + Right(record.errors, 6) +
         Right(record.speed, 6) +
         Left(record.correction_device ? "    J" : "    -", 8) +
         Left(record.date, 8) + Left(record.passed ? "Igen" : " -", 6);
}

SummaryRow SeriesHeadingRow(int series_number, std::string_view series_name) {
  std::string text = "   " + std::to_string(series_number) +
                     ". FELADATSOR: \"" + std::string(series_name) + "\"";
  return {text, SummaryRowStyle::kGreen};
}

std::vector<SeriesRecord> BestAttempts(
    const std::vector<SeriesRecord>& records) {
  std::vector<SeriesRecord> kept;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].empty) continue;
    bool dropped = false;
    // Pairwise over the whole list: a record drops out when any other readable record with its
    // label outranks it. For one label with a passed 80 first, a passed 90 and a failed attempt,
    // only the 90 stays, in its file position.
    for (std::size_t j = 0; j < records.size() && !dropped; ++j) {
      dropped = j != i && !records[j].empty &&
                records[j].label == records[i].label &&
                Outranks(records[j], j, records[i], i);
    }
    if (!dropped) kept.push_back(records[i]);
  }
  return kept;
}

AttemptTotals SumAttempts(const std::vector<SeriesRecord>& kept) {
  AttemptTotals totals;
  for (const SeriesRecord& record : kept) {
    ++totals.attempts;
    totals.keystrokes += record.keystrokes;
    totals.errors += record.errors;
    // A single attempt made with the device puts the whole total on the device scale.
    totals.correction_device |= record.correction_device;
  }
  return totals;
}

SummaryRow SeriesGradeRow(const AttemptTotals& totals) {
  const auto grade = TotalGradeText(totals.keystrokes, totals.errors,
                                    totals.correction_device);
  // No grade gives a default row, empty text and plain style, which the views still append as a
  // blank line.
  if (!grade) return {};
  std::string text = "    Oszt\xE1lyzat: " + *grade;
  if (totals.correction_device) text += " (JSZ)";
  return {text};
}

std::vector<SummaryRow> SeriesEvaluationRows(const AttemptTotals& totals,
                                             bool today, bool always_sums,
                                             SummaryRowStyle heading_style) {
  std::vector<SummaryRow> rows(2);
  rows.push_back({std::string(today ? "  MAI FELADATSOROK \xC9RT\xC9KEL\xC9SE ("
                                    : "  FELADATSOROK \xC9RT\xC9KEL\xC9SE (") +
                      std::to_string(totals.attempts) + " gyakorlat):",
                  heading_style});
  // The history passes always_sums, so it shows zero sums even without kept attempts; the day view
  // shows no sums then.
  if (always_sums || totals.attempts > 0) {
    rows.push_back({"    Le\xFCt\xE9ssz\xE1m: " + Right(totals.keystrokes, 5)});
    rows.push_back({"    Hibasz\xE1m:   " + Right(totals.errors, 5)});
  }
  return rows;
}

}  // namespace billora
