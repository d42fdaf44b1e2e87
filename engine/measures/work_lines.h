#pragma once
// The work's lines as the comparison reads them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/evaluation_state.h"

namespace billora {

struct WorkLineOptions {
  int header_lines = -1;          // lines of a known header; -1 when unknown
  bool header_from_form = false;  // the header came from the header form
  bool task_series = false;
};

// A freshly typed work: `display_lines` are the editor's lines, `text` its
// whole CR LF text. Fills work_lines, work_line_count, longest_work_line and
// enter_use (tables.etalon_uses_enter must be set), then cleans and
// normalises the lines.
void PrepareWorkLines(const std::vector<std::string>& display_lines,
                      std::string_view text, const WorkLineOptions& options,
                      EvaluationTables& tables);

// Enter-use per the line/CR ratio: a work typed line by line has fewer than
// three display lines per Enter.
bool DetectEnterUse(int display_line_count, int enter_count);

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
