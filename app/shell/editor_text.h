#pragma once
// The editor as the typing rules see it: its text in CP1250 with CR LF line
// ends, its display lines, and the caret as an offset into that text. Each
// paragraph is converted and wrapped once per change of that paragraph, so a
// keystroke costs the one paragraph it touches, not the whole work.

#include <QMetaObject>
#include <QPointer>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/text/display_lines.h"
#include "engine/typing/caret_lines.h"

class QTextBlock;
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
  // One paragraph (text block) of the editor.
  struct Paragraph {
    std::string text;  // CP1250; a line break inside the block as CR LF
    int length = 0;    // editor positions, without the block's separator
    std::vector<DisplayLine> lines;  // wrapped at wrap_width_
  };

  Paragraph Convert(const QTextBlock& block) const;
  void Wrap(Paragraph& paragraph) const;
  void ContentsChanged(int position, int removed, int added);
  void Refresh();

  QPointer<QTextEdit> editor_;
  QMetaObject::Connection change_connection_;
  const void* document_ = nullptr;
  int wrap_width_ = 0;
  bool all_stale_ = true;     // every paragraph must be converted again
  bool joined_stale_ = true;  // text_ and lines_ must be built again
  std::vector<Paragraph> paragraphs_;
  std::string text_;
  std::vector<LineSpan> lines_;
  std::vector<int> line_positions_;  // editor position of each line's start
};

}  // namespace billora
