/*
 * Keeps a cached CP1250 copy of a QTextEdit's text, holding one Paragraph per block with its
 * display lines wrapped at the editor's fixed column. It joins them into text_ with CR LF between
 * paragraphs, plus per-line spans and the editor position of each line. Refresh, called by every
 * accessor, reconnects to contentsChange when the editor holds a new document, rewraps on a width
 * change, and rebuilds all paragraphs when they are stale. Between refreshes, ContentsChanged
 * reconverts only the blocks a change touched. Byte offsets in text_ and editor positions are
 * translated through lines_ and line_positions_.
 */
#include "app/shell/editor_text.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <climits>

#include "app/shell/qt_text.h"
#include "engine/text/display_lines.h"

namespace billora {

EditorText::EditorText(QTextEdit* editor) : editor_(editor) {}

// Disconnecting keeps the lambda, which captures this, from running after destruction.
EditorText::~EditorText() { QObject::disconnect(change_connection_); }

int EditorText::WrapWidth() const {
  if (editor_ && editor_->lineWrapMode() == QTextEdit::FixedColumnWidth) {
    return editor_->lineWrapColumnOrWidth();
  }
  // Without a fixed column wrap, no column limit is passed to WrapText.
  return INT_MAX;
}

EditorText::Paragraph EditorText::Convert(const QTextBlock& block) const {
  QString text = block.text();
  // As the editor's plain text has them: a line break inside the paragraph
  // is a line end, a no-break space a space.
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::Nbsp, QLatin1Char(' '));
  Paragraph paragraph;
  paragraph.text = FromQString(text);
  // The length is in editor characters without the block's separator, so it can differ from the
  // byte size of text, because a line separator becomes two bytes. Refresh sums these lengths to
  // detect a missed change.
  paragraph.length = block.length() - 1;
  Wrap(paragraph);
  return paragraph;
}

void EditorText::Wrap(Paragraph& paragraph) const {
  paragraph.lines = WrapText(paragraph.text, wrap_width_);
}

void EditorText::ContentsChanged(int position, int /*removed*/, int added) {
  // Once everything is stale, the next Refresh rebuilds all paragraphs anyway, so no partial
  // update is needed.
  if (all_stale_ || !editor_) return;
  joined_stale_ = true;
  QTextDocument* document = editor_->document();
  const int old_count = static_cast<int>(paragraphs_.size());
  const int count = document->blockCount();
  const int last_position = document->characterCount() - 1;
  const QTextBlock first_block =
      document->findBlock(std::clamp(position, 0, last_position));
  const QTextBlock last_block =
      document->findBlock(std::clamp(position + added, 0, last_position));
  const int first = first_block.blockNumber();
  const int last = last_block.blockNumber();
  // Blocks after the change are the old ones moved along.
  const int old_last = last - (count - old_count);
  // Any range that does not fit the cached paragraphs falls back to a full rebuild on the next
  // Refresh.
  if (!first_block.isValid() || !last_block.isValid() || last < first ||
      old_last < first - 1 || old_last >= old_count) {
    all_stale_ = true;
    return;
  }
  std::vector<Paragraph> fresh;
  fresh.reserve(last - first + 1);
  for (QTextBlock block = first_block;
       block.isValid() && block.blockNumber() <= last; block = block.next()) {
    fresh.push_back(Convert(block));
  }
  paragraphs_.erase(paragraphs_.begin() + first,
                    paragraphs_.begin() + old_last + 1);
  paragraphs_.insert(paragraphs_.begin() + first,
                     std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
}

void EditorText::Refresh() {
  if (!editor_) return;
  QTextDocument* document = editor_->document();
  if (document != document_) {
    // A new document (or the first look): follow its changes from now on.
    QObject::disconnect(change_connection_);
    change_connection_ =
        QObject::connect(document, &QTextDocument::contentsChange,
                         [this](int position, int removed, int added) {
                           ContentsChanged(position, removed, added);
                         });
    document_ = document;
    all_stale_ = true;
  }
  // A new wrap width rewraps every cached paragraph without reconverting it.
  const int width = WrapWidth();
  if (width != wrap_width_) {
    wrap_width_ = width;
    for (Paragraph& paragraph : paragraphs_) Wrap(paragraph);
    joined_stale_ = true;
  }
  // A block count that disagrees with the cache means a change was missed.
  if (!all_stale_ &&
      static_cast<int>(paragraphs_.size()) != document->blockCount()) {
    all_stale_ = true;
  }
  if (all_stale_) {
    paragraphs_.clear();
    paragraphs_.reserve(document->blockCount());
    for (QTextBlock block = document->begin(); block.isValid();
         block = block.next()) {
      paragraphs_.push_back(Convert(block));
    }
    all_stale_ = false;
    joined_stale_ = true;
  }
  if (!joined_stale_) return;
  joined_stale_ = false;

  text_.clear();
  lines_.clear();
  line_positions_.clear();
  int position = 0;
  for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
    const Paragraph& paragraph = paragraphs_[p];
    const bool last_paragraph = p + 1 == paragraphs_.size();
    // A line that ends a paragraph takes 2 more bytes in text_ (CR LF) but only 1 more editor
    // position (the block separator). For paragraphs "ab" and "c", line "ab" starts at offset 0
    // and position 0, and line "c" starts at offset 4 but position 3.
    std::size_t offset = text_.size();
    for (std::size_t i = 0; i < paragraph.lines.size(); ++i) {
      const DisplayLine& line = paragraph.lines[i];
      // The last line of every paragraph except the final one ends it, whatever WrapText reported.
      const bool ends = line.ends_paragraph ||
                        (i + 1 == paragraph.lines.size() && !last_paragraph);
      lines_.push_back({offset, line.text.size(), ends});
      line_positions_.push_back(position);
      offset += line.text.size() + (ends ? 2 : 0);
      position += static_cast<int>(line.text.size()) + (ends ? 1 : 0);
    }
    text_ += paragraph.text;
    if (!last_paragraph) text_ += "\r\n";
  }
  // Should a change have slipped past, the lengths no longer add up.
  int length = static_cast<int>(paragraphs_.size()) - 1;
  for (const Paragraph& paragraph : paragraphs_) length += paragraph.length;
  if (length != document->characterCount() - 1) {
    all_stale_ = true;
    // The second pass rebuilds every paragraph from the document itself, so its lengths add up and
    // the recursion stops.
    Refresh();
  }
}

const std::string& EditorText::Text() {
  Refresh();
  return text_;
}

const std::vector<LineSpan>& EditorText::Lines() {
  Refresh();
  return lines_;
}

std::vector<std::string> EditorText::LineTexts() {
  Refresh();
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const LineSpan& line : lines_)
    texts.push_back(text_.substr(line.start, line.length));
  return texts;
}

int EditorText::PositionOf(std::size_t offset) {
  Refresh();
  if (lines_.empty()) return 0;
  const CaretPlace place = PlaceOfOffset(lines_, offset);
  const LineSpan& line = lines_[place.line];
  // An offset on the LF of a CR LF lies past the paragraph break.
  const bool past_break =
      line.ends_paragraph && offset >= line.start + line.length + 2;
  // The line and column come from PlaceOfOffset over the same spans that Refresh built.
  return line_positions_[place.line] + place.column + (past_break ? 1 : 0);
}

std::size_t EditorText::OffsetOf(int position) {
  Refresh();
  // upper_bound finds the last line starting at or before the position. The column is capped at
  // the line's length, so a position on a paragraph break maps to the end of that line's text,
  // before the CR.
  if (lines_.empty() || position <= 0) return 0;
  auto after = std::upper_bound(line_positions_.begin(), line_positions_.end(),
                                position);
  const std::size_t index = (after - line_positions_.begin()) - 1;
  const LineSpan& line = lines_[index];
  const std::size_t column =
      std::min<std::size_t>(position - line_positions_[index], line.length);
  return line.start + column;
}

std::size_t EditorText::CaretOffset() {
  if (!editor_) return 0;
  return OffsetOf(editor_->textCursor().position());
}

// The caret's editor position is mapped to an offset in text_, then to its line and column.
CaretPlace EditorText::Caret() { return PlaceOfOffset(Lines(), CaretOffset()); }

}  // namespace billora
