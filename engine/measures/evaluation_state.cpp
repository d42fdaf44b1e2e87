/*
 * Sets up and clears the per-evaluation tables. The constructor runs Reset, which sizes each line
 * and row vector to kMaxLines + 1 entries so 1-based indices up to kMaxLines are valid. It also
 * reserves string capacity and zeroes the counters and arrays.
 */
#include "engine/measures/evaluation_state.h"

namespace billora {

EvaluationTables::EvaluationTables() { Reset(); }

void EvaluationTables::Reset() {
  work_lines.assign(kMaxLines + 1, std::string());
  etalon_lines.assign(kMaxLines + 1, std::string());
  rows.assign(kMaxLines + 1, std::string());
  // Reserving up to the maximum line length keeps later appends from reallocating.
  for (auto& line : work_lines) line.reserve(kMaxLineLength + 1);
  for (auto& line : etalon_lines) line.reserve(kMaxLineLength + 1);
  for (auto& row : rows) row.reserve(kMaxLineLength + 8);
  marks.assign(kMaxLines + 1, MarkRow{});
  row_etalon_typed.assign(kMaxLines + 1, std::string());
  // Cleared, not reallocated; the reserve makes room for one fault per line before the vector
  // grows.
  char_faults.clear();
  char_faults.reserve(kMaxLines);
  work_line_count = 0;
  longest_work_line = 0;
  work_line_wrapped.fill(0);
  work_has_ellipsis = false;
  etalon_line_count = 0;
  etalon_line_wrapped.fill(0);
  work_text_start = 1;
  etalon_text_start = 1;
  etalon_has_star_line = false;
  display_width = 0;
  repeat_etalon = false;
  row_count = 0;
  line_kinds.fill(0);
  line_errors.fill(0);
  restart_marks.fill(0);
  line_keystrokes.fill(0);
  row_work_line.fill(0);
  row_etalon_line.fill(0);
  row_has_count.fill(0);
  total_errors = 0;
  running_keystrokes = 0;
  unfinished_word_length = 0;
  unfinished_word_line = 0;
  unfinished_word_row = 0;
  unfinished_word_column = 0;
  last_word_cut_short = false;
}

}  // namespace billora
