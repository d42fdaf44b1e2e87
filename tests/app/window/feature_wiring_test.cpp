// The whole window, built as the program builds it, leaves no hook empty
// and no menu or toolbar item without a handler: an empty hook does nothing
// and a dead menu item does nothing, so neither would show anywhere else.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include "app/measures/evaluation_command.h"
#include "app/measures/text_tool_commands.h"
#include "app/records/choice_commands.h"
#include "app/records/history_commands.h"
#include "app/records/register_commands.h"
#include "app/records/student_switch.h"
#include "app/records/task_series_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"

namespace billora {
namespace {

// QObject::receivers is protected; naming it through a class derived from
// QAction is allowed, and the pointer then works on any action.
struct ActionProbe : QAction {
  static int Receivers(const QAction& action) {
    const auto receivers = &ActionProbe::receivers;
    return (action.*receivers)(SIGNAL(triggered(bool))) +
           (action.*receivers)(SIGNAL(triggered())) +
           (action.*receivers)(SIGNAL(toggled(bool)));
  }
};

// The menus and toolbars an action sits in connect to it themselves; an
// action with a handler has more receivers than a bare one in the same
// places.
int ContainerReceivers(const QAction& action) {
  QAction bare;
  QList<QMenu*> menus;
  QList<QToolBar*> bars;
  for (QObject* place : action.associatedObjects()) {
    if (qobject_cast<QMenu*>(place) != nullptr) {
      menus << new QMenu;
      menus.back()->addAction(&bare);
    } else if (qobject_cast<QToolBar*>(place) != nullptr) {
      bars << new QToolBar;
      bars.back()->addAction(&bare);
    }
  }
  const int count = ActionProbe::Receivers(bare);
  qDeleteAll(menus);
  qDeleteAll(bars);
  return count;
}

bool HasHandler(const QAction& action) {
  return ActionProbe::Receivers(action) > ContainerReceivers(action);
}

template <typename Hooks>
void CollectEmpty(const char* owner, Hooks& hooks, QStringList& empty) {
  hooks.ForEachHook([&](const char* name, const auto& hook) {
    if (!hook) empty << QStringLiteral("%1.%2").arg(owner, name);
  });
}

QStringList EmptyHooks(TMainForm& form) {
  QStringList empty;
  CollectEmpty("typing", form.typing().hooks(), empty);
  CollectEmpty("documents", form.documents().hooks(), empty);
  CollectEmpty("evaluation", form.evaluation().hooks(), empty);
  CollectEmpty("choices", form.choices().hooks(), empty);
  CollectEmpty("history", form.history().hooks(), empty);
  CollectEmpty("register", form.results_register().hooks(), empty);
  CollectEmpty("task_series", form.task_series().hooks(), empty);
  CollectEmpty("text_tools", form.text_tools().hooks(), empty);
  CollectEmpty("student_switch", form.student_switch().hooks(), empty);
  CollectEmpty("stopwatch", form.aids().stopwatch().hooks(), empty);
  return empty;
}

// Check items whose mark is read where it is needed and that do nothing of
// their own when clicked: "Mindent mutat" is read at the etalon window's
// next refill.
const QStringList kReadWhereNeeded = {QStringLiteral("MutatItem")};

QStringList DeadActions(TMainForm& form) {
  QList<QAction*> actions;
  for (QAction* menu_action : form.menuBar()->actions()) {
    if (QMenu* menu = menu_action->menu()) actions += menu->actions();
  }
  for (QToolBar* bar : form.findChildren<QToolBar*>())
    actions += bar->actions();
  QStringList dead;
  for (QAction* action : actions) {
    if (action->isSeparator() || action->menu() != nullptr) continue;
    // A toolbar widget (font box, check boxes) sits on an action of its own.
    if (qobject_cast<QWidgetAction*>(action) != nullptr) continue;
    if (action->isCheckable() &&
        kReadWhereNeeded.contains(action->objectName()))
      continue;
    if (!HasHandler(*action)) {
      dead << (action->objectName().isEmpty() ? action->text()
                                              : action->objectName());
    }
  }
  return dead;
}

}  // namespace

class FeatureWiringTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryHookIsFilled() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    const QStringList empty = EmptyHooks(form);
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(QStringLiteral(", "))));
  }

  void EveryMenuAndToolbarItemHasAHandler() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    const QStringList dead = DeadActions(form);
    QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QStringLiteral(", "))));
  }

  // The check itself: an item whose handler goes is reported by name.
  void AnItemWithoutHandlerIsReported() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QAction* item = form.ActionNamed(QStringLiteral("CodeItem"));
    QVERIFY(item != nullptr);
    QVERIFY(HasHandler(*item));
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    QVERIFY(DeadActions(form).contains(QStringLiteral("CodeItem")));
  }

  // And a hook left empty is reported by its owner and name.
  void AnEmptyHookIsReported() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.documents().hooks().show_modified = nullptr;
    QVERIFY(
        EmptyHooks(form).contains(QStringLiteral("documents.show_modified")));
  }
};

}  // namespace billora

QTEST_MAIN(billora::FeatureWiringTest)
#include "feature_wiring_test.moc"
