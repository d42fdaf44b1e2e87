#pragma once
// TypingDocumentLayout: a document layout that breaks each paragraph into
// the engine's display lines (engine/text/display_lines) instead of Qt's own
// line breaking. Qt breaks after hyphens, slashes and other Unicode break
// opportunities and, at a fixed column, inside words; the engine breaks at
// spaces only. The lines a student sees must be the lines the status bar,
// the etalon window and the evaluation count, so the editor takes the
// engine's lines as they are.
//
// Paragraphs follow each other top to bottom with their margins, indents
// and alignment; tables and floating frames are laid out as plain
// paragraphs (the typing editors show neither).

#include <QAbstractTextDocumentLayout>

class QTextBlock;
class QTextDocument;

namespace billora {

class TypingDocumentLayout : public QAbstractTextDocumentLayout {
  Q_OBJECT

 public:
  explicit TypingDocumentLayout(QTextDocument* document);

  // Characters per line; 0 or less: a paragraph is one line.
  void SetWidth(int width);
  int width() const { return width_; }

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point,
              Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  // Lays `block` out with its top at `top`; returns the top of the next one.
  qreal LayoutBlock(const QTextBlock& block, qreal top);
  qreal BlockBottom(const QTextBlock& block) const;
  void RelayoutAll();

  int width_ = 0;
  qreal height_ = 0;
  qreal content_width_ = 0;
};

}  // namespace billora
