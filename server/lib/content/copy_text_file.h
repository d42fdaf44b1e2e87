#pragma once
// A copy text as the organiser writes it: title lines first, then the line
// that starts with "*", where the text to copy begins. The file's lines are
// the package's payload lines as they are.

#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/content/content.h"
#include "server/lib/content/content_text.h"

namespace billora {

// The client keeps at most 440 lines of at most 115 characters and silently
// drops the rest, so longer texts are refused here.
inline constexpr std::size_t kMaxCopyTextLines = 440;
inline constexpr std::size_t kMaxCopyTextLineLength = 115;

// Blank lines at the end of the file are dropped; others stay in place.
Expected<CopyText> ParseCopyText(const std::vector<NumberedLine>& lines,
                                 std::string_view shown);

}  // namespace billora
