/*
 * Checks a copy text against the client's limits and keeps each line as CP1250. The first line
 * becomes the title, and at least one line must start with "*".
 */
#include "server/lib/content/copy_text_file.h"

#include <string>

namespace billora {

Expected<CopyText> ParseCopyText(const std::vector<NumberedLine>& lines,
                                 std::string_view shown) {
  using Result = Expected<CopyText>;
  std::size_t count = lines.size();
  // Trailing lines of only spaces or tabs are dropped before the count, so 440 lines plus blank
  // lines still pass.
  while (count > 0 &&
         lines[count - 1].text.find_first_not_of(" \t") == std::string::npos) {
    --count;
  }
  if (count == 0) return Result::Failure(std::string(shown) + ": empty");
  if (count > kMaxCopyTextLines) {
    return Result::Failure(std::string(shown) +
                           ": more than 440 lines, the client keeps no more");
  }

  CopyText text;
  text.source = std::string(shown);
  bool text_started = false;
  for (std::size_t i = 0; i < count; ++i) {
    const NumberedLine& line = lines[i];
    const Expected<std::string> cp1250 = ToCp1250Line(line.text);
    if (!cp1250) {
      return Result::Failure(LineError(shown, line.number, cp1250.error()));
    }
    // Length is counted in CP1250 bytes, one per character, so an accented letter counts once.
    if (cp1250->size() > kMaxCopyTextLineLength) {
      return Result::Failure(LineError(
          shown, line.number, "longer than 115 characters; break the line"));
    }
    // The title line must be non-empty and must not start with "*".
    if (i == 0) {
      if (cp1250->empty() || cp1250->front() == '*') {
        return Result::Failure(
            LineError(shown, line.number, "the first line must be the title"));
      }
      text.title = *cp1250;
    }
    // Any "*" line counts. Lines before it stay as title lines, and every line is kept in order.
    if (!cp1250->empty() && cp1250->front() == '*') text_started = true;
    text.lines.push_back(*cp1250);
  }
  if (!text_started) {
    return Result::Failure(std::string(shown) +
                           ": no line starts with \"*\" to mark the text");
  }
  return text;
}

}  // namespace billora
