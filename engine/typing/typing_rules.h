#pragma once
// What one accepted character does to the work in progress beyond its
// keystroke weight: when it is turned into a capital, how the last typed
// characters are remembered, and when it goes into text already typed.

#include <array>
#include <cstddef>

namespace billora {

// The last three printable characters typed: [0] the previous one, [1] the
// one before it, [2] the one before that.
using RecentChars = std::array<char, 3>;

// Texts from this length on are neither checked nor snapshotted outside
// teacher mode: the comparison buffers of the typing rules hold 32000 bytes.
inline constexpr std::size_t kCheckedTextLimit = 32000;

// A character that is typed into the work: not a control character. Below
// 32 are Enter, Tab, Backspace and the like; 127 is what X11 sends with the
// Delete key.
bool IsTypedCharacter(unsigned char c);

// a–z and the ten small accented letters of the Hungarian keyboard
// (á ä é í ó ő ö ú ű ü, CP1250) become capitals; anything else is returned
// unchanged.
unsigned char Capitalise(unsigned char c);

// A new sentence starts after ". ", "! " or "? " – but not after a digit
// and a full stop, which is a numbered point ("1. ").
bool StartsSentence(const RecentChars& recent);

// `c` becomes the previous character; the others move one place back.
void PushRecentChar(RecentChars& recent, unsigned char c);

// A character typed with the caret on display line `caret_line` (0-based)
// of `line_count` lines, with `chars_after_caret` characters of that line
// after the caret, goes into text already typed: the caret is on an earlier
// line, or two or more characters before the end of the last one.
bool InsertsIntoTypedText(int caret_line, int line_count,
                          int chars_after_caret);

}  // namespace billora
