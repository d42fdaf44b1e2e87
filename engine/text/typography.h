#pragma once
// Typographic characters that a word processor puts in place of what the
// keyboard types: the evaluation treats them as their typed forms.

#include <string>

namespace billora {

// En and em dash (150, 151) → "-"; low and high double quotes (132, 147,
// 148) → '"'; right single quote (146) → "'". Other bytes unchanged.
inline unsigned char PlainTypedChar(unsigned char c) {
  switch (c) {
    case 150:
    case 151:
      return '-';
    case 132:
    case 147:
    case 148:
      return '"';
    case 146:
      return '\'';
    default:
      return c;
  }
}

inline void NormalizeTypography(std::string& line) {
  for (char& ch : line) {
    ch = static_cast<char>(PlainTypedChar(static_cast<unsigned char>(ch)));
  }
}

}  // namespace billora
