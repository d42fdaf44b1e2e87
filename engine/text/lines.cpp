/*
 * Converts any mix of line ends to CR LF, splits a CR LF text into paragraphs and joins lines back
 * with CR LF. On CR LF text, splitting and joining undo each other, so
 * JoinCrLf(SplitParagraphs(t)) gives t back.
 */
#include "engine/text/lines.h"

namespace billora {

std::string NormalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += kCrLf;
      // A CR directly followed by LF is one line end; skipping the LF keeps "\r\n" from turning
      // into two CR LFs.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += kCrLf;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> SplitParagraphs(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t cr = text.find(kCrLf, start);
    if (cr == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, cr - start));
    start = cr + 2;
  }
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += kCrLf;
    out += lines[i];
  }
  return out;
}

}  // namespace billora
