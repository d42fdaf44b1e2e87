/*
 * Small editing helpers that act on a QTextEdit through a QTextCursor: refilling the whole
 * document, formatting a stretch, and placing the caret. Positions are the editor's own and are
 * clamped to characterCount() - 1, which leaves out the document's final paragraph separator.
 */
#include "typing/editor_edits.h"

#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "shell/qt_text.h"

namespace billora {

void RefillEditor(QTextEdit* editor, std::string_view cp1250_text) {
  QString text = ToQString(cp1250_text);
  // Each CR LF becomes one LF, so a line break turns into a paragraph break rather than leaving a
  // stray CR.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor cursor(editor->document());
  // One edit block makes the clearing and the insertion a single undo step.
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  QTextCharFormat plain;
  plain.setForeground(QColor(Qt::black));
  plain.setFontItalic(false);
  // Set on the cursor as well, so the typing attributes are plain even when the inserted text is
  // empty.
  cursor.setCharFormat(plain);
  cursor.insertText(text, plain);
  cursor.endEditBlock();
  editor->setTextCursor(cursor);
}

void FormatStretch(QTextEdit* editor, int from, int to, const QColor& color, bool italic) {
  QTextCursor cursor(editor->document());
  // For "abc", characterCount() is 4 (the text plus the closing separator), so end is 3, the
  // position after 'c'.
  const int end = editor->document()->characterCount() - 1;
  from = std::clamp(from, 0, end);
  to = std::clamp(to, 0, end);
  if (from >= to) return;
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(color);
  format.setFontItalic(italic);
  cursor.mergeCharFormat(format);
}

void CaretToEnd(QTextEdit* editor) {
  QTextCursor cursor = editor->textCursor();
  // An empty caret already at the end is left untouched, which skips a needless setTextCursor.
  if (!cursor.hasSelection() && cursor.atEnd()) return;
  cursor.movePosition(QTextCursor::End);
  editor->setTextCursor(cursor);
}

void CaretToEndPlain(QTextEdit* editor) {
  CaretToEnd(editor);
  QTextCharFormat plain;
  plain.setForeground(QColor(Qt::black));
  plain.setFontItalic(false);
  // Merged into the current format, so only what is typed next is affected and existing text keeps
  // its colours.
  editor->mergeCurrentCharFormat(plain);
}

void CaretTo(QTextEdit* editor, int position) {
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(std::clamp(position, 0, editor->document()->characterCount() - 1));
  editor->setTextCursor(cursor);
}

}  // namespace billora
