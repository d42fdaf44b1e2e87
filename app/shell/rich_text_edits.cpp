/*
 * Edits to QTextEdit widgets that keep the existing formats: a whole-document copy, replacing or
 * inserting text at an offset into the engine's CP1250 text, marking paragraph ends, and merging a
 * right indent or a font over all paragraphs. Offsets become Qt positions through EditorText.
 * Incoming text has CR LF turned into "\n", which the cursor inserts as paragraph breaks.
 */
#include "app/shell/rich_text_edits.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>
#include <string>

#include "app/shell/editor_text.h"
#include "app/shell/qt_text.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Points to the editor's pixels (96 per inch), as the new document sets its
// indent.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// "a\r\nb" becomes "a\nb", which insertText splits into two blocks. A lone CR or LF is left as it
// is.
QString Paragraphs(std::string_view cp1250_text) {
  return ToQString(std::string(cp1250_text))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

void CopyEditorContent(const QTextEdit* from, QTextEdit* to) {
  to->clear();
  QTextCursor cursor(to->document());
  // Inserting a document fragment carries the block and character formats over; copying plain text
  // would drop them.
  cursor.insertFragment(QTextDocumentFragment(from->document()));
}

void ReplaceTextFrom(QTextEdit* editor, std::size_t offset,
                     std::string_view cp1250_text) {
  EditorText text(editor);
  QTextCursor cursor(editor->document());
  cursor.setPosition(text.PositionOf(offset));
  // Selecting from the offset to the end lets insertText replace everything after the offset in
  // one step.
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.insertText(Paragraphs(cp1250_text));
}

void InsertTextAt(QTextEdit* editor, std::size_t offset,
                  std::string_view cp1250_text) {
  EditorText text(editor);
  QTextCursor cursor(editor->document());
  cursor.setPosition(text.PositionOf(offset));
  cursor.insertText(Paragraphs(cp1250_text));
}

void MarkParagraphEnds(QTextEdit* editor) {
  const QString pilcrow =
      ToQString(std::string(1, static_cast<char>(kPilcrow)));
  QTextCursor cursor(editor->document());
  cursor.beginEditBlock();
  for (QTextBlock block = editor->document()->begin();
       block.isValid() && block.next().isValid(); block = block.next()) {
    // Block position plus length minus one is the place just before the block's separator. Each
    // insertion lengthens the current block, but the next block's position is read afresh on every
    // pass, so later marks still land right.
    cursor.setPosition(block.position() + block.length() - 1);
    cursor.insertText(pilcrow);
  }
  cursor.endEditBlock();
}

void SetRightIndent(QTextEdit* editor, int points) {
  QTextCursor cursor(editor->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat paragraph;
  // Negative points are clamped to 0. 12 points give 16 px. Merging changes only the right margin
  // and keeps alignment and the other indents.
  paragraph.setRightMargin(std::max(0, points) * kPixelsPerPoint);
  cursor.mergeBlockFormat(paragraph);
}

void SetFontEverywhere(QTextEdit* editor, const QString& family, int points) {
  QTextCursor cursor(editor->document());
  cursor.select(QTextCursor::Document);
  QTextCharFormat font;
  font.setFontFamilies({family});
  font.setFontPointSize(points);
  // Merging replaces only family and size, so bold, italic and colour stay on each run.
  cursor.mergeCharFormat(font);
}

}  // namespace billora
