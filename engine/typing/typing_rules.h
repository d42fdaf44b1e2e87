#pragma once
// What one accepted character does to the work in progress beyond its
// keystroke weight: when it is turned into a capital, how the last typed
// characters are remembered, and when it goes into text already typed.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The capitalisation aid with an etalon chosen: `c`, typed at the start of
// a word, becomes a capital only where the etalon has that capital, so the
// aid never makes a word differ from the etalon. `typed` is the text typed
// so far (CP1250), `etalon_lines` the etalon's lines to copy. The place is
// found by words: with nothing typed it is the etalon's first word;
// otherwise the etalon word after the one the student typed last (after
// the last two, where they match), taking of several such places the one
// nearest the count of typed words, so that a word left out or added before
// does not move it; after the etalon's last word the etalon starts again.
// Where the place cannot be found the letter stays as typed.
unsigned char CapitaliseLikeEtalon(
    unsigned char c, std::string_view typed,
    const std::vector<std::string>& etalon_lines);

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
