#pragma once
// The reference of the live spelling check: the distinct words of the
// etalon, compared exactly (case and accents count). There is no dictionary.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace billora {

// The word as it is looked up: characters below 32 dropped, then one of
// space ! , . : ; ? dropped at its start and one at its end; inside the
// word they stay.
std::string CleanWord(std::string_view word);

// Whether `c` is one of the characters CleanWord drops at a word's ends.
bool IsWordEdgePunctuation(unsigned char c);

class KnownWords {
 public:
  KnownWords() = default;
  explicit KnownWords(const std::vector<std::string>& etalon_words);

  // The cleaned `word` is one of the etalon's words; an empty one never is.
  bool IsKnownWord(std::string_view word) const;
  std::size_t size() const { return words_.size(); }

 private:
  std::unordered_set<std::string> words_;
};

}  // namespace billora
