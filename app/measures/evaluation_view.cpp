#include "app/measures/evaluation_view.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/typing_layout.h"
#include "engine/text/lines.h"

namespace billora {

void ShowEvaluationDocument(const StyledDocument& document, QTextEdit& editor) {
  // Rows are up to 115 characters with their running counts at the end: a
  // row broken at the typing width would put each count on its own line.
  ApplyNoWrap(&editor);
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

bool KeepEvaluationRowsWhole(QTextEdit& editor) {
  // "  Hibaezrelék: ", the summary row every evaluation has.
  static const QString kRateRow = QString::fromUtf8("  Hibaezrel\u00e9k: ");
  const QTextDocument& document = *editor.document();
  for (QTextBlock block = document.begin(); block.isValid();
       block = block.next()) {
    if (block.text().startsWith(kRateRow)) {
      ApplyNoWrap(&editor);
      return true;
    }
  }
  return false;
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
