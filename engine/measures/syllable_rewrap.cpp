#include "engine/measures/syllable_rewrap.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/syllables.h"

namespace billora {
namespace {

constexpr std::size_t kMaxStream = 32000;

bool IsDigraph(char first, char second) {
  static constexpr std::string_view kDigraphs[] = {"sz", "cs", "zs", "ty",
                                                   "ny", "gy", "ly"};
  for (std::string_view d : kDigraphs) {
    if (d[0] == first && d[1] == second) return true;
  }
  return false;
}

bool Vowel(char c) { return IsSyllableVowel(static_cast<unsigned char>(c)); }

// The stream with a space before and spaces after it, so that looking back
// one character and ahead four never leaves it.
class PaddedStream {
 public:
  explicit PaddedStream(std::string_view stream) : text_(stream) {}
  std::size_t size() const { return text_.size(); }
  char at(std::size_t i) const { return i < text_.size() ? text_[i] : ' '; }
  char before(std::size_t i) const { return i == 0 ? ' ' : text_[i - 1]; }

 private:
  std::string_view text_;
};

// Closes `line` after the character at `i` at the next syllable boundary;
// returns where the next line starts.
std::size_t CloseLine(const PaddedStream& s, std::size_t i, std::string& line) {
  const char x = s.at(i + 1);
  const char y = s.at(i + 2);
  const char z = s.at(i + 3);
  const char w = s.at(i + 4);
  if (x == ' ') {
    line += ' ';
    return i + 2;
  }
  if (Vowel(x)) {
    line += '-';
    return i + 1;
  }
  if (y == ' ') {
    line += {x, ' '};
    return i + 3;
  }
  if (!Vowel(y) && z == ' ') {
    line += {x, y, ' '};
    return i + 4;
  }
  if (Vowel(y)) {
    line += '-';
    return i + 1;
  }
  if (Vowel(z) && IsDigraph(x, y)) {
    line += '-';
    return i + 1;
  }
  if (Vowel(z)) {
    line += {x, '-'};
    return i + 2;
  }
  // From here on z is a consonant (or a sign).
  if (IsDigraph(y, z)) {
    line += {x, '-'};
    return i + 2;
  }
  if (IsDigraph(z, w)) {
    line += {x, y, '-'};
    return i + 3;
  }
  if (w == ' ') {
    line += {x, y, z, ' '};
    return i + 5;
  }
  if (IsDigraph(x, y)) {
    line += {x, y, '-'};
    return i + 3;
  }
  if (z == '.' && w == ' ') {
    line += {x, y, z, ' '};
    return i + 5;
  }
  line += {x, y, '-'};
  return i + 3;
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
  const PaddedStream s(stream);
  std::vector<std::string> lines;
  std::string line;
  int count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s.at(i);
    line += c;
    if (Vowel(c)) {
      ++count;
    } else if ((c == 's' || c == 'S') && s.before(i) == ' ' &&
               s.at(i + 1) == ' ') {
      ++count;
    }
    if (count >= per_line) {
      i = CloseLine(s, i, line);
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
