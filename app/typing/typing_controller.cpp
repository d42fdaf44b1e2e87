#include "app/typing/typing_controller.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/editor_text.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/correction_switch.h"
#include "app/typing/editor_guard.h"
#include "app/typing/keystroke_command.h"
#include "app/typing/spelling_view.h"
#include "app/typing/status_counters.h"
#include "app/typing/typing_keys.h"

namespace billora {

// The width of a typed line is the editor's fixed wrap column (kTypingWidth,
// set up with the editor): that is what the start-up calibration of the
// right indent achieves on a screen, so no pixels are measured here.
TypingController::TypingController(WindowContext& form)
    : form_(form),
      text_(std::make_unique<EditorText>(form.Editor())),
      correction_switch_(std::make_unique<CorrectionSwitch>(form)),
      guard_(std::make_unique<EditorGuard>(form, *correction_switch_)),
      spelling_(std::make_unique<SpellingView>(form, *text_, hooks_)),
      counters_(std::make_unique<StatusCounters>(form, *text_, hooks_)),
      keystroke_command_(std::make_unique<KeystrokeCommand>(
          form, *text_, *correction_switch_)),
      keys_(std::make_unique<TypingKeys>(form, *text_, *spelling_, hooks_,
                                         clock_)) {
  QTextEdit* editor = form.Editor();
  editor->installEventFilter(this);
  editor->viewport()->installEventFilter(this);
  connect(editor, &QTextEdit::textChanged, this, [this] {
    guard_->RichEditChange();
    // A change that leaves the caret where it was (Delete) moves no caret
    // signal, yet the length it shows has changed.
    UpdateStatusCounters();
  });
  // The mark also follows a command that clears the flag by itself.
  connect(
      editor->document(), &QTextDocument::modificationChanged, this,
      [this](bool modified) { correction_switch_->ShowModified(modified); });
  connect(editor, &QTextEdit::cursorPositionChanged, this,
          &TypingController::UpdateStatusCounters);
  connect(editor, &QTextEdit::selectionChanged, this,
          &TypingController::UpdateStatusCounters);
  if (QAction* item = form.ActionNamed(QStringLiteral("Leutmenu"))) {
    connect(item, &QAction::triggered, this, &TypingController::Leutesszam);
  }
  if (QAction* item = form.ActionNamed(QStringLiteral("SetJavBillItem"))) {
    connect(item, &QAction::triggered, this, &TypingController::JavBilClick);
  }
  // HibazasJelzeseClick: the box is read where needed; the typing goes on.
  if (auto* box = form.widget().findChild<QCheckBox*>(
          QStringLiteral("HibazasJelzese"))) {
    connect(box, &QAbstractButton::clicked, editor,
            [editor] { editor->setFocus(); });
  }
  correction_switch_->ShowCorrectionKeys();
}

TypingController::~TypingController() {
  if (QTextEdit* editor = form_.Editor()) {
    editor->removeEventFilter(this);
    editor->viewport()->removeEventFilter(this);
  }
}

void TypingController::ShowModified(bool modified) {
  correction_switch_->ShowModified(modified);
}
void TypingController::UpdateStatusCounters() {
  counters_->UpdateStatusCounters();
}
void TypingController::Leutesszam() { keystroke_command_->Leutesszam(); }
void TypingController::JavBilClick() { correction_switch_->JavBilClick(); }
void TypingController::EditPaste() { guard_->EditPaste(); }
bool TypingController::IsKnownWord(std::string_view word) {
  return spelling_->IsKnownWord(word);
}
void TypingController::RecheckLineSpelling(int line, int column) {
  spelling_->RecheckLineSpelling(line, column);
}
SpellingMarks& TypingController::spelling_marks() { return spelling_->marks(); }

int TypingController::CheckAllSpelling() { return spelling_->CheckAllWords(); }

void TypingController::SetEvaluationTables(const EvaluationTables* tables) {
  counters_->SetEvaluationTables(tables);
}

bool TypingController::KeyPress(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    EditPaste();
    return true;
  }
  if (keys_->OnKeyDown1(event->key())) return true;
  const std::string typed = FromQString(event->text());
  if (typed.size() != 1 || event->text().size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(typed[0]);
  const std::optional<unsigned char> accepted = keys_->OnKeyPress1(c);
  if (!accepted) return true;
  if (*accepted == c) return false;
  QKeyEvent changed(event->type(), event->key(), event->modifiers(),
                    ToQString(std::string(1, static_cast<char>(*accepted))),
                    event->isAutoRepeat(), event->count());
  forwarding_ = true;
  QApplication::sendEvent(form_.Editor(), &changed);
  forwarding_ = false;
  return true;
}

bool TypingController::Locked() const {
  const ProgramState& state = form_.state();
  return !state.teacher_mode && !state.correction_keys_on &&
         !state.read_only_view;
}

void TypingController::GuardTypedText() {
  if (Locked()) keystroke_command_->RestoreSnapshotIfChanged();
}

// A text committed by an input method is typed like the keys that make it.
// With the correction keys locked it can only be added at the end: a
// replacement of text before the caret is dropped, the uncommitted text
// still shows.
bool TypingController::InputMethod(QInputMethodEvent* event) {
  const bool locked = Locked();
  const bool plain_commit = !event->commitString().isEmpty() &&
                            event->preeditString().isEmpty() &&
                            event->replacementLength() == 0;
  if (!plain_commit && !locked) return false;
  QTextEdit* editor = form_.Editor();
  for (const QChar ch : event->commitString()) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    QString(ch));
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                      QString(ch));
    QApplication::sendEvent(editor, &release);
  }
  if (!plain_commit) {
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    forwarding_ = true;
    QApplication::sendEvent(editor, &preedit);
    forwarding_ = false;
  }
  return true;
}

bool TypingController::eventFilter(QObject* watched, QEvent* event) {
  QTextEdit* editor = form_.Editor();
  if (forwarding_ || editor == nullptr) return false;
  if (watched == editor) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(event));
      case QEvent::KeyRelease:
        keys_->OnKayUp1(static_cast<QKeyEvent*>(event)->key());
        return false;
      case QEvent::InputMethod:
        return InputMethod(static_cast<QInputMethodEvent*>(event));
      case QEvent::ContextMenu:
        return ContextMenu(static_cast<QContextMenuEvent*>(event), editor);
      default:
        return guard_->FilterViewportEvent(event);
    }
  }
  if (watched == editor->viewport()) {
    if (event->type() == QEvent::ContextMenu) {
      return ContextMenu(static_cast<QContextMenuEvent*>(event),
                         editor->viewport());
    }
    // Whatever a button may have changed since the last key is put back
    // before it acts.
    if (event->type() == QEvent::MouseButtonPress) GuardTypedText();
    return guard_->FilterViewportEvent(event);
  }
  return false;
}

bool TypingController::ContextMenu(QContextMenuEvent* event,
                                   QWidget* receiver) {
  if (form_.state().teacher_mode) return false;
  const QPoint position =
      form_.Editor()->viewport()->mapFrom(receiver, event->pos());
  guard_->ContextMenu(position)->exec(event->globalPos());
  GuardTypedText();
  return true;
}

}  // namespace billora
