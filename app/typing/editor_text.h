#pragma once
// The editor as the typing rules see it: its text in CP1250 with CR LF line
// ends, its display lines, and the caret as an offset into that text. The
// text is converted once per change of the document, not once per question.

#include <QMetaObject>
#include <QPointer>
#include <cstddef>
#include <string>
#include <vector>

#include "typing/caret_lines.h"

class QTextEdit;

namespace billora {

class EditorText {
 public:
  explicit EditorText(QTextEdit* editor);
  ~EditorText();
  EditorText(const EditorText&) = delete;
  EditorText& operator=(const EditorText&) = delete;

  QTextEdit* editor() const { return editor_; }

  // The whole text, CP1250, CR LF between paragraphs.
  const std::string& Text();
  // Display lines at the editor's wrap column (a paragraph per line when
  // the editor does not wrap at a fixed column).
  const std::vector<LineSpan>& Lines();
  std::vector<std::string> LineTexts();

  // The caret (the selection's moving end) as an offset into Text().
  std::size_t CaretOffset();
  CaretPlace Caret();

  // Conversions between offsets into Text() and the editor's positions,
  // which count a paragraph break as one character.
  int PositionOf(std::size_t offset);
  std::size_t OffsetOf(int position);

  // The editor's characters per display line.
  int WrapWidth() const;

 private:
  void Refresh();

  QPointer<QTextEdit> editor_;
  QMetaObject::Connection change_connection_;
  unsigned long long generation_ = 0;  // bumped on every document change
  unsigned long long seen_generation_ = ~0ull;
  int seen_revision_ = -1;
  int seen_characters_ = -1;
  const void* seen_document_ = nullptr;
  int seen_width_ = 0;
  std::string text_;
  std::vector<LineSpan> lines_;
  std::vector<int> line_positions_;  // editor position of each line's start
};

}  // namespace billora
