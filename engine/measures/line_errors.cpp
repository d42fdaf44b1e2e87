#include "engine/measures/line_errors.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/measures/keystrokes.h"

namespace billora {
namespace {

// 1-based start of the line's last word, 0 when it has none.
int LastWordStart(std::string_view line) {
  int end = static_cast<int>(line.size());
  while (end > 0 && line[end - 1] == ' ') --end;
  if (end == 0) return 0;
  int start = end;
  while (start > 1 && line[start - 2] != ' ') --start;
  return start;
}

class RowErrorCounter {
 public:
  RowErrorCounter(EvaluationTables& t, int r) : t_(t), r_(r), text_(t.rows[r]) {
    for (int k = 0; k < 2 && !text_.empty() && text_.back() == ' '; ++k) {
      text_.pop_back();
    }
    row_length_ = static_cast<int>(text_.size());
    text_ += " A";  // sentinel: closes the last word of the row
  }

  // Faulty words of the row; the half-typed last word of the work is left
  // out when `last_compared_row`.
  int Count(bool last_compared_row) {
    int errors = 0;
    int start = 1;
    for (int i = 1; i <= row_length_; ++i) {
      // A word starts at a space that is followed by a non-space.
      const bool next_word = Char(i + 1) == ' ' && Char(i + 2) != ' ';
      if (!next_word) continue;
      const bool faulty = IsFaulty(start, i);
      // Only a word the etalon goes on with is unfinished: a last word typed
      // to its end is a word like any other, wrong or right.
      if (last_compared_row && t_.last_word_cut_short && IsUnfinished(start)) {
        // not an error, and its keystrokes are not counted
      } else if (faulty) {
        ++errors;
      }
      start = i + 1;
    }
    return std::min(errors, 3);
  }

 private:
  char Char(int col) const {
    return col >= 1 && col <= static_cast<int>(text_.size()) ? text_[col - 1]
                                                             : ' ';
  }

  bool IsFaulty(int first, int last) const {
    for (int c = first; c <= last && c < kMarkColumns; ++c) {
      if (t_.marks[r_][c] == 1) return true;
    }
    return false;
  }

  // The work's last word, not finished when the writing stopped: its place
  // in the work line is its place in the row less the "*" shown before it.
  bool IsUnfinished(int start) {
    const int wi = t_.row_work_line[r_];
    if (wi < 1 || wi != t_.work_line_count) return false;
    int first = start;
    while (first <= row_length_ && Char(first) == ' ') ++first;
    const int stars_before = static_cast<int>(
        std::count(text_.begin(), text_.begin() + (first - 1), '*'));
    const std::string_view line = t_.work_lines[wi];
    const int word_start = LastWordStart(line);
    if (first - stars_before != word_start) return false;
    // What the typist pressed for it, capitals and the like included, and
    // for what separated it from the word before, where that was counted.
    std::string_view word = line.substr(word_start - 1);
    word = word.substr(0, word.find(' '));
    t_.unfinished_word_length = CountEvaluationKeystrokes(word) +
                                CountedSeparatorBefore(wi, word_start);
    t_.unfinished_word_line = wi;
    t_.unfinished_word_row = r_;
    t_.unfinished_word_column = first;
    return true;
  }

  // The one keystroke that parted the word from the text before it: the
  // space before it on its line; at a line's start the Enter that ended the
  // line before, or that line's closing space when the editor wrapped it.
  // A line-keeping copy counts no Enter but the two of an empty line.
  int CountedSeparatorBefore(int wi, int word_start) const {
    if (word_start > 1) return 1;
    if (wi <= t_.work_text_start) return 0;
    if (t_.EndsWithEnter(wi - 1)) return 1;
    const std::string& before = t_.work_lines[wi - 1];
    return before.empty() || before.back() == ' ' ? 1 : 0;
  }

  EvaluationTables& t_;
  const int r_;
  std::string text_;
  int row_length_ = 0;
};

// The running count of the row that ends in the unfinished word leaves the
// word out, as the keystroke total does: the field keeps its place.
void TakeUnfinishedWordOff(EvaluationTables& t, int r) {
  if (t.unfinished_word_length == 0 || !t.row_has_count[r]) return;
  std::string& row = t.rows[r];
  std::size_t first = row.size();
  while (first > 0 && row[first - 1] >= '0' && row[first - 1] <= '9') --first;
  t.running_keystrokes =
      std::max(t.running_keystrokes - t.unfinished_word_length, 0);
  std::string count = std::to_string(t.running_keystrokes);
  const std::size_t field = row.size() - first;
  if (count.size() < field) count.insert(0, field - count.size(), ' ');
  row.replace(first, field, count);
}

}  // namespace

void CountLineErrors(EvaluationTables& t) {
  t.total_errors = 0;
  t.unfinished_word_length = 0;
  t.unfinished_word_line = 0;
  t.unfinished_word_row = 0;
  t.unfinished_word_column = 0;
  t.line_errors.fill(0);
  const int last_compared = t.row_count - 1;
  for (int r = t.work_text_start; r <= t.row_count; ++r) {
    int errors = 0;
    switch (t.line_kinds[r]) {
      case kRowMissing:
      case kRowExtra:
        errors = 2;
        break;
      case kRowCompared:
        errors = RowErrorCounter(t, r).Count(r == last_compared);
        break;
      case kRowPlain:
        // A last line copied without fault may still end in a half word.
        if (r == last_compared && t.last_word_cut_short &&
            t.row_work_line[r] > 0) {
          RowErrorCounter(t, r).Count(true);
        }
        break;
      default:
        break;
    }
    t.line_errors[r] = static_cast<std::uint8_t>(errors);
    t.total_errors += errors;
  }
  if (last_compared >= 1) TakeUnfinishedWordOff(t, last_compared);
}

void ApplyRowPrefixes(EvaluationTables& t) {
  for (int r = t.work_text_start; r <= t.row_count; ++r) {
    const int kind = t.line_kinds[r];
    std::string prefix = "  ";
    if (kind != kRowPlain) {
      prefix = std::string(1, static_cast<char>('0' + t.line_errors[r])) + ">";
    }
    MarkRow& marks = t.marks[r];
    std::copy_backward(marks.begin() + 1, marks.end() - 2, marks.end());
    marks[1] = marks[2] = 1;
    if (prefix == "0>" && r < t.row_count - 1) {
      prefix = "  ";
      marks[1] = marks[2] = 0;
    }
    t.rows[r].insert(0, prefix);
  }
}

}  // namespace billora
