/*
 * Finds where a document's text begins after its header, trims its closing lines and picks a
 * printed annotation's left margin from its longest line; LineAfterHeader applies the limits of
 * IsTextStartTooFar.
 */
#include "engine/measures/annotation_lines.h"

namespace billora {

namespace {
constexpr std::size_t kLastHeaderStart = 15;  // 1-based line
}  // namespace

bool IsBlankLine(std::string_view line) { return line.empty() || line == " "; }

bool IsTextStartTooFar(std::size_t start, std::size_t line_count) {
  // With 20 lines, start 14 passes because 15 > 15 fails, and start 15 fails; with 10 lines, start
  // 8 fails because 10 >= 10.
  return start + 1 > kLastHeaderStart || start + 2 >= line_count;
}

std::optional<std::size_t> LineAfterHeader(
    const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!IsBlankLine(lines[i]) || lines[i + 1].empty()) continue;
    const std::size_t start = i + 1;
    // The first candidate decides: a start that is too far ends the search, and later blank lines
    // are not tried.
    if (IsTextStartTooFar(start, lines.size())) return std::nullopt;
    return start;
  }
  return std::nullopt;
}

void DropClosingLines(std::vector<std::string>& lines) {
  if (!lines.empty() && lines.back() == kForeignMark) {
    lines.resize(lines.size() >= 2 ? lines.size() - 2 : 0);
  }
  if (!lines.empty() && IsBlankLine(lines.back())) lines.pop_back();
}

double AnnotationLeftMarginCm(int longest_line) {
  if (longest_line > 68) return 1.1;
  if (longest_line > 66) return 1.3;
  return 1.6;
}

}  // namespace billora
