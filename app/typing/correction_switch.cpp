/*
 * Keeps the correction-key switch (a menu item and a toolbar button) and the modified mark in
 * status panel 1 in step with the shared program state. ShowModified writes or clears the mark and
 * locks the switch while the text is modified. JavBilClick flips correction_keys_on in that state,
 * then ShowCorrectionKeys redraws the check mark, icon and hints from it. Both actions are looked
 * up on each call, the item by name through the window context and the button by object name, and
 * any step whose action is missing is skipped.
 */
#include "app/typing/correction_switch.h"

#include <QAction>
#include <QMainWindow>
#include <QStyle>

#include "app/shell/window_context.h"

namespace billora {
namespace {

// "Módosítva " in CP1250, with its trailing space.
constexpr char kModifiedMark[] =
    "M\xF3"
    "dos\xEDtva ";
// Hints as "short|long": the tool tip, then the status tip.
constexpr char kKeysOnHint[] =
    "Javítóbillentyűk aktívak| Javítóbillentyűk ki- és bekapcsolása";
constexpr char kKeysOffHint[] =
    "Javítóbillentyűk letiltva| Javítóbillentyűk ki- és bekapcsolása";

// Looked up on every call rather than kept, so a missing button yields null and each caller skips
// it.
QAction* SwitchButton(const WindowContext& form) {
  return form.widget().findChild<QAction*>(QStringLiteral("ToolButton5"));
}

}  // namespace

// Made checkable at once, or the setChecked in ShowCorrectionKeys would have no visible effect.
CorrectionSwitch::CorrectionSwitch(WindowContext& form) : form_(form) {
  if (QAction* item = form_.ActionNamed(QStringLiteral("SetJavBillItem"))) {
    item->setCheckable(true);
  }
}

void CorrectionSwitch::SetSwitchEnabled(bool enabled) {
  // The toolbar button follows the menu item's enabled state.
  if (QAction* item = form_.ActionNamed(QStringLiteral("SetJavBillItem"))) {
    item->setEnabled(enabled);
  }
  if (QAction* button = SwitchButton(form_)) button->setEnabled(enabled);
}

void CorrectionSwitch::ShowModified(bool modified) {
  const std::string mark = modified ? kModifiedMark : "";
  // The panel is written only when its text differs, so repeated calls leave an unchanged panel
  // alone.
  if (form_.PanelText(1) != mark) form_.SetPanelText(1, mark);
  if (modified) {
    SetSwitchEnabled(false);
  } else if (!form_.state().teacher_mode && !form_.state().read_only_view) {
    SetSwitchEnabled(true);
  }
}

void CorrectionSwitch::JavBilClick() {
  ProgramState& state = form_.state();
  state.correction_keys_on = !state.correction_keys_on;
  ShowCorrectionKeys();
}

void CorrectionSwitch::ShowCorrectionKeys() {
  const bool on = form_.state().correction_keys_on;
  if (QAction* item = form_.ActionNamed(QStringLiteral("SetJavBillItem"))) {
    item->setChecked(on);
  }
  QAction* button = SwitchButton(form_);
  if (button == nullptr) return;
  // Images 25 and 26 of the original toolbar: keys on, keys off.
  button->setIcon(form_.widget().style()->standardIcon(
      on ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
  // section(0, 0) takes the text before the first '|' and section(1) everything after it, so the
  // status tip keeps its leading space.
  const QString hint = QString::fromUtf8(on ? kKeysOnHint : kKeysOffHint);
  button->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
  button->setStatusTip(hint.section(QLatin1Char('|'), 1));
}

}  // namespace billora
