#pragma once
// The few changes the typing rules make to the editor themselves: putting a
// snapshot back, colouring a stretch, and returning the caret to the end
// with plain black typing attributes.

#include <QColor>
#include <string_view>

class QTextEdit;

namespace billora {

// Replaces the whole content with `cp1250_text` (CR LF line ends) in plain
// black, leaving the caret at the end.
void RefillEditor(QTextEdit* editor, std::string_view cp1250_text);

// Colours editor positions [from, to) and sets or clears italic there,
// without moving the caret.
void FormatStretch(QTextEdit* editor, int from, int to, const QColor& color, bool italic);

// The caret to the end of the text.
void CaretToEnd(QTextEdit* editor);

// The caret to the end of the text; what is typed next is black and not
// italic.
void CaretToEndPlain(QTextEdit* editor);

// The caret to an editor position.
void CaretTo(QTextEdit* editor, int position);

}  // namespace billora
