#pragma once
// Analysis of a chosen etalon: where its text to copy starts, whether the
// student presses Enter at its line ends, whether it may be a task series,
// the repetition of short exercises, the start mark, the etalon line table
// and the character stream. The desktop program shows the result, asks its
// questions and copies `editor_text` into EditorE.
//
// "Lines" are the display lines of the editor showing the etalon. Unindented
// it keeps every line of up to kLongEtalonLine characters whole; an etalon
// with a longer line is shown at the typing width instead.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/display_lines.h"

namespace billora {

// Longer lines make the program narrow the editor to its base right indent.
inline constexpr int kLongEtalonLine = 75;
// Characters of a line kept in the etalon line table, and its entries.
inline constexpr int kEtalonEntryLength = 105;
inline constexpr int kEtalonTableCapacity = 440;
// A longest line below this fits the typing area with the default margins.
inline constexpr int kLinesFitBelow = 73;

struct EtalonSettings {
  // The typing width an etalon with a line over kLongEtalonLine is shown at.
  int width = kTypingWidth;
  int short_task_repeats = 3;  // ShortTaskRepeats, 1..5 (clamped)
  bool plain_text = false;     // the file's upper-cased extension is ".TXT"
};

// What is known before the task-series question.
struct EtalonScan {
  std::string text;          // the loaded text, CR LF line ends
  int width = kTypingWidth;  // of display_lines: ShownEtalonWidth
  std::vector<std::string> display_lines;
  // A paragraph is longer than kLongEtalonLine: the editor gets its base right
  // indent. Measured on the text's own lines, as the unindented editor shows
  // them.
  bool long_lines = false;
  // Display lines less up to two empty or single-space lines at the end.
  int line_count = 0;
  // "Feladatsor", "feladatsor" or "FELADATSOR" in display line 1 or 2; only
  // looked for in a plain-text etalon of more than 3 counted lines. With the
  // word in line 1 and a ".FSR" progress file it is a task series; otherwise
  // the program asks for line 1, then for line 2.
  bool series_word_in_line1 = false;
  bool series_word_in_line2 = false;

  bool TaskSeriesCandidate() const {
    return series_word_in_line1 || series_word_in_line2;
  }
};

struct EtalonAnalysis {
  EtalonScan scan;

  int text_start_line = 1;  // first non-empty line after an empty one (1-based)
  int line_breaks = 0;      // line ends of the text to copy
  bool uses_enter = false;  // EtalonUsesEnter
  int copies_added = 0;     // repetitions of a short exercise appended

  // The etalon as the editor holds it after the repetitions and the start
  // mark: what goes into EditorE and what the stream is built from.
  std::string editor_text;
  int width = kTypingWidth;                // of display_lines: ShownEtalonWidth
  std::vector<std::string> display_lines;  // of editor_text
  bool start_mark_inserted = false;
  std::size_t start_mark_offset = 0;  // of the first "*" in editor_text
  int start_mark_line = 0;    // first display line beginning with "*"; 0 none
  int first_line_length = 0;  // that line's length less the mark

  // Etalon line table: entry n (1-based) is line_table[n - 1], the first
  // kEtalonEntryLength characters of display line n with the start mark
  // taken out; at most kEtalonTableCapacity entries.
  std::vector<std::string> line_table;
  // A leading "*" is not counted, nor spaces at a line's end: they hang past
  // the edge and take no room.
  int longest_line = 0;
  bool lines_fit = true;  // longest_line < kLinesFitBelow

  std::string stream;  // BuildEtalonStream(editor_text)
};

// Characters per line of the editor showing `text`: every line whole (a
// start mark in front included) when none is longer than kLongEtalonLine,
// else `typing_width`.
int ShownEtalonWidth(std::string_view text, int typing_width);

// Steps up to the task-series decision.
EtalonScan ScanEtalon(std::string_view text, const EtalonSettings& settings);

// The rest of the analysis, for an etalon that is not (or was answered not
// to be) a task series.
EtalonAnalysis ContinueEtalonAnalysis(EtalonScan scan,
                                      const EtalonSettings& settings);

// ScanEtalon followed by ContinueEtalonAnalysis.
EtalonAnalysis AnalyseEtalon(std::string_view text,
                             const EtalonSettings& settings);

// Display lines less up to two trailing lines that are empty or one space.
int CountEtalonLines(const std::vector<std::string>& display_lines);

}  // namespace billora
