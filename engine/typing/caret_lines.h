#pragma once
// The editor's display lines as spans of its CP1250 text, so that a caret
// offset can be told as a line and a column the way the student sees them.
// The lines are the engine's display lines (text/display_lines.h).

#include <cstddef>
#include <string_view>
#include <vector>

namespace billora {

struct LineSpan {
  std::size_t start = 0;        // offset of the line's first character
  std::size_t length = 0;       // characters on the line, without CR LF
  bool ends_paragraph = false;  // a CR LF follows the line
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// Display lines of a CR LF text at `width` characters.
std::vector<LineSpan> DisplayLineSpans(std::string_view text, int width);

struct CaretPlace {
  int line = 0;    // 0-based display line
  int column = 0;  // 0-based: characters of the line before the caret
};

// Where the caret before `offset` stands. An offset at a soft line break
// belongs to the next line, one inside a CR LF to the line it ends.
CaretPlace PlaceOfOffset(const std::vector<LineSpan>& lines,
                         std::size_t offset);

}  // namespace billora
