/*
 * Turns a finished evaluation into a styled document, one paragraph per row. Rows before the typed
 * text, and the score's summary and per-minute rows, come out blue and italic. Each work row
 * starts from the base format; when its line has errors it gets a red bold prefix and red, bold,
 * underlined marked columns, with a marked "*" swapped for the Symbol-font mark. A RowPainter
 * keeps one format per character, 1-based like the tables, and later calls override earlier ones,
 * so the order of marks, count and '#' decides which colour wins; Build then merges equal
 * neighbours into runs.
 */
#include "engine/measures/evaluation_document.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace billora {
namespace {

// Every work row opens with a two-character prefix such as "2>", which is painted apart from the
// marks.
constexpr int kPrefixLength = 2;

class RowPainter {
 public:
  RowPainter(std::string_view text, const CharFormat& base)
      : text_(text), formats_(text.size(), base) {}

  void Bold(int from, int to) {
    Each(from, to, [](CharFormat& f) { f.bold = true; });
  }
  void Color(int from, int to, RgbColor color) {
    Each(from, to, [color](CharFormat& f) { f.color = color; });
  }
  void Underline(int from, int to) {
    Each(from, to, [](CharFormat& f) { f.underline = true; });
  }
  void Italic() {
    Each(1, Size(), [](CharFormat& f) { f.italic = true; });
  }
  // Columns outside 1..Size are ignored. The column is only recorded here, and Build swaps its
  // character for kSymbolMarkChar.
  void Symbol(int col) {
    if (col < 1 || col > Size()) return;
    formats_[col - 1].font = kSymbolFont;
    symbol_columns_.push_back(col);
  }
  int Size() const { return static_cast<int>(text_.size()); }

  // Consecutive characters with equal formats share one run: "ab#" with only '#' red gives the
  // runs "ab" and "#". An empty row still yields one empty run, so a paragraph always has at least
  // one run.
  Paragraph Build() const {
    Paragraph p;
    for (int i = 0; i < Size(); ++i) {
      char ch = text_[i];
      for (int col : symbol_columns_) {
        if (col == i + 1) ch = static_cast<char>(kSymbolMarkChar);
      }
      if (!p.runs.empty() && p.runs.back().format == formats_[i]) {
        p.runs.back().text += ch;
      } else {
        p.runs.push_back({std::string(1, ch), formats_[i]});
      }
    }
    if (p.runs.empty())
      p.runs.push_back({"", formats_.empty() ? CharFormat{} : formats_[0]});
    return p;
  }

 private:
  // Clamps the range to 1..Size, so out-of-range or reversed bounds paint nothing instead of
  // indexing past formats_.
  template <typename F>
  void Each(int from, int to, F&& apply) {
    for (int c = std::max(from, 1); c <= std::min(to, Size()); ++c)
      apply(formats_[c - 1]);
  }

  // Only a view: the row text must outlive the painter until Build has run.
  std::string_view text_;
  std::vector<CharFormat> formats_;
  std::vector<int> symbol_columns_;
};

// Columns of the running count at the end of a row, [first, last]; first > last
// when the row has none.
std::pair<int, int> CountColumns(std::string_view row) {
  // Walks back over trailing digits: "2>ab 12" gives {6, 7}, and "2>ab" gives {5, 4}.
  int last = static_cast<int>(row.size());
  int first = last + 1;
  while (first > 1 && row[first - 2] >= '0' && row[first - 2] <= '9') --first;
  return {first, last};
}

// True for a row opening with "2>" whose text between the prefix and the count holds only spaces;
// such rows get no column marks.
bool IsEmptyExtraRow(std::string_view row) {
  if (!row.starts_with("2>")) return false;
  auto [first, last] = CountColumns(row);
  std::string_view middle =
      row.substr(kPrefixLength, first - 1 - kPrefixLength);
  return middle.find_first_not_of(' ') == std::string_view::npos;
}

void PaintHashes(std::string_view text, RowPainter& painter) {
  for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
    if (text[c - 1] == '#') painter.Color(c, c, kRed);
  }
}

Paragraph PlainRow(std::string_view text, const CharFormat& format,
                   bool summary) {
  RowPainter painter(text, format);
  if (summary) {
    painter.Color(1, painter.Size(), kBlue);
    painter.Italic();
  }
  PaintHashes(text, painter);
  return painter.Build();
}

}  // namespace

StyledDocument BuildEvaluationDocument(const EvaluationTables& t,
                                       const ScoreResult& score,
                                       const std::string& font) {
  CharFormat base;
  base.font = font;
  // Wide displays of over 98 columns use 18 half-points (9 pt) instead of 20 (10 pt).
  base.half_points = t.display_width > 98 ? 18 : 20;
  StyledDocument doc;

  // Rows before work_text_start are header rows. The bound on row_count stops the loop when the
  // text starts past the last row.
  for (int r = 1; r < t.work_text_start && r <= t.row_count; ++r) {
    doc.paragraphs.push_back(PlainRow(t.rows[r], base, /*summary=*/true));
  }
  for (int r = t.work_text_start; r <= t.row_count; ++r) {
    std::string_view text = t.rows[r];
    RowPainter painter(text, base);
    const bool errors = t.line_errors[r] > 0;
    auto [count_first, count_last] = CountColumns(text);
    // Both the table flag and real trailing digits are needed, so a flagged row without digits
    // gets no green.
    const bool has_count = t.row_has_count[r] && count_first <= count_last;
    if (errors) {
      painter.Color(1, kPrefixLength, kRed);
      painter.Bold(1, kPrefixLength);
      if (!IsEmptyExtraRow(text)) {
        // Capped at kMarkColumns - 1 so the index stays inside a MarkRow; the last six display
        // columns are left unmarked.
        const int last = std::min(t.display_width - 6, kMarkColumns - 1);
        for (int c = kPrefixLength + 1; c <= last && c <= painter.Size(); ++c) {
          if (t.marks[r][c] != 1) continue;
          painter.Color(c, c, kRed);
          painter.Bold(c, c);
          painter.Underline(c, c);
          if (text[c - 1] == '*') painter.Symbol(c);
        }
      }
    }
    // Painted after the marks, so the count stays green even where a mark fell on it.
    if (has_count) {
      painter.Color(count_first, count_last, kGreen);
      if (errors) painter.Bold(count_first, count_last);
    }
    // Painted last, so a '#' is red whatever was painted before it.
    PaintHashes(text, painter);
    doc.paragraphs.push_back(painter.Build());
  }
  for (const std::string& row : score.summary_rows) {
    doc.paragraphs.push_back(PlainRow(row, base, /*summary=*/true));
  }
  for (const std::string& row : score.minute_rows) {
    doc.paragraphs.push_back(PlainRow(row, base, /*summary=*/true));
  }
  return doc;
}

}  // namespace billora
