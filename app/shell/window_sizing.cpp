#include "app/shell/window_sizing.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolBar>

#include "app/shell/document_hooks.h"
#include "app/shell/window_context.h"
#include "engine/shell/window_size_rules.h"

namespace billora {
namespace {

constexpr int kTextSideMargin = 2;

}  // namespace

WindowSizing::WindowSizing(WindowContext& form,
                           DocumentEnvironment& environment, QObject* parent)
    : QObject(parent), form_(form), environment_(environment) {
  // The rules, not the widgets' minimum sizes, decide how small the window
  // may get: the strip of a shrunk window is lower than its menus and bars.
  if (QLayout* layout = form.widget().layout()) {
    layout->setSizeConstraint(QLayout::SetNoConstraint);
  }
  form.widget().installEventFilter(this);
  LayOutEditors();
}

void WindowSizing::LayOutEditors() {
  QTextEdit* editor = form_.Editor();
  QTextDocument* document = editor->document();
  QTextFrameFormat frame = document->rootFrame()->frameFormat();
  if (frame.leftMargin() != kTextSideMargin ||
      frame.rightMargin() != kTextSideMargin || frame.topMargin() != 0) {
    // A layout matter, not an edit: the modified mark stays as it is.
    const bool modified = document->isModified();
    frame.setLeftMargin(kTextSideMargin);
    frame.setRightMargin(kTextSideMargin);
    frame.setTopMargin(0);
    frame.setBottomMargin(0);
    document->rootFrame()->setFrameFormat(frame);
    document->setModified(modified);
  }
  if (QTextEdit* etalon = form_.EditorE())
    etalon->setGeometry(editor->geometry());
}

void WindowSizing::FormResize() {
  if (resizing_) return;
  // A maximised window fills the work area; the rules are for a window the
  // student sizes.
  if (form_.widget().isMaximized()) {
    LayOutEditors();
    return;
  }
  resizing_ = true;
  const ProgramState& state = form_.state();
  ResizeContext context;
  context.remembered = {environment_.remembered_size.width(),
                        environment_.remembered_size.height()};
  context.teacher_mode = state.teacher_mode;
  context.work_in_progress =
      state.current_keystrokes > 0 && state.snapshot_valid;
  if (auto target = ResizedWindow(
          {form_.widget().width(), form_.widget().height()}, context)) {
    form_.widget().resize(target->width, target->height);
  }
  for (QToolBar* bar : form_.widget().findChildren<QToolBar*>()) bar->update();
  LayOutEditors();
  resizing_ = false;
}

bool WindowSizing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_.widget()) {
    switch (event->type()) {
      case QEvent::Show:
        if (!environment_.remembered_size.isValid()) {
          environment_.remembered_size = form_.widget().size();
        }
        LayOutEditors();
        break;
      case QEvent::Resize:
        FormResize();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace billora
