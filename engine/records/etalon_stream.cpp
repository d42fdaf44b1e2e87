#include "engine/records/etalon_stream.h"

#include "engine/text/lines.h"
#include "engine/text/typography.h"

namespace billora {

std::string BuildEtalonStream(std::string_view editor_text) {
  std::string stream;
  const std::size_t mark = editor_text.find('*');
  if (mark == std::string_view::npos) return stream;

  const std::string_view t = editor_text;
  const std::size_t n = t.size();
  const char pilcrow = static_cast<char>(kPilcrow);
  for (std::size_t i = mark + 1; i < n; ++i) {
    if (stream.size() >= kEtalonStreamCapacity) break;
    const bool paragraph_end =
        i >= 2 && t[i - 2] == '\r' && t[i - 1] == '\n' && t[i] == '\r';
    if (paragraph_end) {
      if (!stream.empty() && stream.back() == ' ') {
        stream.back() = pilcrow;
      } else {
        stream += pilcrow;
      }
      continue;
    }
    // A line break after "-" (a hyphenated word) or after a space, or before
    // a line that starts with a space, adds nothing: the characters around it
    // already separate or join the words.
    const bool inner_break = i >= 2 && t[i] == '\r' && i + 1 < n &&
                             t[i + 1] == '\n' && t[i - 1] != '-' &&
                             t[i - 1] != ' ' && (i + 2 >= n || t[i + 2] != ' ');
    if (inner_break) {
      stream += ' ';
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 32) continue;
    stream += static_cast<char>(PlainTypedChar(c));
  }

  if (!stream.empty() && stream.back() == pilcrow) stream.pop_back();
  if (stream.size() < kEtalonStreamDoubleBelow) {
    if (!stream.empty() && stream.back() == ' ') stream.pop_back();
    stream += ' ';
    stream += std::string(stream);
  }
  return stream;
}

}  // namespace billora
