#pragma once
// A writing of a downloaded copy text, evaluated and packed as the desktop
// does it after the writing: the header form the download put in, the
// evaluation header above the typed text, the desktop's evaluation, and the
// work package made of what the evaluation left. Shared by the tests of the
// package reader and of the server's uploads and by the upload burst.

#include <optional>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/measures/scoring.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/served_text.h"
#include "engine/records/work_header.h"
#include "engine/text/display_lines.h"

namespace billora::test {

struct PackagedWriting {
  std::vector<std::string> payload;      // the served text's lines, CP1250
  std::vector<std::string> header_form;  // as the download put it in
  std::string end_time;                  // "2026.03.15. 9:15:07"
  bool clock_changed = false;
  std::string typed;  // CP1250: what was typed below the header
  int width = kTypingWidth;
  ScoringContext scoring;  // fresh_work is set by the evaluation
  // The package's minute count; nothing: the evaluation's.
  std::optional<int> minutes;
  std::string irregularity_marks;
  std::string name_line;                  // CP1250; empty: none
  std::optional<ServedText> served_text;  // its line, when the text is named
};

struct EvaluatedPackage {
  EvaluationHeader header;
  std::string editor_text;  // the header and the typed text
  Evaluation evaluation;
  std::vector<std::string> lines;  // the package's plain lines, CP1250
};

// The header form of the download: the form's lines and the download time
// "2026.03.15. 9:05:07".
std::vector<std::string> DownloadedHeaderForm(const CopyTextHeaderInput& form);

// The evaluation header the writing ends with.
EvaluationHeader WritingHeader(const PackagedWriting& writing);

// The desktop's evaluation of the writing below `header`.
Evaluation EvaluateWriting(const PackagedWriting& writing,
                           const EvaluationHeader& header);

// Evaluated and packed.
EvaluatedPackage BuildEvaluatedPackage(const PackagedWriting& writing);

}  // namespace billora::test
