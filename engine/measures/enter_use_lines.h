#pragma once
// The lines an enter-use work and its etalon are compared in. A student who
// ends every etalon line with Enter types each of them as one paragraph,
// however the typing area wrapped it on screen (its width follows the page
// margins, and a typo can push a full line over it), so both sides are
// compared a paragraph to a line. Only a paragraph too long for one
// evaluation line is wrapped, on both sides at the same width by the same
// rule, and that wrap is no Enter of the student.

#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/evaluation_state.h"

namespace billora {

// A wrapped line keeps its hanging space within the 105 characters a work
// line is read to.
inline constexpr int kEnterUseLineWidth = kWorkLineReadLength - 1;

// Work lines of an enter-use work from its text (header included; CR LF,
// a lone CR or a lone LF ends a line), once the etalon lines are known:
// fills work_lines, work_line_wrapped, work_line_count (a last empty line
// left out) and longest_work_line, then cleans and normalises them as
// FinishWorkLines does.
void LoadEnterUseWorkLines(std::string_view text, EvaluationTables& tables);

// Which of those lines display line `display_line` (1-based, at `width`)
// lies on; 0 stays 0.
int EnterUseLineOfDisplayLine(std::string_view text, int width,
                              int display_line);

// One etalon line (its own line of the etalon document) as evaluation
// lines: wrapped like a work paragraph, a leading start mark not counted.
std::vector<std::string> EnterUseEtalonLines(std::string_view line);

}  // namespace billora
