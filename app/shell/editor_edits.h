#pragma once
// The few changes the typing rules make to the editor themselves: putting a
// snapshot back, colouring a stretch, and returning the caret to the end
// with plain black typing attributes.

#include <QColor>
#include <string_view>
#include <vector>

class QTextEdit;

namespace billora {

// Replaces the whole content with `cp1250_text` (CR LF line ends) in plain
// black, leaving the caret at the end.
void RefillEditor(QTextEdit* editor, std::string_view cp1250_text);

// Editor positions [from, to) in a colour, italic or not.
struct Stretch {
  int from = 0;
  int to = 0;
  QColor color;
  bool italic = false;
};

// Formats the stretches in one edit, without moving the caret. A stretch
// that already looks so is left alone: every change of a long paragraph's
// format costs the editor a new layout of it.
void FormatStretches(QTextEdit* editor, const std::vector<Stretch>& stretches);
void FormatStretch(QTextEdit* editor, int from, int to, const QColor& color,
                   bool italic);

// The caret to the end of the text.
void CaretToEnd(QTextEdit* editor);

// The caret to the end of the text; what is typed next is black and not
// italic.
void CaretToEndPlain(QTextEdit* editor);

// The caret to an editor position.
void CaretTo(QTextEdit* editor, int position);

}  // namespace billora
