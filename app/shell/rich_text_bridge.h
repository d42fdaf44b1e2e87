#pragma once
// Moving rich text between the engine's styled documents (what the RTF
// reader and writer speak) and Qt's text documents (what the editors show).

#include "shell/styled_document.h"

class QTextDocument;
class QTextCursor;

namespace billora {

// Replaces the content of `target` with `document`.
void LoadStyledDocument(const StyledDocument& document, QTextDocument& target);

// Inserts `document` at the cursor, formatting kept (as a paste of the whole
// document would).
void InsertStyledDocument(const StyledDocument& document, QTextCursor& cursor);

// The document's text and formats; paragraph formats in twips.
StyledDocument ToStyledDocument(const QTextDocument& source);

}  // namespace billora
