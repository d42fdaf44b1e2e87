#pragma once
// The work menu's "Hibatérkép": the keys and fingers the shown evaluation's
// errors fell on, on the keyboard picture.

#include <QObject>
#include <functional>
#include <memory>

namespace billora {

class EvaluationCommand;
class KeyErrorMapForm;
class WeakKeyDrillCommand;
class WindowContext;

inline constexpr char kNoEvaluationForMap[] =
    "\r\nNincs megjelen\xEDtett \xE9rt\xE9kel\xE9s.\r\n\r\n"
    "El\xF5"
    "bb jav\xEDtson ki egy dolgozatot!";

class KeyErrorMapCommand : public QObject {
  Q_OBJECT

 public:
  KeyErrorMapCommand(WindowContext& form, EvaluationCommand& evaluation);
  ~KeyErrorMapCommand() override;

  void HibaTerkepClick();

  // The window runs through this (QDialog::exec by default); tests look at
  // the open window here.
  std::function<int(KeyErrorMapForm&)> exec_form;

  // The window's drill button; every error map window is attached to it.
  WeakKeyDrillCommand& drill() { return *drill_; }

 private:
  WindowContext& form_;
  EvaluationCommand& evaluation_;
  std::unique_ptr<WeakKeyDrillCommand> drill_;
};

}  // namespace billora
