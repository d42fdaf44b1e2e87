#pragma once
// The line of a work package that names the copy text the work was typed
// from and how it was typed, so that a server holding that text can
// evaluate the work itself: the text's language letter and number (as its
// address has them), the typing width, the writing time and whether the
// correction keys were allowed. CP1250, accent-free.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/display_lines.h"

namespace billora {

struct ServedText {
  char letter = 'f';  // "f", "a" or "n"; every competition text takes "f"
  int number = 0;     // the text number, 1..99
  int width = kTypingWidth;       // characters of a typing line
  std::int64_t writing_ms = 0;    // the measured writing time; 0: none
  bool correction_device = true;  // the correction keys were allowed
};

// The letter and the two-digit number: "f61", "a03".
std::string ServedTextKey(char letter, int number);

// "Etalon: f61; szelesseg: 65; ido: 600000 ms; javitas: igen".
std::string ServedTextLine(const ServedText& text);

// Whether `line` is meant as that line (it begins with "Etalon: ").
bool IsServedTextLine(std::string_view line);

// The line read back; nothing when it is not exactly of that form, its
// number is not 1..99, its width not 1..115 or its time negative.
std::optional<ServedText> ParseServedTextLine(std::string_view line);

}  // namespace billora
