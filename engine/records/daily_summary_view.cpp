/*
 * Arranges, from totals and progress files the caller has read, the rows under a day's works and
 * at the end of a series history. DaySummaryRows appends the count row, a row per scale that has
 * keystrokes, a table per series with a file, then, when the day had series exercises, the
 * evaluation of the day's best attempts, and last a grade or date row chosen by the view.
 * SeriesHistoryRows reuses the same table top, BestAttempts, SumAttempts and evaluation rows over
 * a whole file. SameDayFile decides which records belong to the day.
 */
#include "engine/records/daily_summary_view.h"

#include <algorithm>

#include "engine/records/daily_summary_series.h"

namespace billora {
namespace {

// Only ASCII letters change; CP1250 accented bytes are compared exactly.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void Append(std::vector<SummaryRow>& rows, std::vector<SummaryRow> more) {
  rows.insert(rows.end(), std::make_move_iterator(more.begin()),
              std::make_move_iterator(more.end()));
}

// Two empty rows, the green heading, an empty row and the table headings.
std::vector<SummaryRow> TableTop(int series_number,
                                 const std::string& series_name) {
  std::vector<SummaryRow> rows(2);
  rows.push_back(SeriesHeadingRow(series_number, series_name));
  rows.emplace_back();
  rows.push_back({std::string(kSeriesTableHeading)});
  rows.push_back({std::string(kSeriesTableRule)});
  return rows;
}

std::vector<SummaryRow> DayTable(const DaySeries& series,
                                 const std::string& day_file_name) {
  // Dereferences the file, so callers pass only series that have one.
  std::vector<SummaryRow> rows =
      TableTop(series.file->series_number, series.name);
  for (const SeriesRecord& record : series.file->records) {
    SummaryRow row{" " + SeriesTableRow(record)};
    // Records of the day get a trailing space and bold style; unreadable (empty) records never do.
    if (!record.empty && SameDayFile(record.day_file, day_file_name)) {
      row.text += ' ';
      row.style = SummaryRowStyle::kBold;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Best attempts are kept per series: two series may number their exercises
// alike, and one series' attempt must not push out another's.
std::vector<SeriesRecord> DayBestAttempts(const std::vector<DaySeries>& series,
                                          const std::string& day_file_name) {
  std::vector<SeriesRecord> kept;
  for (const DaySeries& one : series) {
    if (!one.file) continue;
    std::vector<SeriesRecord> of_day;
    for (const SeriesRecord& record : one.file->records) {
      if (!record.empty && SameDayFile(record.day_file, day_file_name)) {
        of_day.push_back(record);
      }
    }
    // Running BestAttempts on the day's records alone keeps an earlier day's better attempt of the
    // same exercise from pushing out today's.
    for (SeriesRecord& record : BestAttempts(of_day)) {
      kept.push_back(std::move(record));
    }
  }
  return kept;
}

}  // namespace

// Unequal lengths never match: "0315kj.rtf" equals "0315KJ.RTF" but not "0315KJ.RTF ".
bool SameDayFile(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return Upper(x) == Upper(y); });
}

std::vector<SummaryRow> DaySummaryRows(const DayTotals& totals,
                                       const std::vector<DaySeries>& series,
                                       const DayViewInput& input) {
  std::vector<SummaryRow> rows;
  rows.push_back(DayCountRow(input.student_name, totals, input.view));
  for (GradeScale scale :
       {GradeScale::kWithoutDevice, GradeScale::kWithDevice}) {
    if (auto row = ScaleTotalRow(totals.Of(scale), scale)) {
      rows.push_back(std::move(*row));
    }
  }
  for (const DaySeries& one : series) {
    if (one.file) Append(rows, DayTable(one, input.day_file_name));
  }

  const bool today = input.view == DayView::kToday;
  // Taken from the totals, not the files: when the day had series exercises but no file is
  // available, the evaluation still shows, with zero attempts and no sums.
  const bool series_found = totals.series_exercises > 0;
  const AttemptTotals attempts =
      SumAttempts(DayBestAttempts(series, input.day_file_name));
  if (series_found) {
    Append(rows, SeriesEvaluationRows(attempts, today, /*always_sums=*/false,
                                      SummaryRowStyle::kBlueBold));
  }
  // Today always gets the grade row, blank when no grade is earned; an earlier day without series
  // exercises gets a blank row and its date without parentheses.
  if (today) {
    rows.push_back(SeriesGradeRow(attempts));
  } else if (series_found) {
    rows.push_back(SeriesGradeRow(attempts));
    rows.push_back({"   (Napi munka d\xE1tuma: " + input.date + ")"});
  } else {
    rows.emplace_back();
    rows.push_back({"   Napi munka d\xE1tuma: " + input.date});
  }
  return rows;
}

std::vector<SummaryRow> SeriesHistoryRows(const std::string& series_name,
                                          const ProgressFile& file) {
  // The history keeps the best attempts over the whole file, not per day.
  const std::vector<SeriesRecord> kept = BestAttempts(file.records);
  std::vector<SummaryRow> rows = TableTop(file.series_number, series_name);
  for (const SeriesRecord& record : kept) {
    rows.push_back({" " + SeriesTableRow(record)});
  }
  const AttemptTotals attempts = SumAttempts(kept);
  Append(rows,
         SeriesEvaluationRows(attempts, /*today=*/false,
                              /*always_sums=*/true, SummaryRowStyle::kBlue));
  rows.push_back(SeriesGradeRow(attempts));
  return rows;
}

}  // namespace billora
