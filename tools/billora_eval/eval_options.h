#pragma once
// Command line of billora-eval: parsed without side effects, so that every
// rule can be tested without running the program.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

enum class EvalFormat { kText, kJson, kRtf };

inline constexpr int kMaxWidth = 115;
inline constexpr int kMaxOfficeTimeout = 3600;

struct EvalOptions {
  EvalFormat format = EvalFormat::kText;
  bool correction_device = true;
  double minutes = 0;             // 0: not given
  std::optional<bool> enter_use;  // unset: detected from the work
  int width = 0;                  // 0: the width of the etalon's typing
  int bench_runs = 0;             // 0: no timing
  int office_timeout = 0;  // seconds for one LibreOffice conversion, 0: default
  bool help = false;       // --help: print the usage and stop
  std::string work_path;
  std::string etalon_path;
};

// Arguments without the program name. Options may come anywhere before
// "--"; a value is given as the next argument or after "=". An error is one
// line.
Expected<EvalOptions> ParseEvalOptions(const std::vector<std::string>& args);

// The usage text, several lines, ending with a line break.
std::string EvalUsage();

}  // namespace billora
