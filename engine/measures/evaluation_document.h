#pragma once
// The coloured evaluation document: the work's rows with their error marks,
// running counts and the summary, as the student and the teacher see it.

#include "engine/measures/evaluation_state.h"
#include "engine/measures/scoring.h"
#include "engine/shell/styled_document.h"

namespace billora {

inline constexpr unsigned char kSymbolMarkChar =
    214;  // a "*" mark in the Symbol font

// Builds the document from a finished evaluation (rows with prefixes, error
// counts, summary and per-minute rows). `font` is the program font.
StyledDocument BuildEvaluationDocument(const EvaluationTables& tables,
                                       const ScoreResult& score,
                                       const std::string& font = kProgramFont);

}  // namespace billora
