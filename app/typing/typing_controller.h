#pragma once
// TypingController: the typing rules of the editor and its live counters,
// put in front of the main window's editor in one place. It filters the
// editor's keys, drops and pastes, keeps the snapshot and the counters of
// the work, and runs the keystroke-count and correction-key commands.

#include <QObject>
#include <memory>
#include <string_view>

#include "app/typing/typing_hooks.h"

class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QWidget;

namespace billora {

class CorrectionSwitch;
class EditorGuard;
class EditorText;
class KeystrokeCommand;
class SpellingMarks;
class SpellingView;
class StatusCounters;
class WindowContext;
class TypingKeys;
struct EvaluationTables;

class TypingController : public QObject {
  Q_OBJECT

 public:
  explicit TypingController(WindowContext& form);
  ~TypingController() override;

  // Other parts of the window fill these in (see TypingHooks).
  TypingHooks& hooks() { return hooks_; }
  void SetClock(TypingClock clock) { clock_ = std::move(clock); }

  // Part of the program-wide interface of the typing rules.
  void ShowModified(bool modified);
  void UpdateStatusCounters();
  void Leutesszam();
  void JavBilClick();
  void EditPaste();
  bool IsKnownWord(std::string_view word);
  void RecheckLineSpelling(int line, int column);
  SpellingMarks& spelling_marks();
  // Every typed word checked against the etalon's words; the unknown count.
  int CheckAllSpelling();
  // The editor's text as the engine reads it, kept up to date by this one
  // reader for everything else that needs it.
  EditorText& text() { return *text_; }

  // The evaluation command hands over the tables of the evaluation it shows.
  void SetEvaluationTables(const EvaluationTables* tables);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyPress(QKeyEvent* event);
  bool InputMethod(QInputMethodEvent* event);
  bool ContextMenu(QContextMenuEvent* event, QWidget* receiver);
  // The typing rules hold the text: no teacher mode, correction keys locked,
  // a work (not a stored document) in the editor.
  bool Locked() const;
  // The snapshot check of a mouse press, also run after the context menu.
  void GuardTypedText();

  WindowContext& form_;
  TypingHooks hooks_;
  TypingClock clock_;
  std::unique_ptr<EditorText> text_;
  std::unique_ptr<CorrectionSwitch> correction_switch_;
  std::unique_ptr<EditorGuard> guard_;
  std::unique_ptr<SpellingView> spelling_;
  std::unique_ptr<StatusCounters> counters_;
  std::unique_ptr<KeystrokeCommand> keystroke_command_;
  std::unique_ptr<TypingKeys> keys_;
  bool forwarding_ = false;  // a key the rules changed is on its way in
};

}  // namespace billora
