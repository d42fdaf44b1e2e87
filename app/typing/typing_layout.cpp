/*
 * Wraps an editor's lines at a fixed character column, not a pixel width.
 */
#include "typing/typing_layout.h"

#include <QTextEdit>

namespace billora {

void ApplyTypingWidth(QTextEdit* editor, int width) {
  editor->setLineWrapMode(QTextEdit::FixedColumnWidth);
  editor->setLineWrapColumnOrWidth(width);
}

}  // namespace billora
