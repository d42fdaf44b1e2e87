/*
 * eventFilter catches a right press in the editor's viewport. When a one- or two-character
 * selection is in the evaluation view, OnMouseDown1 passes it to Correct. Correct asks ask_ for
 * the row's new error count, Apply rewrites the prefix and the summary in one undo block, and
 * MoveToNextRow selects the next row. A press the correction used sets a flag, which swallows the
 * context menu that follows. The row data come from the command's shown evaluation, and Apply
 * writes the new total back into it.
 */
#include "app/measures/evaluation_correction.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "app/measures/evaluation_command.h"
#include "app/measures/evaluation_view.h"
#include "app/measures/hiba_form.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "engine/shell/document_rules.h"

namespace billora {
namespace {

// The longest selection a correction accepts; it is also the length selected on the next row.
constexpr int kLongestSelection = 2;

QColor Green() { return QColor(kGreen.red, kGreen.green, kGreen.blue); }

}  // namespace

EvaluationCorrection::EvaluationCorrection(WindowContext& form,
                                           EvaluationCommand& command)
    : form_(form), command_(command) {
  // The default asker is a modal THibaForm over the main window. Anything but Accepted gives
  // nullopt.
  ask_ = [this](int row_number,
                const std::string& old_errors) -> std::optional<std::string> {
    THibaForm dialog(row_number, old_errors, &form_.widget());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.NewLineErrors();
  };
  // Installed after the typing rules' filter, so this one sees a right
  // press first.
  form.Editor()->installEventFilter(this);
  // A QTextEdit receives mouse presses on its viewport, so the filter watches both the editor and
  // its viewport.
  form.Editor()->viewport()->installEventFilter(this);
}

EvaluationCorrection::~EvaluationCorrection() {
  // The filters are removed only while the form still has an editor.
  if (QTextEdit* editor = form_.Editor()) {
    editor->removeEventFilter(this);
    editor->viewport()->removeEventFilter(this);
  }
}

bool EvaluationCorrection::eventFilter(QObject* watched, QEvent* event) {
  QTextEdit* editor = form_.Editor();
  // Events for other objects pass through untouched.
  if (watched != editor && watched != editor->viewport()) return false;
  // The flag is cleared on the first context menu, so only one menu is swallowed per used press.
  if (event->type() == QEvent::ContextMenu && swallow_context_menu_) {
    swallow_context_menu_ = false;
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress &&
      watched == editor->viewport()) {
    return OnMouseDown1(static_cast<QMouseEvent*>(event)->button());
  }
  return false;
}

bool EvaluationCorrection::OnMouseDown1(Qt::MouseButton button) {
  const QTextCursor cursor = form_.Editor()->textCursor();
  const int length = cursor.selectionEnd() - cursor.selectionStart();
  // Any other press, a selection outside 1 to 2 characters, or no shown evaluation goes on to the
  // editor.
  if (button != Qt::RightButton || form_.PanelText(2) != kEvaluationViewMode ||
      length < 1 || length > kLongestSelection || command_.shown() == nullptr) {
    return false;
  }
  swallow_context_menu_ = true;
  Correct();
  return true;
}

void EvaluationCorrection::Correct() {
  QTextEdit* editor = form_.Editor();
  QTextCursor cursor = editor->textCursor();
  const int start = cursor.selectionStart();
  const int length = cursor.selectionEnd() - start;
  const QTextBlock row = editor->document()->findBlock(start);
  const int line = row.blockNumber();
  // A selection that does not start its row corrects nothing: it is cleared, and a two-character
  // one also hides the etalon window.
  if (start - row.position() > 0) {
    if (length == kLongestSelection) {
      if (const auto& hide = command_.hooks().hide_etalon_window) hide();
    }
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    return;
  }
  const CorrectionBlock block =
      FindCorrectionBlock(DocumentLines(*editor->document()));
  CorrectionInput input;
  input.line = line;
  input.old_errors = ShownLineErrors(FromQString(cursor.selectedText()));
  // The asker gets the 1-based row, so block 4 becomes row 5. A cancel skips Apply, but the
  // selection still moves on.
  if (std::optional<std::string> chosen = ask_(line + 1, input.old_errors)) {
    const ShownEvaluation& shown = *command_.shown();
    input.new_errors = *chosen;
    input.keystrokes = shown.evaluation.score.keystrokes;
    // A stored work is always corrected on the correction-device scale.
    input.correction_device = shown.stored_work || shown.correction_device;
    Apply(start, length, input, block);
  }
  MoveToNextRow(line, block);
}

void EvaluationCorrection::Apply(int start, int length,
                                 const CorrectionInput& input,
                                 const CorrectionBlock& block) {
  QTextDocument& document = *form_.Editor()->document();
  QTextCursor edit(&document);
  edit.beginEditBlock();
  edit.setPosition(start);
  edit.setPosition(start + length, QTextCursor::KeepAnchor);
  // The new prefix keeps the selection's format, but in green and normal weight.
  QTextCharFormat prefix = edit.charFormat();
  prefix.setForeground(Green());
  prefix.setFontWeight(QFont::Normal);
  edit.insertText(ToQString(CorrectedPrefix(input.new_errors)), prefix);

  const SummaryReplacement plan =
      PlanCorrectedSummary(DocumentLines(document), input);
  // Taken before lines are removed. If the block line lies past the end, colouring starts at the
  // last character.
  const int colour_from =
      block.line < document.blockCount()
          ? document.findBlockByNumber(block.line).position()
          : document.characterCount() - 1;
  if (plan.remove_first >= 0) {
    const QTextBlock first = document.findBlockByNumber(plan.remove_first);
    const QTextBlock last = document.findBlockByNumber(plan.remove_last);
    // The lines go with the line break before them, so nothing is left of
    // them, not even an empty line.
    edit.setPosition(std::max(first.position() - 1, 0));
    // The end stops before the last line's own paragraph separator, which length() includes.
    edit.setPosition(last.position() + last.length() - 1,
                     QTextCursor::KeepAnchor);
    edit.removeSelectedText();
  }
  edit.movePosition(QTextCursor::End);
  for (const std::string& added : plan.appended) {
    edit.insertBlock();
    edit.insertText(ToQString(added));
  }
  edit.setPosition(colour_from);
  // Green is merged over kCorrectionColourLength characters from colour_from, capped at the
  // document's end.
  edit.setPosition(std::min(colour_from + kCorrectionColourLength,
                            document.characterCount() - 1),
                   QTextCursor::KeepAnchor);
  QTextCharFormat green;
  green.setForeground(Green());
  edit.mergeCharFormat(green);
  edit.endEditBlock();
  // The new total is written back, so a later correction counts from it.
  command_.shown()->evaluation.tables.total_errors = plan.total_errors;
  form_.Editor()->moveCursor(QTextCursor::End);
}

void EvaluationCorrection::MoveToNextRow(int line,
                                         const CorrectionBlock& block) {
  QTextEdit* editor = form_.Editor();
  QTextDocument& document = *editor->document();
  QTextCursor cursor = editor->textCursor();
  if (std::optional<int> next =
          NextRowToCorrect(DocumentLines(document), line, block.offset)) {
    const int at = document.findBlockByNumber(*next).position();
    cursor.setPosition(at);
    cursor.setPosition(at + kLongestSelection, QTextCursor::KeepAnchor);
  } else {
    // With no next row, the cursor moves to one before the selection start, clamped at 0, and
    // nothing stays selected.
    cursor.setPosition(std::max(cursor.selectionStart() - 1, 0));
  }
  editor->setTextCursor(cursor);
}

}  // namespace billora
