#pragma once
// Moving rich text between the engine's styled documents (what the RTF
// reader and writer speak) and Qt's text documents (what the editors show).

#include <string>
#include <string_view>

#include "engine/shell/styled_document.h"

class QTextDocument;
class QTextCursor;

namespace billora {

// Replaces the content of `target` with `document`.
void LoadStyledDocument(const StyledDocument& document, QTextDocument& target);

// Inserts `document` at the cursor, formatting kept (as a paste of the whole
// document would).
void InsertStyledDocument(const StyledDocument& document, QTextCursor& cursor);

// Replaces the content of `target` with the RTF file at `path` (a CP1250
// path text). False, and `target` unchanged, when the file cannot be read
// or is not RTF the reader takes.
bool LoadRtfFile(const std::string& path, QTextDocument& target);
// The same for RTF already read.
bool LoadRtfBytes(std::string_view bytes, QTextDocument& target);

// The document's text and formats; paragraph formats in twips.
StyledDocument ToStyledDocument(const QTextDocument& source);

}  // namespace billora
