#include "engine/typing/evaluation_caret.h"

#include <algorithm>
#include <string_view>

#include "engine/measures/status_texts.h"

namespace billora {
namespace {

// Rows N + 1 .. N + 6 of the document hold the summary.
constexpr int kSummaryRows = 6;
// The caret column counts the row's two-character error prefix.
constexpr int kPrefixColumns = 2;
constexpr int kSpacesShown = 2;

// Header lines and the summary begin with a letter; display rows with their
// prefix, a digit or a space.
bool IsEvaluationLine(const std::string& line) {
  return !line.empty() &&
         (line[0] == ' ' || (line[0] >= '0' && line[0] <= '9'));
}

// From the 1-based column `from` up to and including the second space after
// it, or to the line's end.
std::string TextFromColumn(std::string_view line, int from) {
  const std::size_t start = static_cast<std::size_t>(std::max(from, 1) - 1);
  if (start >= line.size()) return {};
  std::size_t end = start + 1;
  int spaces = 0;
  for (; end < line.size(); ++end) {
    if (line[end] == ' ' && ++spaces == kSpacesShown) {
      ++end;
      break;
    }
  }
  return std::string(line.substr(start, end - start));
}

}  // namespace

int EtalonLineOfRow(const EvaluationTables& t, int row) {
  if (row < t.work_text_start || row > t.row_count || row > kMaxLines) return 0;
  // The alignment notes it row by row: walking the rows cannot see where a
  // row ran on into further etalon lines.
  const int etalon_line = t.row_etalon_line[row];
  return etalon_line >= 1 && etalon_line <= t.etalon_line_count ? etalon_line
                                                                : 0;
}

EvaluationCaretText EvaluationCaretStatus(const EvaluationTables& t,
                                          const std::vector<std::string>& lines,
                                          int caret_line, int caret_column) {
  EvaluationCaretText status;
  const int first = t.work_text_start;
  if (caret_line <= 1 || caret_line < first || caret_line > t.row_count)
    return status;
  int other_lines = 0;  // lines before the caret that are not evaluation lines
  for (int i = 0; i < caret_line - 1 && i < static_cast<int>(lines.size());
       ++i) {
    if (!IsEvaluationLine(lines[i])) ++other_lines;
  }
  // Numbered from the first compared row, the summary's last line is the
  // rows shown plus six; the caret counts from the document's top.
  const int last_summary_line = (t.row_count - first + 1) + kSummaryRows;
  if (caret_line > other_lines + last_summary_line - 7) return status;

  const int row = caret_line;
  if (t.line_errors[row] > 0) {
    status.kind = EvaluationCaretText::Kind::kEtalonText;
    const int etalon_line = EtalonLineOfRow(t, row);
    if (etalon_line > 0) {
      std::string_view etalon = t.etalon_lines[etalon_line];
      if (!etalon.empty() && etalon[0] == '*') etalon.remove_prefix(1);
      status.text = TextFromColumn(etalon, caret_column - kPrefixColumns);
    }
    return status;
  }
  int last_work_line = 0;
  int errors = 0;
  for (int r = first; r <= row; ++r) {
    last_work_line = std::max(last_work_line, t.row_work_line[r]);
    errors += t.line_errors[r];
  }
  int keystrokes = 0;
  for (int m = t.work_text_start; m <= last_work_line && m <= kMaxLines; ++m) {
    keystrokes += t.line_keystrokes[m];
  }
  status.kind = EvaluationCaretText::Kind::kRunningCounts;
  status.text = EvaluationProgressStatus(keystrokes, errors);
  return status;
}

}  // namespace billora
