/*
 * Applies the typing rules' own edits to a QTextEdit. RefillEditor replaces the whole content,
 * FormatStretches recolours ranges in a single edit block using a private cursor, and the caret
 * helpers move the editor's cursor only when it is not already where it should be.
 */
#include "app/shell/editor_edits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "app/shell/qt_text.h"

namespace billora {

void RefillEditor(QTextEdit* editor, std::string_view cp1250_text) {
  QString text = ToQString(cp1250_text);
  // Each LF that insertText receives becomes a new paragraph.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor cursor(editor->document());
  // One edit block makes the removal and the insert a single undo step.
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  QTextCharFormat plain;
  plain.setForeground(QColor(Qt::black));
  plain.setFontItalic(false);
  // Setting the format on the emptied document makes the inserted text start black and not italic,
  // whatever the removed text looked like.
  cursor.setCharFormat(plain);
  cursor.insertText(text, plain);
  cursor.endEditBlock();
  editor->setTextCursor(cursor);
}

namespace {

// Compares only italic and foreground colour; other properties of the format are ignored.
bool LooksSo(const QTextCharFormat& format, const Stretch& stretch) {
  // Text never coloured is shown black.
  const QColor color = format.hasProperty(QTextFormat::ForegroundBrush)
                           ? format.foreground().color()
                           : QColor(Qt::black);
  return format.fontItalic() == stretch.italic && color == stretch.color;
}

// Whether every character of the stretch already has its look.
bool HasLook(QTextDocument* document, const Stretch& stretch) {
  // Walks the blocks from the one holding from until a block starts at or after to. Fragments
  // entirely outside [from, to) are skipped, and any overlapping fragment with another look ends
  // the walk with false.
  for (QTextBlock block = document->findBlock(stretch.from);
       block.isValid() && block.position() < stretch.to; block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = fragment.position();
      const int end = start + fragment.length();
      if (end <= stretch.from || start >= stretch.to) continue;
      if (!LooksSo(fragment.charFormat(), stretch)) return false;
    }
  }
  return true;
}

}  // namespace

void FormatStretches(QTextEdit* editor, const std::vector<Stretch>& stretches) {
  QTextDocument* document = editor->document();
  // characterCount counts the document's final paragraph separator, so end is the last valid
  // position. With 100 characters of text, end is 100, and a stretch {90, 500} is clamped to {90,
  // 100}.
  const int end = document->characterCount() - 1;
  QTextCursor cursor(document);
  bool editing = false;
  for (Stretch stretch : stretches) {
    stretch.from = std::clamp(stretch.from, 0, end);
    stretch.to = std::clamp(stretch.to, 0, end);
    // Empty or reversed stretches, and ones that already look right, are skipped.
    if (stretch.from >= stretch.to || HasLook(document, stretch)) continue;
    // The edit block is opened lazily, so when every stretch already looks right the document is
    // not touched at all.
    if (!editing) {
      cursor.beginEditBlock();
      editing = true;
    }
    // The private cursor, not the editor's textCursor, does the formatting, so the caret and
    // selection stay put.
    cursor.setPosition(stretch.from);
    cursor.setPosition(stretch.to, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(stretch.color);
    format.setFontItalic(stretch.italic);
    cursor.mergeCharFormat(format);
  }
  if (editing) cursor.endEditBlock();
}

void FormatStretch(QTextEdit* editor, int from, int to, const QColor& color,
                   bool italic) {
  FormatStretches(editor, {Stretch{from, to, color, italic}});
}

void CaretToEnd(QTextEdit* editor) {
  QTextCursor cursor = editor->textCursor();
  // Nothing is set when the caret is already at the end with no selection; otherwise the move also
  // drops any selection.
  if (!cursor.hasSelection() && cursor.atEnd()) return;
  cursor.movePosition(QTextCursor::End);
  editor->setTextCursor(cursor);
}

void CaretToEndPlain(QTextEdit* editor) {
  CaretToEnd(editor);
  QTextCharFormat plain;
  plain.setForeground(QColor(Qt::black));
  plain.setFontItalic(false);
  // mergeCurrentCharFormat sets the format of what is typed next at the caret.
  editor->mergeCurrentCharFormat(plain);
}

void CaretTo(QTextEdit* editor, int position) {
  QTextCursor cursor = editor->textCursor();
  // Clamped to the range from 0 to the last valid position, then set only if the caret is
  // elsewhere or has a selection.
  position = std::clamp(position, 0, editor->document()->characterCount() - 1);
  if (!cursor.hasSelection() && cursor.position() == position) return;
  cursor.setPosition(position);
  editor->setTextCursor(cursor);
}

}  // namespace billora
