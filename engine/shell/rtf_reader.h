#pragma once
// Reading RTF into a styled document: the program's own files (also after
// the work marker turned "{\rtf1" into "{\rtf2") and what word processors
// write, as far as text, paragraphs, the common character and paragraph
// formats and the page header go.
//
// Choices a reader has to make:
// - \line (a line break inside a paragraph) ends the paragraph, as the
//   program's text lines have no other break; \page and \sect do not.
// - \ansicpg1250 or no \ansicpg reads \'xx as CP1250; another code page, or a
//   font's \fcharset, is converted to CP1250. Characters CP1250 lacks become
//   '?'. Bytes of a symbol font (\fcharset2, "Symbol") are kept as they are.
// - Characters below 32 other than TAB are dropped.
// - An empty paragraph keeps the character format at its end as one empty
//   run; text after the last \par is a paragraph when it has any.
// - The first \header group (any of \header, \headerl, \headerr, \headerf)
//   with text gives the page-header lines, one per paragraph. Footers,
//   footnotes, fields' instructions, pictures, objects, style sheets, the
//   document information and every {\*...} group are skipped.
// - A file cut short gives what it holds; text after the closing brace of
//   the document is ignored.

#include <string>
#include <string_view>

#include "engine/base/expected.h"
#include "engine/shell/styled_document.h"

namespace billora {

// Groups may nest this deep; a deeper file is refused.
inline constexpr int kMaxRtfGroupDepth = 1000;

// A file that is no RTF document, or nests too deep, is kInvalid.
Expected<StyledDocument> ReadRtf(std::string_view bytes);

// The text of a document the program wrote, as PlainTextWithStars gives it:
// its Symbol-font marks read as "*". CP1250, paragraphs joined by CR LF.
Expected<std::string> ReadRtfText(std::string_view bytes);

}  // namespace billora
