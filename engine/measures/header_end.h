#pragma once
// Where the typed text of a work document begins: the header block that the
// evaluation writes above a work (title line or header lines, then blank
// lines) is left out of every keystroke count.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

// Lines after which the scan for the header gives up.
inline constexpr int kHeaderScanLines = 12;
// Line breaks after which the search for the header's last line gives up.
inline constexpr int kHeaderMaxBreaks = 20;

// Offset in `text` (the whole CR LF text) where the typed text begins, 0
// when there is no header. `display_lines` are the lines the editor shows
// for that text: a paragraph that wraps gives several of them.
//
// A blank line (empty, " " or "¶") among the first lines, with text below
// it, marks the header: the header ends at the second of two adjacent blank
// lines after line 1, at the first blank line from line 5 on, or else at the
// last blank line found within the first eleven lines. The offset then
// points just past the CR of that line (onto its LF, which weighs nothing),
// or just past a "*" that opens the next line; a "*" met earlier ends the
// header there.
std::size_t FindHeaderEnd(const std::vector<std::string>& display_lines,
                          std::string_view text);

// As above, with the display lines of `text` at the typing width `width`.
std::size_t FindHeaderEnd(std::string_view text, int width);

}  // namespace billora
