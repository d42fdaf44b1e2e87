/*
 * Opens the editor's right-click menus. An event filter on the editor's viewport catches a
 * right-button press, MenuFor picks a menu from the program state and panel 2's text, and the menu
 * pops up at the press. The menu items only relay to the main window's existing actions, so they
 * run the same commands as the menu bar.
 */
#include "app/shell/popup_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

#include "app/shell/window_context.h"
#include "engine/shell/document_rules.h"

namespace billora {
namespace {

// Status panel 2 over the daily and task-series summaries.
bool ShowsASummary(const std::string& mode) {
  return mode == "Napi munka" || mode == "FELADATSOR" || mode == "Mai munka";
}

// Adds an item that triggers `target` when chosen; with a null target the item still appears but
// does nothing.
QAction* Relay(QMenu* menu, const char* name, const char* caption,
               QAction* target) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  if (target != nullptr)
    QObject::connect(item, &QAction::triggered, target, &QAction::trigger);
  return item;
}

}  // namespace

PopupMenus::PopupMenus(WindowContext& form) : form_(form) {
  popup_menu1_ = new QMenu(&form.widget());
  popup_menu1_->setObjectName(QStringLiteral("PopupMenu1"));
  Relay(popup_menu1_, "PopUp2", "Dolgozat",
        form.ActionNamed(QStringLiteral("BetoltMenuItem")));
  Relay(popup_menu1_, "Popup1", "Javítás",
        form.ActionNamed(QStringLiteral("JavtsMenuItem")));
  popup_menu3_ = new QMenu(&form.widget());
  popup_menu3_->setObjectName(QStringLiteral("PopupMenu3"));
  Relay(popup_menu3_, "Osztalyvaltas", "&Osztályváltás",
        form.ActionNamed(QStringLiteral("TanuloSelect")));
  form.Editor()->viewport()->installEventFilter(this);
}

PopupMenus::~PopupMenus() = default;

QMenu* PopupMenus::MenuFor() const {
  const ProgramState& state = form_.state();
  // Checked first, so over a teacher's summary view the switch menu wins even while an etalon is
  // chosen.
  if (state.teacher_mode && ShowsASummary(form_.PanelText(2)))
    return popup_menu3_;
  if (state.etalon_chosen && form_.Editor()->isReadOnly()) return popup_menu1_;
  // The evaluation uses the etalon up; while the register records, its
  // result must still be exportable from the evaluation view.
  if (state.register_recording.recording &&
      form_.PanelText(2) == kEvaluationViewMode) {
    return popup_menu1_;
  }
  return nullptr;
}

bool PopupMenus::eventFilter(QObject* watched, QEvent* event) {
  // A right press that opened our menu is followed by a ContextMenu event. Eating exactly that one
  // keeps the editor from opening its own context menu on top of ours.
  if (event->type() == QEvent::ContextMenu && swallow_context_menu_) {
    swallow_context_menu_ = false;
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress)
    return QObject::eventFilter(watched, event);
  auto* press = static_cast<QMouseEvent*>(event);
  if (press->button() != Qt::RightButton) return false;
  QMenu* menu = MenuFor();
  // With no menu chosen, the press and its context-menu event go on to the editor unchanged.
  if (menu == nullptr) return false;
  swallow_context_menu_ = true;
  menu->popup(press->globalPosition().toPoint());
  return true;
}

}  // namespace billora
