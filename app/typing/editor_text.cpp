/*
 * Caches the editor's text converted to CP1250 with CR LF, its display line spans at the wrap
 * width, and the editor position where each line starts. Every public accessor calls Refresh,
 * which rebuilds the cache only when the document, its change count, revision, character count or
 * wrap width differ from the last build. PositionOf and OffsetOf convert between offsets into that
 * text, where a break takes two bytes, and editor positions, where it takes one. The editor is
 * held by QPointer, so once it is gone Refresh does nothing.
 */
#include "typing/editor_text.h"

#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <climits>

#include "shell/qt_text.h"

namespace billora {

EditorText::EditorText(QTextEdit* editor) : editor_(editor) {}

// The lambda captures this, so the connection must be cut before the object goes away.
EditorText::~EditorText() { QObject::disconnect(change_connection_); }

int EditorText::WrapWidth() const {
  if (editor_ && editor_->lineWrapMode() == QTextEdit::FixedColumnWidth) {
    return editor_->lineWrapColumnOrWidth();
  }
  // With no fixed column, INT_MAX is passed as the width, so no line is wrapped.
  return INT_MAX;
}

void EditorText::Refresh() {
  if (!editor_) return;
  QTextDocument* document = editor_->document();
  if (document != seen_document_) {
    // A new document (or the first look): follow its changes from now on.
    QObject::disconnect(change_connection_);
    change_connection_ = QObject::connect(document, &QTextDocument::contentsChange,
                                          [this](int, int, int) { ++generation_; });
    seen_document_ = document;
    // Resetting forces the next comparison to fail, so a new document is always converted.
    seen_generation_ = ~0ull;
  }
  const int width = WrapWidth();
  const int revision = document->revision();
  const int characters = document->characterCount();
  // Revision and character count alone can match after an edit; the change counter catches any
  // contentsChange.
  if (generation_ == seen_generation_ && revision == seen_revision_ &&
      characters == seen_characters_ && width == seen_width_) {
    return;
  }
  seen_generation_ = generation_;
  seen_revision_ = revision;
  seen_characters_ = characters;
  seen_width_ = width;

  QString plain = document->toPlainText();
  plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  text_ = FromQString(plain);
  lines_ = DisplayLineSpans(text_, width);
  line_positions_.clear();
  line_positions_.reserve(lines_.size());
  int position = 0;
  for (const LineSpan& line : lines_) {
    line_positions_.push_back(position);
    // Only a paragraph-ending line adds one for its break; a wrapped line runs straight on. For
    // "ab\r\ncd" without wrapping, the lines start at positions 0 and 3.
    position += static_cast<int>(line.length) + (line.ends_paragraph ? 1 : 0);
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
  for (const LineSpan& line : lines_) texts.push_back(text_.substr(line.start, line.length));
  return texts;
}

int EditorText::PositionOf(std::size_t offset) {
  Refresh();
  if (lines_.empty()) return 0;
  const CaretPlace place = PlaceOfOffset(lines_, offset);
  const LineSpan& line = lines_[place.line];
  // An offset on the LF of a CR LF lies past the paragraph break.
  const bool past_break = line.ends_paragraph && offset >= line.start + line.length + 2;
  // The line's start position plus the column within it, plus one when the offset lies past the
  // break.
  return line_positions_[place.line] + place.column + (past_break ? 1 : 0);
}

std::size_t EditorText::OffsetOf(int position) {
  Refresh();
  if (lines_.empty() || position <= 0) return 0;
  // upper_bound finds the first line starting after the position; the one before it holds it. The
  // first line starts at 0 and position is above 0, so the index is never negative.
  auto after = std::upper_bound(line_positions_.begin(), line_positions_.end(), position);
  const std::size_t index = (after - line_positions_.begin()) - 1;
  const LineSpan& line = lines_[index];
  const std::size_t column =
      std::min<std::size_t>(position - line_positions_[index], line.length);
  return line.start + column;
}

std::size_t EditorText::CaretOffset() {
  if (!editor_) return 0;
  // The cursor's position is its moving end, not its anchor.
  return OffsetOf(editor_->textCursor().position());
}

CaretPlace EditorText::Caret() { return PlaceOfOffset(Lines(), CaretOffset()); }

}  // namespace billora
