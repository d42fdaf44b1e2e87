#include "app/typing/keyboard_command.h"

#include <QAction>

#include "app/shell/main_form.h"
#include "app/typing/btn_form.h"
#include "app/typing/sound_player.h"
#include "app/typing/writing_aids.h"

namespace billora {

KeyboardCommand::KeyboardCommand(TMainForm& form)
    : QObject(&form), form_(form) {
  setObjectName(QStringLiteral("KeyboardCommand"));
  if (QAction* item = form.ActionNamed(QStringLiteral("BillItem"))) {
    connect(item, &QAction::triggered, this, &KeyboardCommand::BillItemClick);
  }
}

void KeyboardCommand::BillItemClick() {
  SoundPlayer& sounds = form_.aids().sounds();
  TBtnForm window(
      form_.prompter(), [&sounds] { sounds.PlayKeySound(); }, &form_);
  if (exec_form) {
    exec_form(window);
  } else {
    window.exec();
  }
}

}  // namespace billora
