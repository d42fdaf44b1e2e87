#pragma once
// The tables of one evaluation: prepared work and etalon lines, the display
// rows with their marks, kinds and error counts. One value per evaluation, so
// evaluations can run side by side. Indices are 1-based as in the rest of the
// program (element 0 unused); marks have a row 0 and a column 0.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace billora {

inline constexpr int kMaxLines = 440;       // lines and rows per evaluation
inline constexpr int kMaxLineLength = 115;  // characters per line or row
inline constexpr int kWorkLineReadLength =
    105;                                  // work lines are read cut to this
inline constexpr int kMarkColumns = 201;  // columns 0..200
inline constexpr int kEtalonCutMaxLines = 430;

// Row kinds.
enum RowKind : std::uint8_t {
  kRowPlain = 0,          // identical line, header, closing row, trailing extra
  kRowCompared = 1,       // compared character by character
  kRowMissing = 2,        // a missing etalon line ("* * *")
  kRowExtra = 3,          // an extra work line
  kRowSecondMissing = 4,  // the second of two missing etalon lines
  kRowSecondExtra = 5,    // the second of two extra work lines
};

// How a line goes on into the next without an Enter.
enum LineWrap : std::uint8_t {
  kEndsWithEnter = 0,
  kWrapped = 1,  // as the etalon wraps a line too long for one row
  kRunOn = 2,    // past an etalon line's end: a forgotten Enter
};

using MarkRow = std::array<std::uint8_t, kMarkColumns>;

// A character the comparison found at fault on a compared row: the etalon
// character that belonged there (0: the work has one too many) and the one
// typed (0: left out). An Enter forgotten at a line's end is a left-out
// '\r' on an enter-use work.
struct CharFault {
  int row = 0;
  int column = 0;  // in the row before its two-character prefix
  unsigned char expected = 0;
  unsigned char typed = 0;
};

struct EvaluationTables {
  EvaluationTables();

  // Prepared work lines (1..work_line_count).
  std::vector<std::string> work_lines;
  int work_line_count = 0;
  int longest_work_line = 0;
  // How a work line of an enter-use work ends when no Enter ended it: its
  // paragraph was too long for one evaluation line (kWrapped), or it went
  // on past the end of an etalon line (kRunOn, a forgotten Enter).
  std::array<std::uint8_t, kMaxLines + 1> work_line_wrapped{};
  bool work_has_ellipsis = false;

  // Prepared etalon lines (1..etalon_line_count).
  std::vector<std::string> etalon_lines;
  int etalon_line_count = 0;
  // The etalon line goes on in the next one (an enter-use etalon's line too
  // long for one evaluation line).
  std::array<std::uint8_t, kMaxLines + 1> etalon_line_wrapped{};

  int work_text_start = 1;
  int etalon_text_start = 1;
  bool etalon_has_star_line = false;
  int display_width = 0;

  bool enter_use = false;
  bool etalon_uses_enter = false;
  bool repeat_etalon = false;

  // Display rows 1..row_count; row_count is the last display row (the
  // closing row included).
  std::vector<std::string> rows;
  int row_count = 0;
  std::vector<MarkRow> marks;  // rows 0..440
  std::array<std::uint8_t, kMaxLines + 1> line_kinds{};
  std::array<std::uint8_t, kMaxLines + 1> line_errors{};
  std::array<std::uint8_t, kMaxLines + 1> restart_marks{};
  std::array<int, kMaxLines + 1> line_keystrokes{};
  std::array<int, kMaxLines + 1>
      row_work_line{};  // work line shown on a row, 0 none
  // Etalon line a row was compared with (the first one of a row that ran on
  // into the next), or the etalon line a missing row stands for; 0 none.
  std::array<int, kMaxLines + 1> row_etalon_line{};
  std::array<std::uint8_t, kMaxLines + 1>
      row_has_count{};  // ends in the running count
  // The faults behind the marks of the compared rows, in row order.
  std::vector<CharFault> char_faults;
  // What each identical or compared row's work was typed over: its etalon
  // text up to where the work went (the lines it ran on into included),
  // with a '\r' for every Enter due on an enter-use work.
  std::vector<std::string> row_etalon_typed;
  int total_errors = 0;
  int running_keystrokes = 0;
  int unfinished_word_length = 0;
  int unfinished_word_line = 0;  // work line that ends in it, 0 none
  // Where the unfinished word starts: its row and column before the prefix.
  int unfinished_word_row = 0;
  int unfinished_word_column = 0;
  // The work's last line stops inside an etalon word (time ran out).
  bool last_word_cut_short = false;

  // An Enter of the student ended work line m: every line of an enter-use
  // work but one its paragraph goes on from.
  bool EndsWithEnter(int m) const {
    return enter_use && m >= 0 && m <= kMaxLines && !work_line_wrapped[m];
  }

  int EtalonTextLines() const {
    return etalon_line_count - etalon_text_start + 1;
  }

  // Clears every table, as at the start of an evaluation.
  void Reset();
};

}  // namespace billora
