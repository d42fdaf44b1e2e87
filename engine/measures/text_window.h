#pragma once
// 1-based windows on a line, as the comparison rules speak of them: a window
// reaching past the end is shorter, one starting past the end is empty.

#include <string_view>

namespace billora {

// s[from..to], clipped to the line.
inline std::string_view Window(std::string_view s, int from, int to) {
  if (from < 1) from = 1;
  const int n = static_cast<int>(s.size());
  if (to > n) to = n;
  if (from > to) return {};
  return s.substr(from - 1, to - from + 1);
}

// s[i], or 0 outside the line.
inline unsigned char At(std::string_view s, int i) {
  if (i < 1 || i > static_cast<int>(s.size())) return 0;
  return static_cast<unsigned char>(s[i - 1]);
}

inline bool WindowsEqual(std::string_view a, int a_from, int a_to,
                         std::string_view b, int b_from, int b_to) {
  return Window(a, a_from, a_to) == Window(b, b_from, b_to);
}

}  // namespace billora
