#pragma once
// A stored work read for evaluation: its line table, whether it was typed
// with Enter at every line end, and the display that shows each Enter press
// as a "¶".

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/display_lines.h"

namespace billora {

struct StoredWorkAnalysis {
  // WorkLines: entry n (1-based) is lines[n - 1], the first 105 characters of
  // display line n; at most 440 entries, a last empty entry left out.
  std::vector<std::string> lines;
  std::vector<int> line_lengths;  // length of each entry
  std::vector<bool> hyphenated;   // entry ends in "-" not after a space
  int longest_line = 0;

  int display_line_count = 0;  // display lines of the work as loaded
  // CR characters of the text less one for every empty display line: the
  // Enter presses that ended a line of text.
  int line_ends = 0;
  bool enter_use = false;  // EnterUse

  // The work with "¶" before every line break, as the teacher sees it.
  std::string display_text;
  // The pilcrows pushed some line past the width.
  bool display_has_more_lines = false;

  // How much the editor's right indent is lowered for this display: by 10
  // for an enter-use work, by 20 when the pilcrows also added lines.
  int RightIndentReduction() const {
    if (!enter_use) return 0;
    return display_has_more_lines ? 20 : 10;
  }
};

// `text` is CP1250; any line ends are read as CR LF. Enter use is decided
// by WorkUsesEnter, with the etalon's layout where the work cannot tell.
StoredWorkAnalysis AnalyseStoredWork(std::string_view text,
                                     int width = kTypingWidth,
                                     bool etalon_uses_enter = false);

}  // namespace billora
