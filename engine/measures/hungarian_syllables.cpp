#include "engine/measures/hungarian_syllables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/syllables.h"

namespace billora {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// The Hungarian multi-letter consonant that starts at `at`, longest first:
// its length, or 1 for a single letter.
std::size_t ConsonantLength(std::string_view word, std::size_t at) {
  static constexpr std::string_view kLetters[] = {"dzs", "sz", "cs", "zs", "ty",
                                                  "ny",  "gy", "ly", "dz"};
  for (std::string_view letter : kLetters) {
    if (at + letter.size() > word.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < letter.size() && same; ++k) {
      same = Lower(word[at + k]) == letter[k];
    }
    if (same) return letter.size();
  }
  return 1;
}

// One consonant between two vowels; a long doubled digraph is two of them,
// the first written as one letter ("s" of "ssz").
struct Consonant {
  std::size_t start = 0;
  std::size_t length = 0;
  std::string full;  // the digraph this one letter stands for, or empty
};

std::vector<Consonant> Consonants(std::string_view word, std::size_t from,
                                  std::size_t to) {
  std::vector<Consonant> result;
  std::size_t at = from;
  while (at < to) {
    if (at + 1 < to && Lower(word[at]) == Lower(word[at + 1])) {
      const std::size_t doubled = ConsonantLength(word, at + 1);
      if (doubled > 1 && at + 1 + doubled <= to) {
        result.push_back({at, 1, std::string(word.substr(at + 1, doubled))});
        result.push_back({at + 1, doubled, {}});
        at += 1 + doubled;
        continue;
      }
    }
    const std::size_t length = std::min(ConsonantLength(word, at), to - at);
    result.push_back({at, length, {}});
    at += length;
  }
  return result;
}

}  // namespace

bool IsWordLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;  // not × or ÷
  // Š Ś Ť Ž Ź š ś ť ž ź Ł Ą Ş Ż ł ą ş Ľ ľ ż
  static constexpr std::string_view kOthers =
      "\x8A\x8C\x8D\x8E\x8F\x9A\x9C\x9D\x9E\x9F\xA3\xA5\xAA\xAF\xB3\xB9\xBA"
      "\xBC\xBE\xBF";
  return kOthers.find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<SyllableCut> CutAfterSyllable(std::string_view word,
                                            std::size_t vowel) {
  std::size_t next = vowel + 1;
  while (next < word.size() &&
         !IsSyllableVowel(static_cast<unsigned char>(word[next]))) {
    ++next;
  }
  if (next >= word.size()) return std::nullopt;
  const std::vector<Consonant> between = Consonants(word, vowel + 1, next);
  if (between.empty()) return SyllableCut{vowel + 1, {}, vowel + 1};
  // Only the last consonant opens the next syllable.
  const Consonant& opening = between.back();
  if (between.size() >= 2 && !between[between.size() - 2].full.empty()) {
    const Consonant& first_half = between[between.size() - 2];
    return SyllableCut{first_half.start, first_half.full, opening.start};
  }
  return SyllableCut{opening.start, {}, opening.start};
}

}  // namespace billora
