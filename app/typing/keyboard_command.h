#pragma once
// BillItemClick: the help menu's "&Billentyűzet" opens the keyboard practice
// window over the main window, with the key sound of the sound settings.

#include <QObject>
#include <functional>

namespace billora {

class TBtnForm;
class TMainForm;

class KeyboardCommand : public QObject {
  Q_OBJECT

 public:
  explicit KeyboardCommand(TMainForm& form);

  void BillItemClick();

  // The window runs through this (QDialog::exec by default); tests look at
  // the open window here.
  std::function<int(TBtnForm&)> exec_form;

 private:
  TMainForm& form_;
};

}  // namespace billora
