/*
 * Wires the "HibaTerkepItem" menu action to a handler that maps the shown evaluation's tables onto
 * keys and opens the map window modally. Without a shown evaluation it only informs the user. Each
 * window is attached to the one drill command owned here, which uses the same window context.
 */
#include "app/measures/key_error_map_command.h"

#include <QAction>
#include <QMainWindow>

#include "app/measures/evaluation_command.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "app/typing/key_error_map_form.h"
#include "app/typing/weak_key_drill_command.h"
#include "engine/typing/key_error_map.h"

namespace billora {

KeyErrorMapCommand::KeyErrorMapCommand(WindowContext& form,
                                       EvaluationCommand& evaluation)
    : form_(form),
      evaluation_(evaluation),
      drill_(std::make_unique<WeakKeyDrillCommand>(form)) {
  setObjectName(QStringLiteral("KeyErrorMapCommand"));
  // If the action is not found, nothing is connected, but HibaTerkepClick can still be called
  // directly.
  if (QAction* item = form.ActionNamed(QStringLiteral("HibaTerkepItem"))) {
    connect(item, &QAction::triggered, this,
            &KeyErrorMapCommand::HibaTerkepClick);
  }
}

KeyErrorMapCommand::~KeyErrorMapCommand() = default;

void KeyErrorMapCommand::HibaTerkepClick() {
  const ShownEvaluation* shown = evaluation_.shown();
  if (shown == nullptr) {
    form_.prompter().Inform(kNoEvaluationForMap);
    return;
  }
  KeyErrorMapForm window(MapKeyErrors(shown->evaluation.tables),
                         QString::fromUtf8("a megjelenített értékelés"),
                         &form_.widget());
  drill_->Attach(window);
  // When exec_form is set it replaces exec(), so the window can be inspected without a modal loop.
  if (exec_form) {
    exec_form(window);
  } else {
    window.exec();
  }
}

}  // namespace billora
