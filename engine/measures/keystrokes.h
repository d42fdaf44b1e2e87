#pragma once
// The keystroke rule: how many keystrokes one CP1250 character costs on the
// Hungarian keyboard. Every count the program shows or stores uses it.

#include <cstddef>
#include <string_view>

namespace billora {

// Characters typed with Shift or AltGr on the Hungarian layout.
bool IsTwoStroke(unsigned char c);

// Plain-text weight: 0 for control characters and the currency sign 164,
// 3 for the ellipsis 133, 2 for the two-stroke set, 1 otherwise.
int KeystrokeWeight(unsigned char c);

// Evaluation weight: as KeystrokeWeight, but every character weighs at
// least 1 (control characters and 164 included).
int EvaluationKeystrokeWeight(unsigned char c);

// Sum of the plain weights of text[first, last) (offsets clipped to text).
int CountKeystrokes(std::string_view text, std::size_t first, std::size_t last);
inline int CountKeystrokes(std::string_view text) {
  return CountKeystrokes(text, 0, text.size());
}

// Sum of the evaluation weights of a whole line.
int CountEvaluationKeystrokes(std::string_view line);

}  // namespace billora
