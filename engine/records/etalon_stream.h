#pragma once
// The etalon as one stream of characters: what the typing run follows and
// what a line-keeping copy is cut against. Paragraph ends show as "¶", a
// line break inside a paragraph as one space.

#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

// The stream buffer of the typing run holds this many bytes.
inline constexpr std::size_t kEtalonStreamCapacity = 32000;

// A stream shorter than this is held twice, so that a timed writing can run
// past the end of the etalon and start it again.
inline constexpr std::size_t kEtalonStreamDoubleBelow = 16000;

// The stream of a CP1250 editor text with CR LF line ends, from just after
// its first "*" (empty when the text has none). Typographic quotes, dashes
// and the apostrophe become their plain forms, a final "¶" is dropped, and
// a stream shorter than kEtalonStreamDoubleBelow is doubled with a space
// after each copy. Never longer than kEtalonStreamCapacity: a longer text
// is cut at that length.
std::string BuildEtalonStream(std::string_view editor_text);

}  // namespace billora
