/*
 * Gathers the etalon's distinct words and answers whether a typed word is among them.
 * EtalonWordList splits lines at the same punctuation that CleanWord trims from word ends, and
 * KnownWords keeps the list in a hash set. IsKnownWord cleans its argument before the lookup,
 * while Contains looks the argument up unchanged.
 */
#include "engine/typing/known_words.h"

namespace billora {

bool IsWordEdgePunctuation(unsigned char c) {
  switch (c) {
    case ' ':
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
      return true;
    default:
      return false;
  }
}

std::string CleanWord(std::string_view word) {
  std::string clean;
  clean.reserve(word.size());
  for (char c : word) {
    if (static_cast<unsigned char>(c) >= 32) clean += c;
  }
  // Only one character is dropped at each end, so "..a," becomes ".a".
  if (!clean.empty() && IsWordEdgePunctuation(clean.front())) clean.erase(0, 1);
  if (!clean.empty() && IsWordEdgePunctuation(clean.back())) clean.pop_back();
  return clean;
}

std::vector<std::string> EtalonWordList(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  // Repeated words count toward the capacity, so the list can stop with fewer than
  // kEtalonWordCapacity distinct words.
  std::size_t stored = 0;  // words met, repeated ones included
  for (std::string_view line : lines) {
    if (line.empty() || line == " ") continue;
    if (line.front() == '*') line.remove_prefix(1);
    std::string word;
    const auto store = [&] {
      if (word.empty()) return;
      ++stored;
      // Truncating before the duplicate check makes two words that share their first
      // kEtalonWordLength characters a single entry.
      if (word.size() > kEtalonWordLength) word.resize(kEtalonWordLength);
      if (seen.insert(word).second) words.push_back(word);
      word.clear();
    };
    for (const char c : line) {
      // Checked before each character, so the whole list ends as soon as the count of words met
      // reaches the capacity, even in mid-line.
      if (stored >= kEtalonWordCapacity) return words;
      // The separators are the punctuation a word is cleaned of.
      if (IsWordEdgePunctuation(static_cast<unsigned char>(c))) {
        store();
      } else {
        word += c;
      }
    }
    // Words never span lines: whatever is left at a line's end is stored as a word.
    if (stored < kEtalonWordCapacity) store();
  }
  return words;
}

KnownWords::KnownWords(const std::vector<std::string>& etalon_words)
    : words_(etalon_words.begin(), etalon_words.end()) {}

bool KnownWords::IsKnownWord(std::string_view word) const {
  const std::string clean = CleanWord(word);
  return !clean.empty() && words_.contains(clean);
}

// The set's key type is std::string, so the view is copied into one for the lookup.
bool KnownWords::Contains(std::string_view word) const {
  return words_.contains(std::string(word));
}

}  // namespace billora
