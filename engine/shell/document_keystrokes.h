#pragma once
// The keystroke count shown when a document is opened: the typed text after
// the header, with every line break the writer had to type.

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/display_lines.h"

namespace billora {

// An evaluation document carries this on one of its lines; its count is
// already in it.
inline constexpr char kEvaluationCountMark[] = "Le\xFCt\xE9ssz\xE1m:";

// Keystrokes of `text` (CR LF, as the editor gives it) from `header_end` on:
// a character of code 32 or more weighs 1, one of the two-stroke set 2, "…"
// 3; a CR after the first printable character adds 1; a text ending in CR
// or LF gives one back (the last Enter of a file is not typed).
int OpenedTextKeystrokes(std::string_view text, std::size_t header_end);

// The count for a document just opened, its header found in its display
// lines at the typing width: nullopt for an evaluation document, which is
// not counted.
std::optional<int> OpenedDocumentKeystrokes(std::string_view text,
                                            int width = kTypingWidth);

// Status panel 3 after an open: "Leütés: %3d ".
std::string OpenedKeystrokesStatus(int keystrokes);

}  // namespace billora
