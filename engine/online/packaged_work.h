#pragma once
// The work a result upload's package carries, read back so that the work
// can be evaluated again where the package arrives, by the same evaluation
// the desktop ran. The package holds the copy-text work file (the header
// lines, two empty lines, the typed paragraphs), two empty lines, the
// evaluation document (whose first rows are the header as it was
// evaluated, with its times), the served-text line when the client wrote
// one, the marks line and the name line. Texts are CP1250.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/scoring.h"
#include "engine/online/served_text.h"

namespace billora {

struct PackagedWork {
  // What the served-text line says; none in a package without that line.
  std::optional<ServedText> served_text;
  // The header block as the evaluation read it, and the typed text as the
  // editor held it (paragraphs joined by CR LF).
  std::vector<std::string> header_lines;
  std::string typed_text;
  // The per-minute rows' keystroke counts, minute 1 first.
  std::vector<int> minute_counts;
};

// `lines`: the package's plain lines, the name line last. Fails with
// kInvalid when they do not hold a work the way the client writes it, or
// when a line meant as the served-text line does not read.
Expected<PackagedWork> ReadPackagedWork(const std::vector<std::string>& lines);

// The most keystrokes a typed text can count: every character at its
// evaluation weight and two for every line end.
int KeystrokeCapacity(std::string_view typed_text);

struct PackagedEvaluationSettings {
  int width = kTypingWidth;
  std::int64_t writing_ms = 0;  // 0: no keystrokes per minute
  bool correction_device = true;
  bool competition = false;
  CopyTextLanguage language = CopyTextLanguage::kHungarian;
};

// The evaluation of a fresh online work (EvaluateFreshWork) run again on
// the package's work against the served text's etalon, as
// AnalyseDownloadedText makes it from the text's payload lines.
Evaluation EvaluatePackagedWork(const PackagedWork& work,
                                std::string_view etalon_editor_text,
                                std::string_view etalon_stream,
                                const PackagedEvaluationSettings& settings);

}  // namespace billora
