/*
 * Holds the per-character typing rules: which bytes count as typed, capitalisation on its own and
 * guided by the etalon, the three-character memory that spots sentence starts, and whether a
 * character lands inside typed text. CapitaliseLikeEtalon splits both texts into words and matches
 * the last typed words against the etalon to find the word being started.
 */
#include "engine/typing/typing_rules.h"

#include <cstdlib>
#include <limits>

namespace billora {
namespace {

// Words part at spaces, line ends, tabs and the paragraph mark "¶".
bool PartsWords(unsigned char c) { return c <= ' ' || c == 0xB6; }

// The words are views into `text`, so the strings passed in must outlive `words`.
void AppendWords(std::string_view text, std::vector<std::string_view>& words) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && PartsWords(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !PartsWords(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
}

// Index of the etalon word the next typed word stands for, or -1.
int NextEtalonWord(const std::vector<std::string_view>& typed,
                   const std::vector<std::string_view>& etalon) {
  const int count = static_cast<int>(etalon.size());
  if (count == 0) return -1;
  const int n = static_cast<int>(typed.size());
  if (n == 0) return 0;
  // The expected place wraps round the etalon: 7 typed words of a 5-word etalon expect place 2.
  const int expected = n % count;
  int best = -1;
  int best_score = -1;
  int best_distance = std::numeric_limits<int>::max();
  // i is 1-based: a match at etalon[i - 1] makes etalon[i] the next word.
  for (int i = 1; i <= count; ++i) {
    if (etalon[i - 1] != typed[n - 1]) continue;
    // A second matching word scores 1, so a two-word match wins wherever it stands; distance only
    // breaks ties. For etalon "A b c" and typed "x b", b matches at i = 2 with score 0, so "c"
    // comes next.
    const int score = n >= 2 && i >= 2 && etalon[i - 2] == typed[n - 2];
    const int distance = std::abs(i - expected);
    if (score > best_score ||
        (score == best_score && distance < best_distance)) {
      best = i;
      best_score = score;
      best_distance = distance;
    }
  }
  if (best < 0) return -1;
  // A match on the etalon's last word wraps to its first word.
  return best == count ? 0 : best;
}

}  // namespace

bool IsTypedCharacter(unsigned char c) { return c >= 32 && c != 127; }

unsigned char Capitalise(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0xE1:  // á
    case 0xE4:  // ä
    case 0xE9:  // é
    case 0xED:  // í
    case 0xF3:  // ó
    case 0xF5:  // ő
    case 0xF6:  // ö
    case 0xFA:  // ú
    case 0xFB:  // ű
    case 0xFC:  // ü
      // In CP1250 these capitals sit exactly 32 below their small letters.
      return static_cast<unsigned char>(c - 0x20);
    default:
      return c;
  }
}

unsigned char CapitaliseLikeEtalon(
    unsigned char c, std::string_view typed,
    const std::vector<std::string>& etalon_lines) {
  const unsigned char capital = Capitalise(c);
  // A character with no capital form skips the word search entirely.
  if (capital == c) return c;
  std::vector<std::string_view> typed_words;
  AppendWords(typed, typed_words);
  std::vector<std::string_view> etalon_words;
  for (const std::string& line : etalon_lines) AppendWords(line, etalon_words);
  const int next = NextEtalonWord(typed_words, etalon_words);
  if (next < 0) return c;
  // Only the first byte of the etalon word is compared; AppendWords never yields an empty word.
  return static_cast<unsigned char>(etalon_words[next][0]) == capital ? capital
                                                                      : c;
}

bool StartsSentence(const RecentChars& recent) {
  const char mark = recent[1];
  const char before = recent[2];
  // recent[0] is the space just typed, recent[1] the mark before it, and recent[2] the character
  // before the mark.
  return recent[0] == ' ' && (mark == '.' || mark == '!' || mark == '?') &&
         !(before >= '0' && before <= '9');
}

void PushRecentChar(RecentChars& recent, unsigned char c) {
  recent[2] = recent[1];
  recent[1] = recent[0];
  recent[0] = static_cast<char>(c);
}

bool InsertsIntoTypedText(int caret_line, int line_count,
                          int chars_after_caret) {
  return caret_line < line_count - 1 || chars_after_caret >= 2;
}

}  // namespace billora
