#pragma once
// What the status bar tells about the caret while the editor shows an
// evaluation: the etalon's text under the caret on a row with errors, the
// running keystroke and error sums on a clean row, nothing elsewhere.

#include <string>
#include <vector>

#include "engine/measures/evaluation_state.h"

namespace billora {

struct EvaluationCaretText {
  enum class Kind {
    kNothing,        // header, first line, closing row or summary
    kEtalonText,     // a row with errors: what the etalon has there
    kRunningCounts,  // a clean row: keystrokes and errors up to it
  };
  Kind kind = Kind::kNothing;
  std::string text;  // CP1250
};

// `lines` are the editor's lines (the evaluation document: header rows,
// display rows, summary), `caret_line` and `caret_column` 1-based.
EvaluationCaretText EvaluationCaretStatus(const EvaluationTables& tables,
                                          const std::vector<std::string>& lines,
                                          int caret_line, int caret_column);

// The etalon line the display row `row` was compared with (the first one of
// a row that ran on into the next etalon line; the skipped line of a missing
// row; the line tried again after an extra row). 0 when the row has none.
int EtalonLineOfRow(const EvaluationTables& tables, int row);

}  // namespace billora
