/*
 * Lays the student's work beside the etalon one display row at a time and records rows, marks and
 * faults in EvaluationTables. FindEtalonTextStart runs before FindWorkTextStart, because the work
 * search reads the star-line flag and the start that the etalon search sets; AlignAndMark then
 * reads both starts. Aligner walks the two texts with two offsets. For each row it picks an
 * identical line, a character comparison, a missing line or an extra line, and the offsets absorb
 * the shift. Rows built from a work line end in the running keystroke count.
 */
#include "engine/measures/align_and_mark.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/measures/char_compare.h"
#include "engine/measures/keystrokes.h"
#include "engine/measures/line_similarity.h"

namespace billora {
namespace {

// A missing etalon line shows as three stars padded with blanks to 75 columns; MissingRow marks
// columns 1, 3 and 5, which are the stars.
constexpr std::string_view kMissingLineRow = "* * *";
constexpr int kMissingLineRowLength = 75;
// A text start further down is no text start: the header is not that long.
constexpr int kTextStartWithin = 15;
// A row's text and count before its two-character prefix.
constexpr int kRowTextCapacity = kMarkColumns - 1 - 2;

bool IsBlankLine(const std::string& line) {
  return line.empty() || line == " ";
}

std::string_view WithoutStar(std::string_view line) {
  if (!line.empty() && line[0] == '*') line.remove_prefix(1);
  return line;
}

class Aligner {
 public:
  explicit Aligner(EvaluationTables& t) : t_(t) {}

  void Run() {
    for (int r = 1; r <= kMaxLines; ++r) {
      t_.rows[r].clear();
      t_.marks[r].fill(0);
    }
    t_.line_kinds.fill(0);
    t_.restart_marks.fill(0);
    t_.row_work_line.fill(0);
    t_.row_etalon_line.fill(0);
    t_.row_has_count.fill(0);
    t_.char_faults.clear();
    for (std::string& typed : t_.row_etalon_typed) typed.clear();
    t_.running_keystrokes = 0;
    // This is taken before any copy is appended, so each AppendEtalonCopy adds only the text's
    // original lines; a negative count gives no copy.
    etalon_text_lines_ = std::max(t_.EtalonTextLines(), 0);

    const int start = std::min(t_.work_text_start, kMaxLines);
    // Header rows above the work's text start are shown as typed, with no marks, no etalon line
    // and no count.
    for (int r = 1; r < start; ++r) {
      t_.rows[r] = t_.work_lines[r];
      t_.row_work_line[r] = r;
    }

    int r = start;
    int work_offset = 0;
    int etalon_offset = t_.etalon_text_start - t_.work_text_start;
    // The last row slot is kept for the closing row.
    while (r + work_offset <= t_.work_line_count &&
           r + etalon_offset <= t_.etalon_line_count && r < kMaxLines) {
      const int rows_used = AlignRow(r, work_offset, etalon_offset);
      r += rows_used;
      if (r + work_offset >= t_.work_line_count + 1 ||
          r + etalon_offset >= t_.etalon_line_count + 1) {
        break;
      }
    }
    // The etalon ended: what the work has left over is shown marked.
    const bool etalon_left = r + etalon_offset <= t_.etalon_line_count;
    while (r + work_offset <= t_.work_line_count && r < kMaxLines) {
      std::string& row = t_.rows[r];
      row.assign(t_.work_lines[r + work_offset]);
      t_.row_work_line[r] = r + work_offset;
      for (int c = 1; c <= static_cast<int>(row.size()) && c < kMarkColumns;
           ++c) {
        t_.marks[r][c] = 1;
      }
      t_.line_kinds[r] = kRowPlain;
      ++r;
    }
    // On the closing row, '**' is shown and marked when etalon lines were never reached, and a
    // single blank otherwise; row_count ends on this row.
    if (etalon_left) {
      t_.rows[r] = "**";
      t_.marks[r][1] = 1;
      t_.marks[r][2] = 1;
    } else {
      t_.rows[r] = " ";
    }
    t_.line_kinds[r] = kRowPlain;
    t_.row_count = r;
  }

 private:
  const std::string& Work(int i) const { return t_.work_lines[i]; }
  const std::string& Etalon(int i) const { return t_.etalon_lines[i]; }
  bool WorkExists(int i) const { return i >= 1 && i <= t_.work_line_count; }
  bool EtalonExists(int i) const { return i >= 1 && i <= t_.etalon_line_count; }
  bool Corresponds(int ei, int wi) const {
    return LinesCorrespond(WithoutStar(Etalon(ei)), Work(wi));
  }

  // One step of the alignment; returns the rows it filled (1 or 2).
  int AlignRow(int r, int& work_offset, int& etalon_offset) {
    const int wi = r + work_offset;
    const int ei = r + etalon_offset;
    const int etalon_last = t_.etalon_line_count;
    const std::string_view text_start_line =
        WithoutStar(Etalon(t_.etalon_text_start));

    if (ei == etalon_last && wi < t_.work_line_count)
      CheckRepetition(wi, text_start_line);

    std::string_view w = Work(wi);
    std::string_view e = WithoutStar(Etalon(ei));
    // A leading space on the etalon line is dropped when the work line starts otherwise, so an
    // indent that was not typed does not by itself make the lines differ.
    if (!w.empty() && !e.empty() && e[0] == ' ' && w[0] != ' ')
      e.remove_prefix(1);

    int rows_used = 1;
    t_.row_work_line[r] = wi;
    t_.row_etalon_line[r] = ei;
    if (w == e) {
      t_.rows[r].assign(w);
      t_.row_etalon_typed[r].assign(e);
      if (EnterDue(wi)) t_.row_etalon_typed[r].push_back('\r');
      FinishRow(r, wi, false);
      t_.line_kinds[r] = kRowPlain;
    } else if (ShouldCompare(w, e, wi, ei)) {
      CompareRow(r, wi, ei, e, etalon_offset);
    } else if (EtalonExists(ei + 1) && Corresponds(ei + 1, wi)) {
      MissingRow(r, kRowMissing);
      work_offset -= 1;
    } else if ((WorkExists(wi + 1) && LinesCorrespond(e, Work(wi + 1))) ||
               (w.empty() && e == text_start_line)) {
      // The empty line before a restart of the etalon is no fault, whatever
      // follows it.
      const bool restart = w.empty() && e == text_start_line;
      if (restart) t_.restart_marks[ei] = 1;
      // etalon_offset drops by one, so the next row pairs the next work line with this same etalon
      // line; only a line that is not a restart is marked.
      ExtraRow(r, wi, restart ? kRowPlain : kRowExtra, !restart);
      etalon_offset -= 1;
    } else if (EtalonExists(ei + 2) && Corresponds(ei + 2, wi) &&
               r + 1 < kMaxLines) {
      // Two etalon lines were skipped, and the second missing row names ei + 1. The r + 1 <
      // kMaxLines test keeps the closing slot free.
      MissingRow(r, kRowMissing);
      MissingRow(r + 1, kRowSecondMissing);
      t_.row_etalon_line[r + 1] = ei + 1;
      work_offset -= 2;
      rows_used = 2;
    } else if (WorkExists(wi + 2) && LinesCorrespond(e, Work(wi + 2)) &&
               r + 1 < kMaxLines) {
      ExtraRow(r, wi, kRowExtra, true);
      ExtraRow(r + 1, wi + 1, kRowSecondExtra, true);
      t_.row_etalon_line[r + 1] = ei;
      etalon_offset -= 2;
      rows_used = 2;
    } else {
      CompareRow(r, wi, ei, e, etalon_offset);
    }

    // After a two-row step, the last etalon line used is ei + 1. If that reaches the etalon's end
    // while a repetition is flagged, one copy of the text is appended and the flag is cleared.
    const int last_ei = ei + (rows_used == 2 ? 1 : 0);
    if (last_ei >= etalon_last && t_.repeat_etalon) {
      t_.repeat_etalon = false;
      AppendEtalonCopy();
    }
    return rows_used;
  }

  bool ShouldCompare(std::string_view w, std::string_view e, int wi,
                     int ei) const {
    if (LinesCorrespond(e, w)) return true;
    // If the lines do not correspond, and both are longer than eight characters, the etalon is
    // tried without its first k characters. k is one past the first space in the work's first
    // eight characters, or 9 when there is none: the work "ab cdefghij" gives k = 3.
    if (w.size() > 8 && e.size() > 8) {
      size_t space = w.substr(0, 8).find(' ');
      size_t k = space == std::string_view::npos ? 9 : space + 1;
      if (LinesCorrespond(e.substr(std::min(k, e.size())), w)) return true;
    }
    return EtalonExists(ei + 1) && WorkExists(wi + 1) &&
           Corresponds(ei + 1, wi + 1);
  }

  void CheckRepetition(int wi, std::string_view text_start_line) {
    const int last = t_.work_line_count;
    // The flag is set when the work ends one or two lines on with a line under four characters, or
    // when its next or second-next line corresponds to the text's first line.
    if ((wi + 1 == last && Work(wi + 1).size() < 4) ||
        (wi + 2 == last && Work(wi + 2).size() < 4)) {
      t_.repeat_etalon = true;
      return;
    }
    if ((WorkExists(wi + 2) &&
         LinesCorrespond(text_start_line, Work(wi + 2))) ||
        (WorkExists(wi + 1) &&
         LinesCorrespond(text_start_line, Work(wi + 1)))) {
      t_.repeat_etalon = true;
    }
  }

  void AppendEtalonCopy() {
    const int from = t_.etalon_text_start;
    for (int k = 0; k < etalon_text_lines_ && t_.etalon_line_count < kMaxLines;
         ++k) {
      std::string copy = t_.etalon_lines[from + k];
      t_.etalon_lines[++t_.etalon_line_count] = std::move(copy);
    }
  }

  void CompareRow(int r, int wi, int ei, std::string_view e,
                  int& etalon_offset) {
    CharCompareResult result = CompareCharacters(t_, r, wi, ei, e);
    t_.line_kinds[r] = kRowCompared;
    // The row ran on into further etalon lines: the next row goes on after
    // them.
    etalon_offset += result.etalon_lines_consumed;
    // A line that ran on past its etalon end gets the '#' of a forgotten Enter before the row is
    // finished.
    if (t_.work_line_wrapped[wi] == kRunOn) MarkForgottenEnter(r);
    if (EnterDue(wi)) t_.row_etalon_typed[r].push_back('\r');
    const bool next_empty = WorkExists(wi + 1) && Work(wi + 1).empty();
    // The '#' left of the count is asked for only when etalon text remained and the next work line
    // is empty.
    FinishRow(r, wi, result.etalon_left_over && next_empty);
  }

  // The work went on where its etalon line ended: a "#" on the space typed
  // in place of the Enter makes the line's last word the fault, as a line
  // run-on within one line does.
  void MarkForgottenEnter(int r) {
    std::string& row = t_.rows[r];
    size_t end = row.find_last_not_of(' ');
    // end is one past the last non-blank character, or 0 for an all-blank row. For "alma " it is
    // 4, so row[4] becomes '#' and mark column 5 is set, with columns counted from 1.
    end = end == std::string::npos ? 0 : end + 1;
    if (end >= static_cast<size_t>(kRowTextCapacity)) return;
    if (end < row.size()) {
      row[end] = '#';
    } else {
      row.push_back('#');
    }
    t_.marks[r][end + 1] = 1;
    t_.char_faults.push_back({r, static_cast<int>(end) + 1, '\r', 0});
  }

  // An enter-use work's line was to end with an Enter: it did, or the
  // student forgot it and ran on.
  bool EnterDue(int wi) const {
    return t_.enter_use && wi < t_.work_line_count &&
           (t_.EndsWithEnter(wi) || t_.work_line_wrapped[wi] == kRunOn);
  }

  void MissingRow(int r, RowKind kind) {
    // A missing row stands for no work line, so FinishRow is not called and the row carries no
    // count.
    t_.row_work_line[r] = 0;
    std::string& row = t_.rows[r];
    row.assign(kMissingLineRow);
    row.resize(kMissingLineRowLength, ' ');
    t_.marks[r][1] = t_.marks[r][3] = t_.marks[r][5] = 1;
    t_.line_kinds[r] = kind;
  }

  void ExtraRow(int r, int wi, RowKind kind, bool marked) {
    t_.row_work_line[r] = wi;
    t_.rows[r].assign(Work(wi));
    if (marked) {
      // Marks cover the row up to display_width - 3, where the count field ends, and stay below
      // kMarkColumns.
      const int last = std::min(t_.display_width - 3, kMarkColumns - 1);
      for (int c = 1; c <= last; ++c) t_.marks[r][c] = 1;
    }
    t_.line_kinds[r] = kind;
    FinishRow(r, wi, false);
  }

  // Adds the running keystroke count at the row's right end.
  void FinishRow(int r, int wi, bool broke_early) {
    const std::string& line = Work(wi);
    const bool last_line = wi >= t_.work_line_count;
    // The break after each line except the last is counted: 1 for an Enter in an enter-use work,
    // and 2 for an empty line otherwise.
    if (!last_line) {
      if (t_.enter_use) {
        t_.running_keystrokes += t_.EndsWithEnter(wi) ? 1 : 0;
      } else if (line.empty()) {
        t_.running_keystrokes += 2;
      }
    }
    t_.running_keystrokes += CountEvaluationKeystrokes(line);

    const int width = t_.display_width;
    std::string& row = t_.rows[r];
    // Text is padded to width - 9 so the counts line up. With width 69, a 20-character line
    // becomes 60 characters, and " " plus a five-wide count brings it to 66.
    if (static_cast<int>(row.size()) < width - 9) row.resize(width - 9, ' ');
    char field[16];
    std::snprintf(field, sizeof field, "%5d", t_.running_keystrokes);
    std::string_view count(field);
    const bool separate = static_cast<int>(row.size()) < width - 3;
    std::string tail = separate ? " " + std::string(count) : std::string(count);
    const int room = width - 2 - static_cast<int>(row.size());
    if (static_cast<int>(tail.size()) > room) {
      // Only the field's blanks give way: a count that lost digits would
      // show a wrong figure. The digits keep a space from the row's text.
      const int digits =
          static_cast<int>(count.size() - count.find_first_not_of(' '));
      const int apart = row.empty() || row.back() == ' ' ? 0 : 1;
      int keep = std::max(room, digits + apart);
      keep = std::min(keep, kRowTextCapacity - static_cast<int>(row.size()));
      keep = std::clamp(keep, 0, static_cast<int>(tail.size()));
      tail.erase(0, tail.size() - keep);
    }
    row += tail;
    t_.row_has_count[r] = 1;
    // The '#' goes in the last padded column, just left of the count.
    if (broke_early && width - 9 >= 1 &&
        width - 9 <= static_cast<int>(row.size())) {
      row[width - 10] = '#';
    }
  }

  EvaluationTables& t_;
  int etalon_text_lines_ = 0;
};

}  // namespace

int DisplayWidthFor(int longest_work_line) {
  // Nine columns past the longest work line hold the count and its margin, capped at
  // kMaxLineLength; a longest line of 60 gives 69.
  return std::min(longest_work_line + 9, kMaxLineLength);
}

void FindEtalonTextStart(EvaluationTables& t, int cut_first_line) {
  t.etalon_has_star_line = false;
  // The cut pairs the work's first text line with the etalon's first: a
  // paragraph break further on is no end of a header. The stream never
  // holds the start mark, so a "*" there is the text's own.
  if (cut_first_line > 0 && cut_first_line <= kTextStartWithin &&
      cut_first_line <= t.etalon_line_count) {
    t.etalon_text_start = cut_first_line;
    return;
  }
  int start = 1;
  for (int i = 1; i < t.etalon_line_count; ++i) {
    if (IsBlankLine(t.etalon_lines[i]) && !t.etalon_lines[i + 1].empty()) {
      start = i + 1;
      break;
    }
  }
  if (start > kTextStartWithin || start > t.etalon_line_count) start = 1;
  // A line starting with '*' within the first 21 lines overrides that result and sets
  // etalon_has_star_line.
  const int scan = std::min(21, t.etalon_line_count);
  for (int i = 1; i <= scan; ++i) {
    const std::string& line = t.etalon_lines[i];
    if (line.size() > 1 && line[0] == '*') {
      start = i;
      t.etalon_has_star_line = true;
      break;
    }
  }
  t.etalon_text_start = start;
}

void FindWorkTextStart(EvaluationTables& t, const WorkStartHints& hints) {
  int start = 1;
  // A cut given with a negative header count sets the start directly. Otherwise the blank-line
  // search begins at kept_lines, or one line later when kept_lines is 0 or 1.
  if (hints.header_lines < 0 && hints.cut_first_line > 0) {
    start = hints.cut_first_line;
  } else {
    const int h = hints.kept_lines;
    const int from = h <= 1 ? h + 1 : h;
    for (int i = from; i < t.work_line_count; ++i) {
      if (IsBlankLine(t.work_lines[i]) && !t.work_lines[i + 1].empty()) {
        start = i + 1;
        break;
      }
    }
  }
  if (start > std::max(hints.header_lines, 0) + kTextStartWithin ||
      start > t.work_line_count) {
    start = 1;
  }
  // The first work line that is within ten characters of the star line's length and corresponds to
  // it becomes the start, whatever was found before.
  if (t.etalon_has_star_line) {
    std::string_view star = WithoutStar(t.etalon_lines[t.etalon_text_start]);
    for (int i = 1; i <= t.work_line_count && !star.empty(); ++i) {
      const std::string& line = t.work_lines[i];
      if (line.size() <= 1) continue;
      const int diff =
          static_cast<int>(line.size()) - static_cast<int>(star.size());
      if (diff < 10 && diff > -10 && LinesCorrespond(star, line)) {
        start = i;
        break;
      }
    }
  }
  t.work_text_start = start;
}

void AlignAndMark(EvaluationTables& tables) {
  // display_width must be set before the run, because ExtraRow and FinishRow read it.
  tables.display_width = DisplayWidthFor(tables.longest_work_line);
  Aligner(tables).Run();
}

}  // namespace billora
