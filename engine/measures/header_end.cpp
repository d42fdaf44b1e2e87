#include "engine/measures/header_end.h"

#include <algorithm>

#include "engine/text/display_lines.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

bool IsBlankLine(std::string_view line) {
  return line.empty() || line == " " ||
         (line.size() == 1 && static_cast<unsigned char>(line[0]) == kPilcrow);
}

// How far the line scan got: the last blank line found (1-based, 0 when
// none) and the number of soft-wrapped display lines met on the way.
struct HeaderScan {
  int last_blank = 0;
  int soft_lines = 0;
};

HeaderScan ScanLines(const std::vector<std::string>& lines,
                     std::string_view text) {
  HeaderScan scan;
  std::size_t offset = 0;
  // Blank lines after the last line of text (the empty line after a final
  // line break among them) end no header: a header has text below it.
  int count = static_cast<int>(lines.size());
  while (count > 0 && IsBlankLine(lines[count - 1])) --count;
  for (int i = 1; i <= count; ++i) {
    const std::string& line = lines[i - 1];
    // A display line that ends a paragraph has its CR within reach.
    const std::size_t from = std::min(offset, text.size());
    const std::string_view window = text.substr(from, line.size() + 2);
    if (window.find('\r') == std::string_view::npos) {
      ++scan.soft_lines;
      offset += line.size();
    } else {
      offset += line.size() + kCrLf.size();
    }
    if (i == kHeaderScanLines) break;
    if (IsBlankLine(line)) {
      const bool second_adjacent = i > 2 && scan.last_blank == i - 1;
      scan.last_blank = i;
      if (second_adjacent) break;
    }
    if (scan.last_blank >= 5) break;
  }
  return scan;
}

}  // namespace

std::size_t FindHeaderEnd(const std::vector<std::string>& display_lines,
                          std::string_view text) {
  const HeaderScan scan = ScanLines(display_lines, text);
  if (scan.last_blank == 0) return 0;
  // Soft-wrapped lines have no CR of their own, so the break count starts
  // with them.
  int breaks = scan.soft_lines;
  std::size_t place = 0;
  for (; place < text.size(); ++place) {
    if (text[place] == '\r') ++breaks;
    if (breaks == scan.last_blank || text[place] == '*' ||
        breaks == kHeaderMaxBreaks) {
      break;
    }
  }
  if (place >= text.size()) return text.size();
  if (place + 2 < text.size() && text[place + 2] == '*') return place + 3;
  return place + 1;
}

std::size_t FindHeaderEnd(std::string_view text, int width) {
  return FindHeaderEnd(DisplayLineTexts(text, width), text);
}

}  // namespace billora
