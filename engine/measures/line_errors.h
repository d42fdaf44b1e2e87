#pragma once
// Error count of the display rows and the two-character row prefixes.

#include "engine/measures/evaluation_state.h"

namespace billora {

// Fills line_errors, total_errors and unfinished_word_length. A faulty word
// is one error, at most three per row; a missing or extra line is two; the
// half-typed last word of a work that stopped early is neither.
void CountLineErrors(EvaluationTables& tables);

// Puts "N>" or two spaces in front of every compared row and moves the
// marks two columns right.
void ApplyRowPrefixes(EvaluationTables& tables);

}  // namespace billora
