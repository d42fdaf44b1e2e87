/*
 * Fills and finishes the etalon lines in the shared EvaluationTables. SplitEtalonByLineBreaks
 * builds them, for an enter-use work, from the etalon's own line breaks. FinishEtalonLines runs
 * after that or after the stream cut, and trims, normalises and matches the ellipsis to the
 * work's.
 */
#include "engine/measures/etalon_lines.h"

#include <string>
#include <vector>

#include "engine/measures/enter_use_lines.h"
#include "engine/text/lines.h"
#include "engine/text/typography.h"

namespace billora {
namespace {

void ReplaceThreeDots(std::string& line) {
  size_t at;
  // Each pass searches from the start again, so "...." becomes the ellipsis followed by one dot.
  while ((at = line.find("...")) != std::string::npos) {
    line.replace(at, 3, 1, static_cast<char>(kEllipsisChar));
  }
}

}  // namespace

void SplitEtalonByLineBreaks(std::string_view text, EvaluationTables& t) {
  for (auto& line : t.etalon_lines) line.clear();
  t.etalon_line_wrapped.fill(0);
  // Lines are 1-based; slot 0 was cleared above and stays empty.
  int count = 1;
  // A line too long for one evaluation line is wrapped when it closes.
  auto close_line = [&] {
    std::string& line = t.etalon_lines[count];
    const size_t star = !line.empty() && line[0] == '*' ? 1 : 0;
    if (line.size() <= kEnterUseLineWidth + star) return;
    std::vector<std::string> parts = EnterUseEtalonLines(line);
    line = std::move(parts[0]);
    for (size_t k = 1; k < parts.size() && count < kMaxLines; ++k) {
      // The wrapped flag goes on the line a continuation follows, so the last part of a long line
      // keeps 0.
      t.etalon_line_wrapped[count] = 1;
      t.etalon_lines[++count] = std::move(parts[k]);
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // Only '\r' closes a line; '\n' and every other character below 32 is dropped, so CR LF gives
    // one break.
    const unsigned char c = PlainTypedChar(static_cast<unsigned char>(text[i]));
    if (c == '\r') {
      close_line();
      if (count >= kMaxLines) break;
      ++count;
    } else if (c >= 32) {
      t.etalon_lines[count].push_back(static_cast<char>(c));
    }
  }
  if (count <= kMaxLines) close_line();
  t.etalon_line_count = std::min(count, kMaxLines);
}

void FinishEtalonLines(EvaluationTables& t) {
  bool etalon_has_ellipsis = false;
  for (int i = 1; i <= t.etalon_line_count; ++i) {
    std::string& line = t.etalon_lines[i];
    // Only one trailing space is cut here.
    if (t.enter_use && t.etalon_uses_enter && !line.empty() &&
        line.back() == ' ') {
      line.pop_back();
    }
    NormalizeTypography(line);
    if (line.find(static_cast<char>(kEllipsisChar)) != std::string::npos) {
      etalon_has_ellipsis = true;
    }
  }
  // "..." is turned into the ellipsis only when no etalon line has one, so an etalon using the
  // character keeps its dots as typed.
  if (t.work_has_ellipsis && !etalon_has_ellipsis) {
    for (int i = 1; i <= t.etalon_line_count; ++i)
      ReplaceThreeDots(t.etalon_lines[i]);
  }
  while (t.etalon_line_count > 0 &&
         t.etalon_lines[t.etalon_line_count].empty()) {
    --t.etalon_line_count;
  }
}

}  // namespace billora
