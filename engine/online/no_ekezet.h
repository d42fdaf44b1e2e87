#pragma once
// Names for the upload forms: cut to a maximum length, keeping a part in
// parentheses at the end, and with the Hungarian accented letters made
// plain.

#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

// `text` is CP1250. A `max_length` of 0 means the text's own length. When
// the text is too long and holds " (", the characters just before the
// first " (" go first (only when there are enough of them), then, if still
// too long, characters from the start. Then ö ó ő → o, ü ú ű → u, é → e,
// á ä → a, í → i, and the same for the capitals; nothing else changes.
std::string SetNoEkezet(std::string_view text, std::size_t max_length);

}  // namespace billora
