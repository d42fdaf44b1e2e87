/*
 * Builds the sound mode dialog and maps between a mode number 0..2 and its radio button. The three
 * buttons share one group box, so Qt's auto-exclusive radio buttons keep exactly one checked once
 * SetMode has run. OK accepts and the cancel button rejects, and the caller reads the result with
 * Mode.
 */
#include "app/typing/hang_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace billora {

THangForm::THangForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HangForm"));
  setWindowTitle(QStringLiteral("Ritmavo"));
  auto* group = new QGroupBox(QStringLiteral("  Hangok  "), this);
  auto* group_layout = new QVBoxLayout(group);
  const char* captions[3] = {"  Nincs", "  Billenyűzet", "  Ütemezés"};
  // Button index and mode number are the same; button i gets the object name RadioButton(i+1), so
  // mode 0 is RadioButton1.
  for (int mode = 0; mode < 3; ++mode) {
    buttons_[mode] = new QRadioButton(QString::fromUtf8(captions[mode]), group);
    buttons_[mode]->setObjectName(
        QStringLiteral("RadioButton%1").arg(mode + 1));
    group_layout->addWidget(buttons_[mode]);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("&Mégse"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // Mode 0 is checked from the start, so Mode finds a checked button even if the caller never sets
  // one.
  SetMode(0);
}

void THangForm::SetMode(int mode) {
  // A mode outside 0..2 falls back to the first button, e.g. SetMode(5) or SetMode(-1) checks mode
  // 0.
  buttons_[mode >= 0 && mode < 3 ? mode : 0]->setChecked(true);
}

int THangForm::Mode() const {
  for (int mode = 0; mode < 3; ++mode) {
    if (buttons_[mode]->isChecked()) return mode;
  }
  // Reached only when no button is checked, which reads as mode 0, the same as SetMode's fallback.
  return 0;
}

}  // namespace billora
