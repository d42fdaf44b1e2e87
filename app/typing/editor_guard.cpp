/*
 * Filters what may change the editor other than typing, reading teacher_mode from the shared state
 * afresh on every call, so a change of mode takes effect at once. RichEditChange is meant for
 * every editor change, FilterViewportEvent for an event filter on the viewport, and ContextMenu
 * for a menu request. The modified state is handed to CorrectionSwitch, which owns the status
 * mark.
 */
#include "app/typing/editor_guard.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/window_context.h"
#include "app/typing/correction_switch.h"

namespace billora {

EditorGuard::EditorGuard(WindowContext& form,
                         CorrectionSwitch& correction_switch)
    : form_(form), correction_switch_(correction_switch) {}

bool EditorGuard::Teacher() const { return form_.state().teacher_mode; }

void EditorGuard::RichEditChange() {
  QTextDocument* document = form_.Editor()->document();
  // Forwarded in every mode; ShowModified decides whether the switch is locked or freed.
  correction_switch_.ShowModified(document->isModified());
  if (!Teacher() &&
      (document->isUndoAvailable() || document->isRedoAvailable())) {
    // Runs after every change outside teacher mode, so neither undo nor redo is ever available
    // there.
    document->clearUndoRedoStacks();
  }
}

void EditorGuard::EditPaste() {
  // Outside teacher mode the request does nothing and shows nothing.
  if (Teacher()) form_.Editor()->paste();
}

bool EditorGuard::FilterViewportEvent(QEvent* event) {
  if (Teacher()) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // Not accepted here, a drag goes on to the window (a dropped file).
      event->ignore();
      // Ignoring the event lets it go on to the parent; returning true keeps the editor from
      // handling the drop.
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // The X11 selection is pasted with the middle button.
      return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
      return false;
  }
}

std::unique_ptr<QMenu> EditorGuard::ContextMenu(const QPoint& position) {
  std::unique_ptr<QMenu> menu(
      form_.Editor()->createStandardContextMenu(position));
  if (!Teacher()) {
    // Copy and Select All stay: they change nothing.
    static const QStringList kChanging = {
        QStringLiteral("edit-undo"), QStringLiteral("edit-redo"),
        QStringLiteral("edit-cut"), QStringLiteral("edit-paste"),
        QStringLiteral("edit-delete")};
    for (QAction* action : menu->actions()) {
      // Matched by the object names that the standard menu's actions carry; any action without one
      // of these names stays.
      if (kChanging.contains(action->objectName())) {
        menu->removeAction(action);
      }
    }
    // No two separators left side by side or at the ends.
    QAction* previous = nullptr;
    // A separator is dropped when it comes first or follows a kept separator. For [sep, sep, Copy,
    // sep, Select All], both leading separators go.
    for (QAction* action : menu->actions()) {
      const bool redundant = action->isSeparator() &&
                             (previous == nullptr || previous->isSeparator());
      if (redundant) {
        menu->removeAction(action);
      } else {
        previous = action;
      }
    }
    // A separator still last is a trailing one and goes too.
    if (previous != nullptr && previous->isSeparator())
      menu->removeAction(previous);
  }
  // The caller owns the returned menu.
  return menu;
}

}  // namespace billora
