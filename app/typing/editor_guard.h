#pragma once
// What may reach the editor other than by typing. Outside teacher mode the
// clipboard, a drop and the undo history could all change text the student
// has already typed, so none of them is let through; in teacher mode the
// editor is an ordinary one.

#include <memory>

class QEvent;
class QMenu;
class QPoint;
class QTextEdit;

namespace billora {

class CorrectionSwitch;
class WindowContext;

class EditorGuard {
 public:
  EditorGuard(WindowContext& form, CorrectionSwitch& correction_switch);

  // RichEditChange: the modified mark follows the editor; outside teacher
  // mode the undo history is emptied, so undo never has anything to undo.
  void RichEditChange();

  // EditPaste: pastes the clipboard in teacher mode only, silently.
  void EditPaste();

  // Viewport events: drops and the middle-button paste are refused outside
  // teacher mode. Returns true when the event is used up here.
  bool FilterViewportEvent(QEvent* event);

  // The editor's own context menu, without its paste entry outside teacher
  // mode.
  std::unique_ptr<QMenu> ContextMenu(const QPoint& position);

 private:
  bool Teacher() const;

  WindowContext& form_;
  CorrectionSwitch& correction_switch_;
};

}  // namespace billora
