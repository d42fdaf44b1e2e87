#pragma once
// The rows the day views and the task-series history append to the
// documents they show: the day's counts and totals per grade scale, the
// tables of the day's task series and the evaluation of their best
// attempts. Progress files are read by the caller, which also decides
// whether a file is available; these functions only arrange rows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/daily_summary.h"
#include "engine/records/daily_summary_rows.h"
#include "engine/records/series_record.h"

namespace billora {

// A task series of the day and its progress file; no file when it is
// missing or not available (the series then gets no table).
struct DaySeries {
  std::string name;
  std::optional<ProgressFile> file;
};

struct DayViewInput {
  std::string student_name;
  DayView view = DayView::kToday;
  std::string day_file_name;  // the day's daily file, "0315KJ.RTF"
  std::string date;           // an earlier day's date, "03.15."
};

// Everything appended under the works of a day, for the series in the
// order of `totals.series_names`: the count row, a row per scale, a table
// per series with the day's own records in bold, the evaluation of the
// day's best attempts, and the series grade row (for an earlier day
// followed by its date).
std::vector<SummaryRow> DaySummaryRows(const DayTotals& totals,
                                       const std::vector<DaySeries>& series,
                                       const DayViewInput& input);

// The table and evaluation that close the history of one task series: its
// heading, one row per best attempt, their sums and the series grade row.
std::vector<SummaryRow> SeriesHistoryRows(const std::string& series_name,
                                          const ProgressFile& file);

// Daily file names compared as the file system of the program's users
// compares them: ASCII letters in either case are equal.
bool SameDayFile(std::string_view a, std::string_view b);

}  // namespace billora
