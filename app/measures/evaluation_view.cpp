#include "measures/evaluation_view.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "shell/qt_text.h"
#include "shell/rich_text_bridge.h"
#include "text/lines.h"

namespace billora {

void ShowEvaluationDocument(const StyledDocument& document, QTextEdit& editor) {
  editor.setLineWrapMode(QTextEdit::NoWrap);
  editor.setReadOnly(true);
  QTextDocument& target = *editor.document();
  // The view is not edited by typing: an undo history would only hold a
  // copy of the whole document.
  const bool undo = target.isUndoRedoEnabled();
  target.setUndoRedoEnabled(false);
  LoadStyledDocument(document, target);
  target.setUndoRedoEnabled(undo);
  target.setModified(false);
  editor.moveCursor(QTextCursor::Start);
}

std::vector<std::string> DocumentLines(const QTextDocument& document) {
  std::vector<std::string> lines;
  lines.reserve(document.blockCount());
  for (QTextBlock block = document.begin(); block.isValid();
       block = block.next()) {
    lines.push_back(FromQString(block.text()));
  }
  return lines;
}

std::string DocumentText(const QTextDocument& document) {
  return JoinCrLf(DocumentLines(document));
}

}  // namespace billora
