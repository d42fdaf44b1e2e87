#pragma once
// The correction-key switch (ToolButton5 and the menu item SetJavtbil) and
// the modified mark of the status bar. The switch can only be changed while
// the text is unmodified, so a work is typed under one rule from its first
// keystroke to its last.

namespace billora {

class WindowContext;

class CorrectionSwitch {
 public:
  explicit CorrectionSwitch(WindowContext& form);

  // ShowModified: panel 1 reads "Módosítva " and the switch is locked, or
  // panel 1 is emptied and the switch is freed again (not in teacher mode or
  // a read-only view).
  void ShowModified(bool modified);

  // JavBilClick / SetJavBillItem: turns the correction keys on or off and
  // shows the new state on the button and the menu item.
  void JavBilClick();

  // The button's look, hint and the item's check mark from CorrectionKeysOn.
  void ShowCorrectionKeys();

 private:
  void SetSwitchEnabled(bool enabled);

  WindowContext& form_;
};

}  // namespace billora
