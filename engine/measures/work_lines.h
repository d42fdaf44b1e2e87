#pragma once
// The work's lines as the comparison reads them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/evaluation_state.h"
#include "engine/text/display_lines.h"

namespace billora {

struct WorkLineOptions {
  int width = kTypingWidth;  // the typing width the work was typed at
};

// A freshly typed work: `display_lines` are the editor's lines, `text` its
// whole CR LF text. Fills work_lines, work_line_count, longest_work_line and
// enter_use (WorkUsesEnter; tables.etalon_uses_enter must be set), then
// cleans and normalises the lines.
void PrepareWorkLines(const std::vector<std::string>& display_lines,
                      std::string_view text, const WorkLineOptions& options,
                      EvaluationTables& tables);

// Whether the student ended the lines of a work with Enter, read as an
// examiner reads it, from the typed text alone: `text` is the whole work
// (CR LF), its header found by FindHeaderEnd and left out, its paragraphs
// wrapped at `width`. Every paragraph on one line, at least two of them:
// Enter. Three or more lines a paragraph on average: the editor wrapped
// them, no Enter. In between, and for a work of one paragraph, the work
// cannot tell, and the student is taken to have followed the etalon's
// layout. The fresh evaluation, the work choice and billora-eval all decide
// by this, so a work gets the same figures wherever it is evaluated.
bool WorkUsesEnter(std::string_view text, int width, bool etalon_uses_enter);

using AskYesNo = std::function<bool(std::string_view question)>;

// The questions asked before a stored work is compared. Returns false when
// the evaluation is to end without a result.
bool ConfirmEnterUse(EvaluationTables& tables, const AskYesNo& ask);

// Clean-up and normalisation of the filled line table: a closing TAB line,
// trailing blank lines, a leading empty line and the last line's trailing
// space go; dashes and quotes become their typed forms.
void FinishWorkLines(EvaluationTables& tables);

// The texts of the enter-use questions (CP1250).
std::string LongLineEnterUseQuestion(int longest_line);
extern const char kEnterUseMismatchQuestion[];

}  // namespace billora
