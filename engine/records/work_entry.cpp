/*
 * Finds where a work's entry in a daily file ends and where the blank rows under each header lie,
 * by splitting the text into rows with their start offsets and scanning them. Both functions use
 * the same header test: a row that begins with the student's name, either directly or after two
 * spaces. Offsets count one per "\n", so they match editor positions.
 */
#include "engine/records/work_entry.h"

#include <algorithm>
#include <string>

namespace billora {
namespace {

// The header line of the evaluation above a work has two blank rows.
constexpr int kHeaderBlankRows = 2;
constexpr std::string_view kClosingRow = "   ";
constexpr std::string_view kBlankEvaluationRow = "  ";

// One row without its "\n"; start is its offset in the whole text.
struct Row {
  int start = 0;
  std::string_view text;
};

// An empty text, or one ending in "\n", yields a final empty row, so rows is never empty: "a\nb"
// gives {0,"a"} and {2,"b"}, and "a\n" gives {0,"a"} and {2,""}.
std::vector<Row> RowsOf(std::string_view text) {
  std::vector<Row> rows;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    rows.push_back({static_cast<int>(from), text.substr(from, stop - from)});
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return rows;
}

bool IsHeaderRow(std::string_view row, std::string_view name) {
  // An empty name matches nothing, so no row counts as a header when the name is unknown.
  if (name.empty()) return false;
  if (row.starts_with(name)) return true;
  return row.starts_with(kBlankEvaluationRow) &&
         row.substr(kBlankEvaluationRow.size()).starts_with(name);
}

bool IsBlankRow(std::string_view row) {
  return row.empty() || row == kBlankEvaluationRow;
}

}  // namespace

TextRange WorkEntryRange(std::string_view text, int start,
                         std::string_view student_name) {
  if (start < 0 || start >= static_cast<int>(text.size())) return {};
  const std::vector<Row> rows = RowsOf(text);
  // n ends on the last row that starts at or before start, which is the row holding start.
  std::size_t n = 0;
  while (n + 1 < rows.size() && rows[n + 1].start <= start) ++n;
  const bool header = IsHeaderRow(rows[n].text, student_name);
  // end begins at the end of the start row. Example: for "Kis\n  \nx\n   " with name "Kis" and
  // start 0, the header row ends at 3 and its blank row is passed over. "x" then moves end to 8,
  // and the closing row stops the scan, giving {0,8}.
  int end = rows[n].start + static_cast<int>(rows[n].text.size());
  ++n;
  if (header) {
    // The blank rows under a header are consumed here without moving end; otherwise the empty-row
    // test below would stop the scan right under the header.
    for (int blank = 0; blank < kHeaderBlankRows && n < rows.size() &&
                        IsBlankRow(rows[n].text);
         ++blank, ++n) {
    }
  }
  for (; n < rows.size(); ++n) {
    const std::string_view row = rows[n].text;
    if (row.empty() || row == kClosingRow || IsHeaderRow(row, student_name)) {
      break;
    }
    end = rows[n].start + static_cast<int>(row.size());
  }
  return {start, end};
}

std::vector<TextRange> HeaderBlankRows(std::string_view text,
                                       std::string_view student_name) {
  std::vector<TextRange> ranges;
  const std::vector<Row> rows = RowsOf(text);
  for (std::size_t n = 0; n < rows.size(); ++n) {
    if (!IsHeaderRow(rows[n].text, student_name)) continue;
    // At most two blank rows directly below a header are taken. n advances with them, so they are
    // not tested again as headers.
    for (int blank = 0; blank < kHeaderBlankRows && n + 1 < rows.size() &&
                        IsBlankRow(rows[n + 1].text);
         ++blank, ++n) {
      const Row& row = rows[n + 1];
      // Each range includes the row's "\n"; min keeps a last row that has no break inside the
      // text.
      const int with_break = row.start + static_cast<int>(row.text.size()) + 1;
      ranges.push_back(
          {row.start, std::min(with_break, static_cast<int>(text.size()))});
    }
  }
  return ranges;
}

}  // namespace billora
