#include "engine/measures/word_collation.h"

#include <array>
#include <cstddef>

namespace billora {
namespace {

// Lower-case CP1250 letters in alphabetical order.
constexpr unsigned char kAlphabet[] = {
    'a',  0xE1, 0xE2, 0xE3, 0xE4, 0xB9, 'b',  'c',  0xE6, 0xE7, 0xE8, 'd',
    0xEF, 0xF0, 'e',  0xE9, 0xEA, 0xEB, 0xEC, 'f',  'g',  'h',  'i',  0xED,
    0xEE, 'j',  'k',  'l',  0xE5, 0xBE, 0xB3, 'm',  'n',  0xF1, 0xF2, 'o',
    0xF3, 0xF4, 0xF6, 0xF5, 'p',  'q',  'r',  0xE0, 0xF8, 's',  0x9C, 0x9A,
    0xBA, 0xDF, 't',  0xFE, 0x9D, 'u',  0xFA, 0xF9, 0xFC, 0xFB, 'v',  'w',
    'x',  'y',  0xFD, 'z',  0x9F, 0x9E, 0xBF};

unsigned char ToLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x8A:
      return 0x9A;  // Š
    case 0x8C:
      return 0x9C;  // Ś
    case 0x8D:
      return 0x9D;  // Ť
    case 0x8E:
      return 0x9E;  // Ž
    case 0x8F:
      return 0x9F;  // Ź
    case 0xA3:
      return 0xB3;  // Ł
    case 0xA5:
      return 0xB9;  // Ą
    case 0xAA:
      return 0xBA;  // Ş
    case 0xAF:
      return 0xBF;  // Ż
    case 0xBC:
      return 0xBE;  // Ľ
    default:
      return c;
  }
}

// Rank of every byte after folding: signs in code order, then digits, then
// the alphabet.
std::array<int, 256> BuildRanks() {
  std::array<int, 256> rank{};
  std::array<bool, 256> letter{};
  for (unsigned char c : kAlphabet) letter[c] = true;
  int next = 0;
  for (int c = 0; c < 256; ++c) {
    if (!letter[c] && !(c >= '0' && c <= '9')) rank[c] = next++;
  }
  for (int c = '0'; c <= '9'; ++c) rank[c] = next++;
  for (unsigned char c : kAlphabet) rank[c] = next++;
  return rank;
}

int Rank(char c) {
  static const std::array<int, 256> kRanks = BuildRanks();
  return kRanks[ToLower(static_cast<unsigned char>(c))];
}

}  // namespace

bool CollatesBefore(std::string_view left, std::string_view right) {
  const std::size_t n = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int a = Rank(left[i]);
    const int b = Rank(right[i]);
    if (a != b) return a < b;
  }
  return left.size() < right.size();
}

}  // namespace billora
