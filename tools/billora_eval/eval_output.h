#pragma once
// What billora-eval prints for an evaluation, in UTF-8.

#include <string>
#include <string_view>

#include "engine/measures/evaluation.h"

namespace billora {

// The compared rows (first_row..last_row) and the summary rows, one per
// line, as the evaluation document shows them.
std::string FormatEvaluationText(const Evaluation& evaluation);

// What the desktop program shows instead of the evaluation of an unusable
// work (error rate over 200 per thousand): its message, as text or as an
// RTF document.
std::string UnusableWorkText();
std::string UnusableWorkRtf();

// One JSON object with the figures of the evaluation and its rows.
std::string FormatEvaluationJson(const Evaluation& evaluation);

// A JSON string literal (quotes included) of UTF-8 text.
std::string JsonQuote(std::string_view utf8);

// A JSON number with the shortest text that reads back as the same value.
std::string JsonNumber(double value);

// The timing line of --bench.
std::string FormatBenchLine(int runs, double median_microseconds);

}  // namespace billora
