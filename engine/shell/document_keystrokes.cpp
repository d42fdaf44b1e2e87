#include "engine/shell/document_keystrokes.h"

#include <cstdio>

#include "engine/measures/header_end.h"
#include "engine/measures/keystrokes.h"

namespace billora {
namespace {

constexpr unsigned char kEllipsis = 133;

}  // namespace

int OpenedTextKeystrokes(std::string_view text, std::size_t header_end) {
  int count = 0;
  bool printable_seen = false;
  for (std::size_t i = header_end; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 32) {
      printable_seen = true;
      // Unlike the plain weight, the currency sign counts here as well.
      count += 1 + (IsTwoStroke(c) ? 1 : 0) + (c == kEllipsis ? 2 : 0);
    } else if (c == '\r' && printable_seen) {
      ++count;
    }
  }
  if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) --count;
  return count;
}

std::optional<int> OpenedDocumentKeystrokes(std::string_view text, int width) {
  if (text.find(kEvaluationCountMark) != std::string_view::npos) {
    return std::nullopt;
  }
  // The header end leaves the empty line after a final line break out, as
  // the keystroke-count command does.
  return OpenedTextKeystrokes(text, FindHeaderEnd(text, width));
}

std::string OpenedKeystrokesStatus(int keystrokes) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Le\xFCt\xE9s: %3d ", keystrokes);
  return buffer;
}

}  // namespace billora
