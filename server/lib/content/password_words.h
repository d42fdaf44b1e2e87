#pragma once
// The words a guesser tries first on a short Hungarian password: fruit,
// animals, colours, days and months, first names, towns and the words of
// the occasion. Small on purpose: it catches what organisers make up, it is
// not a dictionary.

#include <span>
#include <string_view>

namespace billora {

// Lower-case UTF-8, each at least 3 letters.
std::span<const std::string_view> CommonPasswordWords();

}  // namespace billora
