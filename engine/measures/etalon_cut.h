#pragma once
// Cutting the etalon's continuous text to the lines of a line-keeping copy:
// each work line gets the stretch of the etalon it copies, so that a typist
// who let the editor wrap is compared line by line all the same.

#include <string_view>

#include "engine/measures/evaluation_state.h"

namespace billora {

// Fills tables.etalon_lines / etalon_line_count from `stream` (the etalon as
// one line of text, paragraph ends as "¶") following tables.work_lines.
// Needs tables.display_width. Returns the first work text line it found.
int CutEtalonToWork(std::string_view stream, EvaluationTables& tables);

}  // namespace billora
