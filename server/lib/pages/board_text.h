#pragma once
// What a results board may show of a stored text. Uploads are free text, so
// a name could carry characters that reorder the rest of its row (bidi
// overrides and isolates), hide text (zero-width and other invisible format
// characters) or control a terminal or a spreadsheet (C0 and C1 controls).

#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

// The most characters a board shows of a name, a category or the marks: the
// length of the client's own fields. Longer text is cut, so that no upload
// can make a board page large.
inline constexpr std::size_t kBoardTextLength = 50;

// `utf8` without controls and invisible format characters: tab, CR, LF and
// the line and paragraph separators become a space, the rest is dropped, and
// a byte that is not part of valid UTF-8 becomes U+FFFD.
std::string BoardText(std::string_view utf8);

// The first `max_characters` characters of `utf8` (a byte that is not part
// of valid UTF-8 counts as one).
std::string CutToCharacters(std::string_view utf8, std::size_t max_characters);

// BoardText cut to kBoardTextLength characters: what a board cell shows.
std::string BoardCellText(std::string_view utf8);

// True for a code point that BoardText does not keep as it is.
bool IsHiddenOnBoards(char32_t code_point);

}  // namespace billora
