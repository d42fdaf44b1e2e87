#include "app/shell/typing_document_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/display_lines.h"

namespace billora {
namespace {

// Far enough to stand for "the rest of the document" in a repaint request.
constexpr qreal kFar = 1e9;

// Wider than any line: the last line of a paragraph takes all that is left.
constexpr qreal kWide = 1e7;
// Narrower than any space: a line of this width holds no space.
constexpr qreal kNarrow = 0.5;

bool IsBlank(QStringView piece) {
  return std::all_of(piece.begin(), piece.end(), [](QChar ch) {
    return ch == QLatin1Char(' ') || ch == QChar::Nbsp;
  });
}

// The characters of one piece of a paragraph as the engine's wrap rule sees
// them: only a space (a no-break space is one in the engine's text) matters,
// so every other character is any letter.
std::string WrapMask(QStringView piece) {
  std::string mask(static_cast<std::size_t>(piece.size()), 'x');
  for (qsizetype i = 0; i < piece.size(); ++i) {
    const QChar ch = piece[i];
    if (ch == QLatin1Char(' ') || ch == QChar::Nbsp)
      mask[static_cast<std::size_t>(i)] = ' ';
  }
  return mask;
}

// Lengths of the display lines of a paragraph's text. A line separator
// (Shift+Enter) ends a line as a paragraph end does in the engine's text; it
// stays at the end of the line it closes.
std::vector<int> LineLengths(const QString& text, int width) {
  std::vector<int> lengths;
  qsizetype start = 0;
  while (true) {
    const qsizetype separator = text.indexOf(QChar::LineSeparator, start);
    const qsizetype end = separator < 0 ? text.size() : separator;
    const QStringView piece = QStringView(text).mid(start, end - start);
    if (width > 0) {
      for (const std::string& line : WrapParagraph(WrapMask(piece), width)) {
        lengths.push_back(static_cast<int>(line.size()));
      }
    } else {
      lengths.push_back(static_cast<int>(piece.size()));
    }
    if (separator < 0) break;
    lengths.back() += 1;
    start = separator + 1;
  }
  return lengths;
}

// The mark a list item shows before its text: the number of a numbered
// list, a bullet otherwise.
QString ListMarker(const QTextBlock& block) {
  const QTextList* list = block.textList();
  switch (list->format().style()) {
    case QTextListFormat::ListDisc:
      return QString(QChar(0x2022));
    case QTextListFormat::ListCircle:
      return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare:
      return QString(QChar(0x25AA));
    default:
      return list->itemText(block);
  }
}

// Lays `line` out with `columns` characters. Qt counts glyphs, not
// characters, and stops at some signs short of the count, so a line that
// comes out shorter or longer than the engine's is asked again for the
// difference. Returns the count asked for last.
int FillLine(QTextLine& line, int columns, bool exact) {
  int asked = columns;
  line.setNumColumns(asked);
  for (int retry = 0; exact && retry < 4 && line.textLength() != columns;
       ++retry) {
    const int next = asked + columns - line.textLength();
    if (next < 0) break;
    asked = next;
    line.setNumColumns(asked);
  }
  return asked;
}

// The text the block's layout holds: an input method's uncommitted text
// stands in it at the caret.
QString LayoutText(const QTextBlock& block) {
  QString text = block.text();
  const QTextLayout* layout = block.layout();
  const QString preedit = layout->preeditAreaText();
  if (!preedit.isEmpty()) {
    text.insert(
        std::clamp<qsizetype>(layout->preeditAreaPosition(), 0, text.size()),
        preedit);
  }
  return text;
}

}  // namespace

TypingDocumentLayout::TypingDocumentLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document) {}

void TypingDocumentLayout::SetWidth(int width) {
  width_ = std::max(width, 0);
  RelayoutAll();
}

void TypingDocumentLayout::RelayoutAll() {
  content_width_ = 0;
  documentChanged(0, 0, document()->characterCount());
}

qreal TypingDocumentLayout::LayoutBlock(const QTextBlock& block, qreal top) {
  QTextLayout* layout = block.layout();
  if (!block.isVisible()) {
    layout->clearLayout();
    layout->setPosition(QPointF(0, top));
    return top;
  }
  const QTextDocument* doc = document();
  const QTextBlockFormat format = block.blockFormat();
  const qreal margin = doc->documentMargin();
  const QTextList* list = block.textList();
  const int indent_steps =
      format.indent() + (list != nullptr ? list->format().indent() : 0);
  const qreal left =
      margin + format.leftMargin() + indent_steps * doc->indentWidth();
  const qreal available = std::max<qreal>(
      0, doc->pageSize().width() - left - margin - format.rightMargin());

  QTextOption option = doc->defaultTextOption();
  // Every character may end a line: the line lengths below decide alone.
  option.setWrapMode(QTextOption::WrapAnywhere);
  option.setTextDirection(block.textDirection());
  option.setAlignment(
      QStyle::visualAlignment(block.textDirection(), format.alignment()));
  layout->setTextOption(option);
  const bool aligned =
      (option.alignment() &
       (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) != 0;

  const QString text = LayoutText(block);
  const std::vector<int> lengths = LineLengths(text, width_);
  layout->beginLayout();
  qreal y = 0;
  int placed = 0;
  for (std::size_t i = 0;; ++i) {
    // A line the engine did not foresee (none, barring a text the layout
    // holds differently) still gets laid out, at the width.
    const bool foreseen = i < lengths.size();
    if (!foreseen && placed >= text.size()) break;
    const int columns = foreseen ? lengths[i] : std::max(width_, 1);
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    if (foreseen && columns > 0 && placed + columns < text.size() &&
        IsBlank(QStringView(text).mid(placed, columns))) {
      // Qt lets spaces at a line's start run on into the next word unless
      // they are wider than the line: a line of spaces alone (before a word
      // longer than a line) ends where the engine's does this way.
      line.setNumColumns(columns, kNarrow);
      // A no-break space is a letter to Qt: such a run is counted out.
      if (line.textLength() != columns) FillLine(line, columns, true);
    } else if (foreseen && placed + columns >= text.size()) {
      // The rest of the paragraph: no count needed, nothing to break.
      line.setLineWidth(kWide);
      if (aligned && line.naturalTextWidth() < available)
        line.setLineWidth(available);
    } else {
      const int asked = FillLine(line, columns, foreseen);
      if (aligned && line.naturalTextWidth() < available)
        line.setNumColumns(asked, available);
    }
    const qreal indent = i == 0 ? format.textIndent() : 0;
    line.setPosition(QPointF(indent, y));
    y += line.height();
    const int reached = line.textStart() + line.textLength();
    if (!foreseen && reached <= placed) break;
    placed = reached;
    content_width_ = std::max(content_width_,
                              left + indent + line.naturalTextWidth() + margin);
  }
  layout->endLayout();
  layout->setPosition(QPointF(left, top + format.topMargin()));
  return top + format.topMargin() + y + format.bottomMargin();
}

qreal TypingDocumentLayout::BlockBottom(const QTextBlock& block) const {
  const QTextLayout* layout = block.layout();
  qreal height = 0;
  for (int i = 0; i < layout->lineCount(); ++i)
    height += layout->lineAt(i).height();
  return layout->position().y() + height + block.blockFormat().bottomMargin();
}

void TypingDocumentLayout::documentChanged(int from, int /*removed*/,
                                           int added) {
  QTextDocument* doc = document();
  const int last_position = std::max(doc->characterCount() - 1, 0);
  QTextBlock block = doc->findBlock(std::clamp(from, 0, last_position));
  const QTextBlock last =
      doc->findBlock(std::clamp(from + added, 0, last_position));
  if (!block.isValid()) return;
  const QTextBlock previous = block.previous();
  qreal top =
      previous.isValid() ? BlockBottom(previous) : doc->documentMargin();
  const qreal changed_top = top;
  const int last_number =
      last.isValid() ? last.blockNumber() : block.blockNumber();
  for (; block.isValid() && block.blockNumber() <= last_number;
       block = block.next()) {
    top = LayoutBlock(block, top);
  }
  // The paragraphs below move along as they are.
  if (block.isValid()) {
    const qreal shift =
        top + block.blockFormat().topMargin() - block.layout()->position().y();
    for (; block.isValid(); block = block.next()) {
      QTextLayout* layout = block.layout();
      if (shift != 0)
        layout->setPosition(layout->position() + QPointF(0, shift));
      top = BlockBottom(block);
    }
  }
  const QSizeF old_size = documentSize();
  height_ = top + doc->documentMargin();
  if (documentSize() != old_size) emit documentSizeChanged(documentSize());
  emit update(QRectF(0, changed_top, kFar, kFar));
}

QSizeF TypingDocumentLayout::documentSize() const {
  return QSizeF(std::max(document()->pageSize().width(), content_width_),
                height_);
}

QRectF TypingDocumentLayout::frameBoundingRect(QTextFrame* /*frame*/) const {
  return QRectF(QPointF(0, 0), documentSize());
}

QRectF TypingDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid()) return QRectF();
  const QTextLayout* layout = block.layout();
  const QPointF position = layout->position();
  qreal width = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    width = std::max(width, layout->lineAt(i).naturalTextWidth());
  }
  return QRectF(position, QSizeF(width, BlockBottom(block) - position.y()));
}

int TypingDocumentLayout::hitTest(const QPointF& point,
                                  Qt::HitTestAccuracy accuracy) const {
  const QTextDocument* doc = document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (!block.isVisible() || layout->lineCount() == 0) continue;
    const bool last_block = !block.next().isValid();
    if (point.y() >= BlockBottom(block) && !last_block) continue;
    const QPointF local = point - layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const bool last_line = i + 1 == layout->lineCount();
      if (local.y() >= line.y() + line.height() && !last_line) continue;
      if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(local))
        return -1;
      return block.position() + line.xToCursor(local.x());
    }
  }
  return accuracy == Qt::ExactHit ? -1 : std::max(doc->characterCount() - 1, 0);
}

void TypingDocumentLayout::draw(QPainter* painter,
                                const PaintContext& context) {
  const QTextDocument* doc = document();
  const QRectF clip =
      context.clip.isValid() ? context.clip : QRectF(0, 0, kFar, kFar);
  painter->save();
  painter->setPen(context.palette.color(QPalette::Text));
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    if (!block.isVisible() || layout->lineCount() == 0) continue;
    const QRectF bounds = blockBoundingRect(block);
    if (bounds.bottom() < clip.top()) continue;
    if (bounds.top() > clip.bottom()) break;
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
      painter->fillRect(
          QRectF(0, bounds.top(), documentSize().width(), bounds.height()),
          background);
    }
    const int start = block.position();
    const int end = start + block.length();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& selection : context.selections) {
      const int from = std::max(selection.cursor.selectionStart(), start);
      const int to = std::min(selection.cursor.selectionEnd(), end);
      if (from >= to &&
          !selection.format.boolProperty(QTextFormat::FullWidthSelection))
        continue;
      QTextLayout::FormatRange range;
      range.start = from - start;
      range.length = to - from;
      range.format = selection.format;
      if (selection.format.boolProperty(QTextFormat::FullWidthSelection)) {
        // A line-wide highlight (the current-line look) covers its line.
        const int caret = selection.cursor.position();
        if (caret < start || caret >= end) continue;
        const QTextLine line = layout->lineForTextPosition(caret - start);
        range.start = line.textStart();
        range.length = line.textLength();
      }
      selections.append(range);
    }
    if (block.textList() != nullptr && layout->lineCount() > 0) {
      const QString marker = ListMarker(block);
      const QFontMetricsF metrics(block.charFormat().font());
      const QTextLine first = layout->lineAt(0);
      const QPointF at =
          layout->position() + QPointF(-metrics.horizontalAdvance(marker) -
                                           metrics.averageCharWidth(),
                                       first.y() + first.ascent());
      painter->save();
      painter->setFont(block.charFormat().font());
      painter->drawText(at, marker);
      painter->restore();
    }
    layout->draw(painter, QPointF(0, 0), selections, clip);
    const int caret = context.cursorPosition;
    if (caret >= start && caret < end)
      layout->drawCursor(painter, QPointF(0, 0), caret - start, 1);
  }
  painter->restore();
}

}  // namespace billora
