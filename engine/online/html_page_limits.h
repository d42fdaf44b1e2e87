#pragma once
// What the client agrees to parse. The HTML parser's work grows faster than
// the page: 100 KB of 20,000 nested elements takes gigabytes and ends the
// program in the middle of an upload. A page beyond these limits is refused
// whole: its forms and text are never read, so no part of it can pass for
// an upload form or a confirmation. The nesting is judged by a quick scan of
// the tags, which follows the tokenizer's rules for attributes, comments and
// text-only elements but not every rule of the tree builder; the parser's
// memory budget (gumbo_budget.h) holds whatever the scan lets through.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace billora {

// The upload and confirmation pages are a few kilobytes.
inline constexpr std::size_t kMaxHtmlPageBytes = 1024 * 1024;
// Elements open inside one another, as a quick scan of the tags counts
// them; ordinary pages stay below 40.
inline constexpr std::size_t kMaxHtmlNesting = 256;
// The depth to which the parsed tree is walked; formatting elements that the
// parser re-opens can make it deeper than the scan's count.
inline constexpr int kMaxHtmlTreeDepth = 1024;

// Why the page is not parsed, or nothing when it is within the limits.
std::optional<std::string> HtmlPageRefusal(std::string_view bytes);

}  // namespace billora
