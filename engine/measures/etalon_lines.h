#pragma once
// The etalon's lines as the comparison reads them.

#include <string_view>

#include "engine/measures/evaluation_state.h"

namespace billora {

// An enter-use work: the etalon document's own lines (CR LF text), typed
// forms for dashes and quotes, control characters dropped, a line closed at
// each line break; a line too long for one evaluation line is wrapped as an
// enter-use work's paragraph is.
void SplitEtalonByLineBreaks(std::string_view etalon_text,
                             EvaluationTables& tables);

// Common finish: trailing spaces (enter-use on both sides), typed forms,
// "..." as "…" when the work uses it and the etalon never does, trailing
// empty lines dropped.
void FinishEtalonLines(EvaluationTables& tables);

}  // namespace billora
