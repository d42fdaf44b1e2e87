#include "engine/text/display_lines.h"

#include "engine/text/lines.h"

namespace billora {

std::vector<std::string> WrapParagraph(std::string_view paragraph, int width) {
  const size_t w = width < 1 ? 1 : static_cast<size_t>(width);
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = paragraph.size();
  if (n == 0) {
    lines.emplace_back();
    return lines;
  }
  while (start < n) {
    if (n - start <= w) {
      lines.emplace_back(paragraph.substr(start));
      break;
    }
    size_t end;  // one past the last character of this line
    if (paragraph[start + w] == ' ') {
      end = start + w;
      while (end < n && paragraph[end] == ' ') ++end;  // spaces hang
    } else {
      // Look back within this line only: a long run without spaces must
      // not make the search quadratic.
      size_t space = paragraph.substr(start, w).rfind(' ');
      end = space == std::string_view::npos
                ? start + w  // a word longer than the line
                : start + space + 1;
    }
    lines.emplace_back(paragraph.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<DisplayLine> WrapText(std::string_view text, int width) {
  std::vector<DisplayLine> out;
  std::vector<std::string> paragraphs = SplitParagraphs(text);
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    std::vector<std::string> lines = WrapParagraph(paragraphs[p], width);
    for (size_t i = 0; i < lines.size(); ++i) {
      DisplayLine line;
      line.text = std::move(lines[i]);
      line.ends_paragraph = i + 1 == lines.size() && p + 1 < paragraphs.size();
      out.push_back(std::move(line));
    }
  }
  return out;
}

std::vector<std::string> DisplayLineTexts(std::string_view text, int width) {
  std::vector<std::string> out;
  for (auto& line : WrapText(text, width)) out.push_back(std::move(line.text));
  return out;
}

}  // namespace billora
