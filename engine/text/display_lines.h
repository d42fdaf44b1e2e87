#pragma once
// Display lines: how the typing area breaks a text into the lines a student
// sees. The editor and the evaluation use this one rule, so that a line the
// student typed is the line the evaluation compares.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

// Characters on one display line of the typing area. The start-up
// calibration narrows the editor until the 73-character probe line
// "1 1 … 1" wraps with at least six characters on its second line (a work
// area over 1024 pixels), so the first line holds 66 characters; the final
// +9 point adjustment takes one more character of Courier New at the
// editor's 11 points (advance 0.6 em = 6.6 pt). 66 − 1 = 65. This is the
// width at the default page margins; records/typing_width.h gives it for
// others.
inline constexpr int kTypingWidth = 65;

struct DisplayLine {
  std::string text;
  bool ends_paragraph = false;  // a CR LF follows this line in the text
};

// Breaks one paragraph (no CR/LF inside) into display lines of at most
// `width` characters, not counting spaces that hang at a break: a line
// breaks after the last space that fits, keeping that space (and any spaces
// right after it) at its end; a word longer than a line is broken at the
// width. An empty paragraph gives one empty line. width < 1 counts as 1.
std::vector<std::string> WrapParagraph(std::string_view paragraph, int width);

// Display lines of a CR LF text.
std::vector<DisplayLine> WrapText(std::string_view text, int width);

// Just the texts of WrapText.
std::vector<std::string> DisplayLineTexts(std::string_view text, int width);

}  // namespace billora
