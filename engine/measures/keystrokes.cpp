/*
 * Weighs each CP1250 byte using a 256-entry two-stroke table built at compile time. The plain and
 * evaluation weights differ only for control characters and the currency sign. The two counters
 * sum one weight or the other over a range or a line.
 */
#include "engine/measures/keystrokes.h"

#include <array>

namespace billora {
namespace {

// A byte listed in either group is two-stroke; every other entry stays false and weighs one
// keystroke.
constexpr std::array<bool, 256> BuildTwoStrokeTable() {
  std::array<bool, 256> table{};
  // Group A: Shift on the Hungarian layout.
  for (unsigned char c : std::string_view("!\"#()+/:;?")) table[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (int c : {167, 193, 196, 201, 203, 205, 211, 213, 214, 218, 219, 220}) {
    table[c] = true;
  }
  // Group B: AltGr.
  for (unsigned char c : std::string_view("%&'*<=>?@[\\]^{|}~"))
    table[c] = true;
  for (int c : {145, 146, 176, 247}) table[c] = true;
  return table;
}

constexpr std::array<bool, 256> kTwoStroke = BuildTwoStrokeTable();
constexpr unsigned char kEllipsis = 133;
constexpr unsigned char kCurrencySign = 164;

}  // namespace

bool IsTwoStroke(unsigned char c) { return kTwoStroke[c]; }

int KeystrokeWeight(unsigned char c) {
  // Control characters and the currency sign weigh nothing in plain counts, so a tab or CR adds no
  // keystroke.
  if (c < 32 || c == kCurrencySign) return 0;
  if (c == kEllipsis) return 3;
  return kTwoStroke[c] ? 2 : 1;
}

int EvaluationKeystrokeWeight(unsigned char c) {
  // A tab weighs 0 in plain counts but 1 here.
  if (c < 32 || c == kCurrencySign) return 1;
  return KeystrokeWeight(c);
}

int CountKeystrokes(std::string_view text, std::size_t first,
                    std::size_t last) {
  // Only last is clipped; a first at or past last gives 0.
  if (last > text.size()) last = text.size();
  int total = 0;
  for (std::size_t i = first; i < last; ++i) {
    total += KeystrokeWeight(static_cast<unsigned char>(text[i]));
  }
  return total;
}

int CountEvaluationKeystrokes(std::string_view line) {
  int total = 0;
  for (unsigned char c : line) total += EvaluationKeystrokeWeight(c);
  return total;
}

}  // namespace billora
