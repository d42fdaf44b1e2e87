#pragma once
// Where a Hungarian word (CP1250) may be broken between two of its
// syllables: digraphs and "dzs" are letters of their own, a long doubled
// digraph is written out in full on both sides of the break ("asz-szony"),
// and of the consonants between two vowels only the last one opens the next
// syllable.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace billora {

// A letter of a word: the vowels, the ASCII letters and the accented letters
// of code page 1250.
bool IsWordLetter(unsigned char c);

// A break after the syllable of one vowel: `word[0, keep)` stays on the line,
// followed by `written` and the hyphen; the next line resumes at
// `word[resume]`. `written` is the full digraph when a long doubled one is
// split ("sz" of "asszony"), else empty and `resume` equals `keep`.
struct SyllableCut {
  std::size_t keep = 0;
  std::string written;
  std::size_t resume = 0;
};

// The break after the syllable of `word[vowel]`, or nullopt when no vowel
// follows it in the word (its last syllable: the word is not broken there).
// `word` holds letters only.
std::optional<SyllableCut> CutAfterSyllable(std::string_view word,
                                            std::size_t vowel);

}  // namespace billora
