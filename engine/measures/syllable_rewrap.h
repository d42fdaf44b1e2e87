#pragma once
// The re-break walk: a text stream cut into lines of a given number of
// syllables, each closed at the next syllable boundary (a space, or a
// hyphen where the Hungarian syllable rules allow one).

#include <string>
#include <string_view>
#include <vector>

namespace billora {

// The text lines joined into one stream: a line ending in "-" is joined to
// the next without its hyphen, any other gets a space when it does not end
// in one, an empty line adds a space unless the stream already ends in one.
// The stream stops at 32 000 characters.
std::string SyllableStream(const std::vector<std::string>& lines);

// Lines of `per_line` syllables cut from `stream`; the last one without
// trailing spaces.
std::vector<std::string> RewrapBySyllables(std::string_view stream,
                                           int per_line);

}  // namespace billora
