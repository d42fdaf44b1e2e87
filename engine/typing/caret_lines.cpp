/*
 * Lays the wrapped display lines of a CR LF text out as offset spans, then maps a caret offset
 * back to a line and column by binary search over them.
 */
#include "engine/typing/caret_lines.h"

#include <algorithm>

#include "engine/text/display_lines.h"

namespace billora {

std::vector<LineSpan> DisplayLineSpans(std::string_view text, int width) {
  std::vector<LineSpan> spans;
  std::size_t offset = 0;
  for (const DisplayLine& line : WrapText(text, width)) {
    LineSpan span{offset, line.text.size(), line.ends_paragraph};
    // Only a paragraph end adds the two CR LF bytes; after a soft wrap the next line starts right
    // where this one ends.
    offset += span.length + (span.ends_paragraph ? 2 : 0);
    spans.push_back(span);
  }
  return spans;
}

CaretPlace PlaceOfOffset(const std::vector<LineSpan>& lines,
                         std::size_t offset) {
  if (lines.empty()) return {};
  // The last line starting at or before the offset.
  auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                [](std::size_t value, const LineSpan& span) {
                                  return value < span.start;
                                });
  const std::size_t index =
      after == lines.begin() ? 0 : (after - lines.begin()) - 1;
  const LineSpan& span = lines[index];
  const std::size_t column =
      std::min(offset - std::min(offset, span.start), span.length);
  return {static_cast<int>(index), static_cast<int>(column)};
}

}  // namespace billora
