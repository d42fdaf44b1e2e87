#pragma once
// Saving a styled document as RTF, the form of the program's work files, the
// evaluation document and the daily file.

#include <string>

#include "engine/shell/styled_document.h"

namespace billora {

// The document as RTF in code page 1250: font 0 is the program font and
// font 1 the Symbol font (its bytes written as they are), then every other
// font the runs use; a colour table of the runs' colours; a page header
// group when the document has page-header lines with text. The same document
// always gives the same bytes, and ReadRtf gives the document back when its
// runs are in the reader's form (no empty run but the one of an empty
// paragraph, neighbouring runs in different formats). Bytes below 32 other
// than TAB cannot stand in RTF text and are left out.
std::string WriteRtf(const StyledDocument& document);

// A PNG picture for the end of a printed document, with the size it is to
// have on paper.
struct RtfPicture {
  std::string png;  // the file's bytes
  int width_px = 0;
  int height_px = 0;
  int width_twips = 0;
  int height_twips = 0;
};

// `rtf` (a whole file as WriteRtf gives it) with the picture in a paragraph
// of its own after the last one. The bytes go in as hexadecimal digits, 64
// to a line, as word processors write them. A text without a closing brace
// is no RTF file and comes back as it was.
std::string WithPictureAtEnd(std::string rtf, const RtfPicture& picture);

}  // namespace billora
