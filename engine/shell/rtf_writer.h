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

}  // namespace billora
