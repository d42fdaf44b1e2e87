#pragma once
// Which typed words the live spelling check looks at: the word a space ends
// at the end of the text, and the words of a display line when the line is
// checked again. Texts are CP1250; offsets and columns are 0-based.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

struct FinishedWord {
  // The end of the text has two spaces in a row or a line break: marks on
  // the lines near the caret may no longer be right.
  bool recheck = false;
  // The word, [begin, end) in the text, without a punctuation mark at
  // either end; empty when there is none.
  std::size_t begin = 0;
  std::size_t end = 0;
  // The word ran over a line break: its part on the previous line, less one
  // trailing . , ? ! or space.
  bool has_previous_part = false;
  std::size_t previous_begin = 0;
  std::size_t previous_end = 0;
};

// The last word of `text`, the editor's text before the space (or line feed)
// that finishes it goes in. Only the last 31 characters are looked at; up to
// two trailing spaces are passed over.
FinishedWord FindFinishedWord(std::string_view text);

struct LineWord {
  int column = 0;         // first column of the word in the line
  int length = 0;         // columns the word covers
  int marked_length = 0;  // columns shown as unknown: up to two trailing
                          // punctuation marks left out
  std::string text;       // the word without control characters
};

// The words of one display line, split at spaces, once one leading and one
// trailing space are dropped; control characters do not count. An empty
// line, " " and "  " have none.
std::vector<LineWord> LineWords(std::string_view line);

}  // namespace billora
