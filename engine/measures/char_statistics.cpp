/*
 * Builds the teacher's statistics report from a StatisticsInput. A single pass over the editor
 * text counts each byte code from 32 up, along with keystrokes and enters. Syllables come from the
 * display lines and words from the loaded lines. The counts feed one section per character group,
 * and each section appends its lines to a shared vector. Those lines are then joined, each one
 * preceded by CR LF.
 */
#include "engine/measures/char_statistics.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/measures/annotation_lines.h"
#include "engine/measures/keystrokes.h"
#include "engine/measures/syllables.h"
#include "engine/measures/word_collation.h"

namespace billora {
namespace {

constexpr unsigned char kParagraphMark = 0xB6;
constexpr unsigned char kEllipsis = 133;
// Caps on the word section: collection stops at kMaxWords words, new words beyond
// kMaxDistinctWords are dropped, and a longer word is cut to kMaxWordLength characters.
constexpr std::size_t kMaxWords = 10000;
constexpr std::size_t kMaxDistinctWords = 5000;
constexpr std::size_t kMaxWordLength = 60;
constexpr std::size_t kItemWidth = 10;
constexpr int kItemsPerLine = 5;

const std::string kRule(61, '=');
constexpr char kNoMatch[] = "      nincs tal\xE1lat";

constexpr unsigned char kSmallLetters[] = {
    'a', 0xE1, 'b',  'c',  'd', 'e',  0xE9, 'f',  'g', 'h',  'i', 0xED, 'j',
    'k', 'l',  'm',  'n',  'o', 0xF3, 0xF6, 0xF5, 'p', 'q',  'r', 's',  't',
    'u', 0xFA, 0xFC, 0xFB, 'v', 'w',  'x',  'y',  'z', 0xE4, 0xEB};
constexpr unsigned char kCapitals[] = {
    'A', 0xC1, 'B',  'C',  'D', 'E',  0xC9, 'F',  'G', 'H',  'I',  0xCD, 'J',
    'K', 'L',  'M',  'N',  'O', 0xD3, 0xD6, 0xD5, 'P', 'Q',  'R',  'S',  'T',
    'U', 0xDA, 0xDC, 0xDB, 'V', 'W',  'X',  'Y',  'Z', 0xC4, 0xCB, 0xDF};

// Inclusive code ranges.
using CodeRanges = std::vector<std::pair<int, int>>;
const CodeRanges kPunctuation = {{32, 47},   {58, 59},   {61, 61},
                                 {63, 63},   {92, 92},   {96, 96},
                                 {123, 137}, {139, 139}, {167, 167}};
const CodeRanges kOtherCharacters = {
    {60, 60},   {62, 62},   {64, 64},   {91, 91},   {93, 94},   {96, 96},
    {123, 126}, {138, 166}, {168, 192}, {194, 195}, {197, 200}, {202, 202},
    {204, 204}, {206, 210}, {212, 212}, {215, 217}, {221, 222}, {224, 224},
    {226, 227}, {230, 232}, {234, 234}, {236, 236}, {238, 242}, {244, 244},
    {247, 249}, {253, 255}};

using Counts = std::array<int, 256>;

std::string Char(int code) { return std::string(1, static_cast<char>(code)); }

std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Items side by side, each at least kItemWidth wide, five to a line.
void AppendItemLines(const std::vector<std::string>& items,
                     std::vector<std::string>& out) {
  // Seven items give two lines, items 0 to 4 and then items 5 to 6, and no items give no lines.
  for (std::size_t i = 0; i < items.size(); i += kItemsPerLine) {
    std::string line;
    for (std::size_t k = i; k < items.size() && k < i + kItemsPerLine; ++k) {
      line += PadRight(items[k], kItemWidth);
    }
    out.push_back(line);
  }
}

void AppendLetters(const unsigned char* letters, std::size_t size,
                   const Counts& counts, std::vector<std::string>& out) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < size; ++i) {
    const int code = letters[i];
    // Letters that never occur are left out, so they add no item.
    if (counts[code] == 0) continue;
    items.push_back(Char(code) + "(C=" + std::to_string(code) + ") > " +
                    std::to_string(counts[code]) + " ");
  }
  AppendItemLines(items, out);
}

void AppendDigits(const Counts& counts, std::vector<std::string>& out) {
  std::vector<std::string> items;
  // Unlike the letters, all ten digits are listed, including those with a zero count.
  for (int code = '0'; code <= '9'; ++code) {
    items.push_back(Char(code) + " > " + std::to_string(counts[code]));
  }
  AppendItemLines(items, out);
}

void AppendPunctuation(const Counts& counts, std::vector<std::string>& out) {
  bool any = false;
  for (const auto& [first, last] : kPunctuation) {
    for (int code = first; code <= last; ++code) {
      if (counts[code] == 0) continue;
      any = true;
      std::string line = "     " + Char(code) + "(C=" + std::to_string(code) +
                         ") > " + std::to_string(counts[code]) + " ";
      // The space, code 32, opens the first range and gets an extra labelled count after its own.
      if (code == ' ') {
        line += "sz\xF3k\xF6z > " + std::to_string(counts[code]);
      }
      out.push_back(line);
    }
  }
  // A group with no counted code still gets a line, so its heading never stands bare.
  if (!any) out.push_back(kNoMatch);
}

void AppendOthers(const Counts& counts, std::vector<std::string>& out) {
  bool any = false;
  for (const auto& [first, last] : kOtherCharacters) {
    for (int code = first; code <= last; ++code) {
      if (counts[code] == 0) continue;
      any = true;
      const std::string number = std::to_string(code);
      out.push_back("     " + Char(code) + "( Code=" + number + ") > " +
                    std::to_string(counts[code]) + " (" + number + ")");
    }
  }
  if (!any) out.push_back(kNoMatch);
}

// Only these characters end a word, so hyphens, quotes and other punctuation stay inside it.
bool IsWordSeparator(char c) {
  return c == ' ' || c == '.' || c == ',' || c == ';' || c == ':' || c == '?' ||
         c == '!';
}

// Blank lines are skipped, and case is kept: "Yes, yes." gives "Yes" and "yes", which count as two
// distinct words.
std::vector<std::string> CollectWords(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    if (IsBlankLine(line)) continue;
    std::string piece;
    // A trailing separator closes the line's last word.
    for (char c : line + " ") {
      if (!IsWordSeparator(c)) {
        piece += c;
        continue;
      }
      if (piece.empty()) continue;
      if (piece.size() > kMaxWordLength) piece.resize(kMaxWordLength);
      words.push_back(std::move(piece));
      piece.clear();
      // The check follows each push, so exactly kMaxWords words are returned once the cap is
      // reached, even in the middle of a line.
      if (words.size() >= kMaxWords) return words;
    }
  }
  return words;
}

void AppendWordStatistics(const std::vector<std::string>& lines,
                          std::vector<std::string>& out) {
  const std::vector<std::string> words = CollectWords(lines);
  std::vector<std::string> distinct;
  std::map<std::string, int> counts;
  for (const std::string& word : words) {
    auto [it, inserted] = counts.try_emplace(word, 0);
    if (inserted) {
      // Past the cap, a new word is removed from the map again and skipped, yet it still counts in
      // the total words.size() shown below.
      if (distinct.size() >= kMaxDistinctWords) {
        counts.erase(it);
        continue;
      }
      distinct.push_back(word);
    }
    ++it->second;
  }
  // Sorted by the word alone: its padding and count would otherwise take
  // part in the order.
  const WordCollator collator;
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& word : distinct) {
    keyed.emplace_back(collator.SortKey(word), word);
  }
  // stable_sort keeps words with equal collation keys in the order they first occurred.
  std::stable_sort(
      keyed.begin(), keyed.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> entries;
  for (const auto& [key, word] : keyed) {
    std::string padded = word;
    // A word under 12 characters is padded to 12 and one of 13 or 14 is padded to 15; a word of
    // 12, or of 15 or more, stays as it is.
    if (padded.size() < 12) {
      padded = PadRight(padded, 12);
    } else if (padded.size() == 13 || padded.size() == 14) {
      padded = PadRight(padded, 15);
    }
    entries.push_back(padded + "\t" + std::to_string(counts[word]));
  }

  // The total word count comes first, then the distinct count: 5 words of which 3 differ read as
  // 5/3.
  out.push_back("Szavak sz\xE1ma: " + std::to_string(words.size()) + "/" +
                std::to_string(distinct.size()));
  out.push_back("");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string position = std::to_string(i + 1);
    // Positions are right-aligned to three characters: 7 gets two leading spaces, and 1234 is left
    // at four.
    if (position.size() < 3) position.insert(0, 3 - position.size(), ' ');
    out.push_back(position + ". \t" + entries[i]);
  }
}

}  // namespace

// Only the first occurrence is removed, with the two characters before it: a mark at index 10
// erases from index 8 through its end, and a mark at index 0 or 1 erases from the start.
std::string RemoveForeignMark(std::string text) {
  const std::size_t at = text.find(kForeignMark);
  if (at == std::string::npos) return text;
  const std::size_t from = at >= 2 ? at - 2 : 0;
  text.erase(from, at + std::string_view(kForeignMark).size() - from);
  return text;
}

std::optional<int> StatisticsTextStart(const std::vector<std::string>& lines) {
  const std::optional<std::size_t> start = LineAfterHeader(lines);
  if (!start) return std::nullopt;
  return static_cast<int>(*start) + 1;
}

std::string CharacterStatisticsReport(const StatisticsInput& input) {
  int keystrokes = 0;
  int enters = 0;
  Counts counts{};
  for (char ch : input.text) {
    const auto c = static_cast<unsigned char>(ch);
    // Paragraph marks count only as enters and are kept out of the per-code table.
    if (c == kParagraphMark) {
      ++enters;
      continue;
    }
    // Control codes, CR and LF included, add neither a count nor a keystroke.
    if (c <= 31) continue;
    ++counts[c];
    if (c == kEllipsis) {
      // This code costs three keystrokes, while the others cost two or one according to
      // IsTwoStroke; enters are added only in the report's total.
      keystrokes += 3;
    } else {
      keystrokes += IsTwoStroke(c) ? 2 : 1;
    }
  }
  int syllables = 0;
  for (const std::string& line : input.display_lines) {
    syllables += CountSyllables(line);
  }

  std::vector<std::string> out = {kRule, "", " KARAKTER STATISZTIKA", kRule,
                                  ""};
  out.push_back("F\xE1jl:        " + input.file_name);
  out.push_back("Le\xFCt\xE9ssz\xE1m:  " + std::to_string(keystrokes) + " + " +
                std::to_string(enters) + " enter, \xF6sszesen " +
                std::to_string(keystrokes + enters));
  out.push_back("Sorok sz\xE1ma: " +
                std::to_string(input.display_lines.size()));
  out.push_back("Sz\xF3tagsz\xE1m:  " + std::to_string(syllables));
  out.push_back("");
  out.push_back("  Kisbet\xFBk:");
  AppendLetters(kSmallLetters, std::size(kSmallLetters), counts, out);
  out.push_back("");
  out.push_back("  Nagybet\xFBk:");
  AppendLetters(kCapitals, std::size(kCapitals), counts, out);
  out.push_back("");
  out.push_back("  Sz\xE1mok:");
  AppendDigits(counts, out);
  out.push_back("");
  out.push_back("  \xCDr\xE1sjelek:");
  AppendPunctuation(counts, out);
  out.push_back(
      "Egy\xE9"
      "b karakterek (CP1250 Windows k\xF3"
      "d):");
  AppendOthers(counts, out);
  out.push_back(kRule);
  out.push_back(" SZ\xD3STATISZTIKA");
  out.push_back("");
  // Words come from the lines as loaded, while the character counts come from the editor text.
  AppendWordStatistics(input.work_lines, out);

  std::string report;
  // Each line is preceded by CR LF, so the report starts with a line break and has none at its
  // end.
  for (const std::string& line : out) {
    report += "\r\n";
    report += line;
  }
  return report;
}

}  // namespace billora
