/*
 * Connects the main window's BillItem action to BillItemClick. That method builds the keyboard
 * practice window on the stack, with a callback that plays the key sound, and runs it modally
 * through exec_form when one is set.
 */
#include "app/typing/keyboard_command.h"

#include <QAction>
#include <QMainWindow>

#include "app/shell/window_context.h"
#include "app/typing/btn_form.h"
#include "app/typing/sound_player.h"

namespace billora {

KeyboardCommand::KeyboardCommand(WindowContext& form, SoundPlayer& sounds)
    : form_(form), sounds_(sounds) {
  setObjectName(QStringLiteral("KeyboardCommand"));
  // If the window has no action named BillItem, nothing is connected.
  if (QAction* item = form.ActionNamed(QStringLiteral("BillItem"))) {
    connect(item, &QAction::triggered, this, &KeyboardCommand::BillItemClick);
  }
}

void KeyboardCommand::BillItemClick() {
  TBtnForm window(
      form_.prompter(), [this] { sounds_.PlayKeySound(); }, &form_.widget());
  // The window lives only for this call, so exec_form must finish with it before returning.
  if (exec_form) {
    exec_form(window);
  } else {
    window.exec();
  }
}

}  // namespace billora
