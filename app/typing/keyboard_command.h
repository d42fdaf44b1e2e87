#pragma once
// BillItemClick: the help menu's "&Billentyűzet" opens the keyboard practice
// window over the main window, with the key sound of the sound settings.

#include <QObject>
#include <functional>

namespace billora {

class SoundPlayer;
class TBtnForm;
class WindowContext;

class KeyboardCommand : public QObject {
  Q_OBJECT

 public:
  KeyboardCommand(WindowContext& form, SoundPlayer& sounds);

  void BillItemClick();

  // The window runs through this (QDialog::exec by default); tests look at
  // the open window here.
  std::function<int(TBtnForm&)> exec_form;

 private:
  WindowContext& form_;
  SoundPlayer& sounds_;
};

}  // namespace billora
