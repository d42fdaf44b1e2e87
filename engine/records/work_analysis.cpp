/*
 * Prepares a stored work for evaluation: line ends are normalized to CR LF, the text is wrapped
 * into display lines at `width`, and those lines fill a capped, truncated line table with lengths
 * and hyphen flags. Enter presses that ended text lines are counted, WorkUsesEnter decides enter
 * use, and the pilcrow display is built and wrapped again to see whether the marks added lines.
 */
#include "engine/records/work_analysis.h"

#include <algorithm>

#include "engine/measures/evaluation_state.h"
#include "engine/measures/work_lines.h"
#include "engine/text/lines.h"

namespace billora {

namespace {

bool EndsInHyphenatedWord(std::string_view line) {
  const std::size_t n = line.size();
  // A lone "-" counts, since n < 2 skips the space check; "ab-" is flagged, "a -" is not.
  return n > 0 && line[n - 1] == '-' && (n < 2 || line[n - 2] != ' ');
}

std::string MarkParagraphEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  const std::vector<std::string> paragraphs = SplitParagraphs(text);
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    out += paragraphs[p];
    // The last paragraph gets no pilcrow or line break after it.
    if (p + 1 < paragraphs.size()) {
      out += static_cast<char>(kPilcrow);
      out += kCrLf;
    }
  }
  return out;
}

}  // namespace

StoredWorkAnalysis AnalyseStoredWork(std::string_view text, int width,
                                     bool etalon_uses_enter) {
  StoredWorkAnalysis result;
  const std::string normalized = NormalizeLineEnds(text);
  const std::vector<std::string> display = DisplayLineTexts(normalized, width);
  result.display_line_count = static_cast<int>(display.size());

  int empty_lines = 0;
  for (const std::string& line : display) {
    if (line.empty()) ++empty_lines;
  }
  // Each empty display line's CR is not counted as the end of a line of text, so two CRs with one
  // empty display line give 1.
  result.line_ends =
      static_cast<int>(std::count(normalized.begin(), normalized.end(), '\r')) -
      empty_lines;

  const std::size_t stored = std::min(display.size(), std::size_t{kMaxLines});
  for (std::size_t k = 0; k < stored; ++k) {
    std::string entry = display[k].substr(0, kWorkLineReadLength);
    result.longest_line =
        std::max(result.longest_line, static_cast<int>(entry.size()));
    result.lines.push_back(std::move(entry));
  }
  // Only one trailing empty entry is dropped, before lengths and hyphen flags are taken.
  if (!result.lines.empty() && result.lines.back().empty()) {
    result.lines.pop_back();
  }
  for (const std::string& entry : result.lines) {
    result.line_lengths.push_back(static_cast<int>(entry.size()));
    result.hyphenated.push_back(EndsInHyphenatedWord(entry));
  }

  result.enter_use = WorkUsesEnter(normalized, width, etalon_uses_enter);

  result.display_text = MarkParagraphEnds(normalized);
  // Wrapping the pilcrow text at the same width shows whether the added marks pushed any line
  // over.
  result.display_has_more_lines =
      DisplayLineTexts(result.display_text, width).size() > display.size();
  return result;
}

}  // namespace billora
