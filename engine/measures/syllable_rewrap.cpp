#include "engine/measures/syllable_rewrap.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/hungarian_syllables.h"
#include "engine/measures/syllables.h"

namespace billora {
namespace {

constexpr std::size_t kMaxStream = 32000;

bool Vowel(char c) { return IsSyllableVowel(static_cast<unsigned char>(c)); }

bool Letter(char c) { return IsWordLetter(static_cast<unsigned char>(c)); }

bool StartsSyllable(std::string_view s, std::size_t i) {
  if (Vowel(s[i])) return true;
  // A lone "s" between spaces stands for "és".
  return (s[i] == 's' || s[i] == 'S') && (i == 0 || s[i - 1] == ' ') &&
         (i + 1 == s.size() || s[i + 1] == ' ');
}

// One past the last character that starts a syllable, 0 when none does.
std::size_t SyllablesEnd(std::string_view s) {
  for (std::size_t i = s.size(); i > 0; --i) {
    if (StartsSyllable(s, i - 1)) return i;
  }
  return 0;
}

// Closes `line`, which ends with `s[i]`, after the syllable of that
// character; returns where the next line starts. Inside a word the line
// ends in a hyphen at the syllable boundary; after a word's last syllable it
// takes the rest of the word and what follows up to and including the next
// space, or up to the next word.
std::size_t CloseLine(std::string_view s, std::size_t i, std::string& line) {
  std::size_t word_start = i;
  while (word_start > 0 && Letter(s[word_start - 1])) --word_start;
  std::size_t word_end = i;
  while (word_end < s.size() && Letter(s[word_end])) ++word_end;
  if (Letter(s[i])) {
    const std::string_view word = s.substr(word_start, word_end - word_start);
    if (const auto cut = CutAfterSyllable(word, i - word_start)) {
      line.append(s, i + 1, word_start + cut->keep - i - 1);
      line += cut->written;
      line += '-';
      return word_start + cut->resume;
    }
  }
  std::size_t at = std::max(word_end, i + 1);
  line.append(s, i + 1, at - i - 1);
  while (at < s.size() && !Letter(s[at])) {
    line += s[at++];
    if (line.back() == ' ') break;
  }
  return at;
}

}  // namespace

std::string SyllableStream(const std::vector<std::string>& lines) {
  std::string stream;
  for (const std::string& line : lines) {
    if (line.empty()) {
      if (stream.empty() || stream.back() != ' ') stream += ' ';
    } else if (line.back() == '-') {
      stream.append(line, 0, line.size() - 1);
    } else {
      stream += line;
      stream += ' ';
      if (line.back() == ' ') stream.pop_back();
    }
    if (stream.size() >= kMaxStream) {
      stream.resize(kMaxStream);
      break;
    }
  }
  return stream;
}

std::vector<std::string> RewrapBySyllables(std::string_view stream,
                                           int per_line) {
  std::vector<std::string> lines;
  std::string line;
  int count = 0;
  const std::size_t syllables_end = SyllablesEnd(stream);
  std::size_t i = 0;
  while (i < stream.size()) {
    line += stream[i];
    if (StartsSyllable(stream, i)) ++count;
    // A tail without a syllable (a "ggy", a figure) stays with the last line
    // rather than making a line that counts nothing.
    if (count >= per_line && i + 1 < syllables_end) {
      i = CloseLine(stream, i, line);
      lines.push_back(std::move(line));
      line.clear();
      count = 0;
    } else {
      ++i;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  if (!lines.empty()) {
    std::string& last = lines.back();
    while (!last.empty() && last.back() == ' ') last.pop_back();
  }
  return lines;
}

}  // namespace billora
