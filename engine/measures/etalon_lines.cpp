#include "measures/etalon_lines.h"

#include <string>

#include "text/lines.h"
#include "text/typography.h"

namespace billora {
namespace {

constexpr size_t kEtalonLineLimit = 77;

void ReplaceThreeDots(std::string& line) {
  size_t at;
  while ((at = line.find("...")) != std::string::npos) {
    line.replace(at, 3, 1, static_cast<char>(kEllipsisChar));
  }
}

}  // namespace

void SplitEtalonByLineBreaks(std::string_view text, EvaluationTables& t) {
  for (auto& line : t.etalon_lines) line.clear();
  int count = 1;
  for (size_t i = 0; i < text.size() && count <= kMaxLines; ++i) {
    const unsigned char c = PlainTypedChar(static_cast<unsigned char>(text[i]));
    if (c == '\r') {
      ++count;
      continue;
    }
    if (c < 32) continue;
    if (t.etalon_lines[count].size() >= kEtalonLineLimit) ++count;
    if (count > kMaxLines) break;
    t.etalon_lines[count].push_back(static_cast<char>(c));
  }
  t.etalon_line_count = std::min(count, kMaxLines);
}

void FinishEtalonLines(EvaluationTables& t) {
  bool etalon_has_ellipsis = false;
  for (int i = 1; i <= t.etalon_line_count; ++i) {
    std::string& line = t.etalon_lines[i];
    if (t.enter_use && t.etalon_uses_enter && !line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    NormalizeTypography(line);
    if (line.find(static_cast<char>(kEllipsisChar)) != std::string::npos) {
      etalon_has_ellipsis = true;
    }
  }
  if (t.work_has_ellipsis && !etalon_has_ellipsis) {
    for (int i = 1; i <= t.etalon_line_count; ++i) ReplaceThreeDots(t.etalon_lines[i]);
  }
  while (t.etalon_line_count > 0 && t.etalon_lines[t.etalon_line_count].empty()) {
    --t.etalon_line_count;
  }
}

}  // namespace billora
