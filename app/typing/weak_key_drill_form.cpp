/*
 * Builds the modal dialog that shows a weak-key drill before it is saved: the keys it trains, the
 * keys no word could cover, each key's share in the pool texts against its share in the drill, the
 * drill text itself, and a box asking for it to become a task-series exercise too. Every widget
 * gets an object name, so findChild can find it, and the header's accessors hand the same pointers
 * out. The dialog saves nothing itself: it only closes as accepted or rejected.
 */
#include "app/typing/weak_key_drill_form.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"
#include "engine/typing/key_error_map.h"

namespace billora {
namespace {

// Joins the key names with a comma and a space; an empty list gives an empty string, so the label
// then ends right after its caption.
QString KeyList(const std::vector<int>& keys) {
  QStringList names;
  for (const int key : keys) names << ToQString(KeyName(key));
  return names.join(QStringLiteral(", "));
}

// Takes a share between 0 and 1: 0.0912 becomes 9.12, is printed as "9.1" and turns into "9,1 %"
// with a decimal comma.
QString Percent(double share) {
  return QString::number(share * 100, 'f', 1).replace('.', ',') +
         QStringLiteral(" %");
}

}  // namespace

QString DrillShareText(const DrillKeyShare& share) {
  return ToQString(KeyName(share.button)) + QStringLiteral("  ") +
         Percent(share.pool_share) + QString::fromUtf8(" → ") +
         Percent(share.drill_share);
}

WeakKeyDrillForm::WeakKeyDrillForm(const WeakKeyDrill& drill, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("WeakKeyDrillForm"));
  setWindowTitle(QString::fromUtf8("Gyakorló szöveg"));
  auto* layout = new QVBoxLayout(this);

  keys_ = new QLabel(
      QString::fromUtf8("Gyakorolt billentyűk: ") + KeyList(drill.covered),
      this);
  keys_->setObjectName(QStringLiteral("DrillKeys"));
  layout->addWidget(keys_);
  not_covered_ = new QLabel(this);
  not_covered_->setObjectName(QStringLiteral("DrillNotCovered"));
  // The label exists and is added to the layout even when every key was covered; it is then
  // hidden, so NotCovered never returns null.
  if (!drill.not_covered.empty()) {
    not_covered_->setText(
        QString::fromUtf8(
            "Ezekhez a billentyűkhöz nincs szó az etalonokban: ") +
        KeyList(drill.not_covered));
  } else {
    not_covered_->hide();
  }
  layout->addWidget(not_covered_);

  layout->addWidget(new QLabel(
      QString::fromUtf8("Gyakoriság (az etalonok szövegében → a gyakorló "
                        "szövegben):"),
      this));
  shares_ = new QListWidget(this);
  shares_->setObjectName(QStringLiteral("DrillShares"));
  for (const DrillKeyShare& share : drill.shares) {
    shares_->addItem(DrillShareText(share));
  }
  shares_->setMaximumHeight(120);
  layout->addWidget(shares_);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("DrillText"));
  text_->setReadOnly(true);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // With no wrapping, each drill line stays on one screen line, as it will stand in the etalon.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The drill text has CR LF line ends. Each pair becomes one LF, so every line ends in a single
  // break in the editor.
  text_->setPlainText(
      ToQString(drill.text)
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  text_->setMinimumSize(560, 260);
  layout->addWidget(text_);

  as_exercise_ =
      new QCheckBox(QString::fromUtf8("Feladatsor gyakorlataként is"), this);
  as_exercise_->setObjectName(QStringLiteral("DrillAsExercise"));
  layout->addWidget(as_exercise_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  save_ = new QPushButton(QString::fromUtf8("&Mentés etalonként…"), this);
  save_->setObjectName(QStringLiteral("DrillSave"));
  // As the default button, Enter in the dialog means save.
  save_->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("Mégse"), this);
  cancel->setObjectName(QStringLiteral("DrillCancel"));
  buttons->addWidget(save_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Save only accepts the dialog. Whoever runs it reads the result and the AsExercise box and does
  // the saving.
  connect(save_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace billora
