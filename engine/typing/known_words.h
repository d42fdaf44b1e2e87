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

// Entries of the etalon's word list, and characters of one entry.
inline constexpr std::size_t kEtalonWordCapacity = 10000;
inline constexpr std::size_t kEtalonWordLength = 60;

// EtalonWords from the lines of the etalon as the editor shows them: a
// leading "*" (the start mark) left out, words split at space . , ; : ? !,
// the distinct ones in the order they first appear (compared exactly), at
// most kEtalonWordCapacity words of at most kEtalonWordLength characters.
std::vector<std::string> EtalonWordList(const std::vector<std::string>& lines);

class KnownWords {
 public:
  KnownWords() = default;
  explicit KnownWords(const std::vector<std::string>& etalon_words);

  // The cleaned `word` is one of the etalon's words; an empty one never is.
  bool IsKnownWord(std::string_view word) const;
  // `word` exactly as given is one of the etalon's words.
  bool Contains(std::string_view word) const;
  std::size_t size() const { return words_.size(); }

 private:
  std::unordered_set<std::string> words_;
};

}  // namespace billora
