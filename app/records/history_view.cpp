/*
 * Writes the documents of the history views through QTextCursor. RowAppender keeps one cursor at
 * the document's end and adds each summary row or copied fragment as a paragraph in the font it
 * was given. RemoveRanges cuts spans out of a built document, and ViewText gives its plain text.
 */
#include "app/records/history_view.h"

#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

#include "app/shell/qt_text.h"
#include "engine/shell/styled_document.h"

namespace billora {
namespace {

QColor Colour(RgbColor rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Sets every font property a row can differ in, italic and underline included, so no row takes
// them from the text before it; the style only picks the colour and the weight, black and normal
// unless a case changes them.
QTextCharFormat FormatOf(SummaryRowStyle style, const QString& family,
                         int points) {
  QTextCharFormat format;
  format.setFontFamilies({family});
  format.setFontPointSize(points);
  format.setFontItalic(false);
  format.setFontUnderline(false);
  RgbColor colour = kBlack;
  bool bold = false;
  switch (style) {
    case SummaryRowStyle::kPlain:
      break;
    case SummaryRowStyle::kBold:
      bold = true;
      break;
    case SummaryRowStyle::kRedBold:
      colour = kRed;
      bold = true;
      break;
    case SummaryRowStyle::kGreen:
      colour = kGreen;
      break;
    case SummaryRowStyle::kBlue:
      colour = kBlue;
      break;
    case SummaryRowStyle::kBlueBold:
      colour = kBlue;
      bold = true;
      break;
  }
  format.setForeground(Colour(colour));
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return format;
}

}  // namespace

RowAppender::RowAppender(QTextDocument& document, const QString& font_family,
                         int font_points)
    : cursor_(&document),
      font_family_(font_family),
      font_points_(font_points),
      fresh_(document.isEmpty()) {
  // Rows go after whatever the document already holds.
  cursor_.movePosition(QTextCursor::End);
}

void RowAppender::NextParagraph() {
  // On an empty document the first row fills its one empty paragraph instead of leaving a blank
  // line above it.
  if (fresh_) {
    fresh_ = false;
    return;
  }
  cursor_.insertBlock();
}

void RowAppender::Row(const SummaryRow& row) {
  NextParagraph();
  const QTextCharFormat format =
      FormatOf(row.style, font_family_, font_points_);
  cursor_.setCharFormat(format);
  cursor_.insertText(ToQString(row.text), format);
}

void RowAppender::Rows(const std::vector<SummaryRow>& rows) {
  for (const SummaryRow& row : rows) Row(row);
}

void RowAppender::Copy(const QTextDocument& source, TextRange range) {
  // An empty or reversed range adds nothing, not even a paragraph.
  if (range.end <= range.start) return;
  QTextCursor from(const_cast<QTextDocument*>(&source));
  from.setPosition(range.start);
  from.setPosition(range.end, QTextCursor::KeepAnchor);
  NextParagraph();
  cursor_.insertFragment(from.selection());
}

void RemoveRanges(QTextDocument& document,
                  const std::vector<TextRange>& ranges) {
  // Last range first, so the positions of the earlier ranges still point at the same text after
  // each cut.
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    QTextCursor cursor(&document);
    cursor.setPosition(it->start);
    // The end stops before the document's final paragraph mark, which cannot be selected: in "ab",
    // 3 characters, an end of 5 becomes 2.
    cursor.setPosition(std::min(it->end, document.characterCount() - 1),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

std::string ViewText(const QTextDocument& document) {
  return FromQString(document.toPlainText());
}

}  // namespace billora
