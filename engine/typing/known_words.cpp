#include "typing/known_words.h"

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
  if (!clean.empty() && IsWordEdgePunctuation(clean.front())) clean.erase(0, 1);
  if (!clean.empty() && IsWordEdgePunctuation(clean.back())) clean.pop_back();
  return clean;
}

KnownWords::KnownWords(const std::vector<std::string>& etalon_words)
    : words_(etalon_words.begin(), etalon_words.end()) {}

bool KnownWords::IsKnownWord(std::string_view word) const {
  const std::string clean = CleanWord(word);
  return !clean.empty() && words_.contains(clean);
}

}  // namespace billora
