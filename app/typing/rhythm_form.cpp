/*
 * Builds the rhythm tempo dialog. A line edit, pre-filled with the beats per minute, is filtered
 * key by key through eventFilter, and OK hands the number to RhythmIntervalMs. A value it accepts
 * stores the interval and closes the dialog; any other value warns and keeps the dialog open.
 * Refused keys call beep, which defaults to QApplication::beep.
 */
#include "app/typing/rhythm_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/typing/rhythm.h"

namespace billora {
namespace {

constexpr char kWrongValue[] = "Hib\xE1s \xE9rt\xE9k";

}  // namespace

TUtemForm::TUtemForm(Prompter& prompter, int beats_per_minute, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName(QStringLiteral("UtemForm"));
  setWindowTitle(QStringLiteral("Ritmavo"));
  auto* label = new QLabel(QString::fromUtf8("Ütem (30-200):"), this);
  edit1_ = new QLineEdit(QString::number(beats_per_minute), this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  // The dialog filters the edit's own key presses before the edit sees them.
  edit1_->installEventFilter(this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("Mégse"), this);
  connect(ok, &QPushButton::clicked, this, &TUtemForm::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(edit1_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  beep = [] { QApplication::beep(); };
}

void TUtemForm::OkClick() {
  bool number = false;
  // Empty or non-numeric text leaves number false, so it gets the same warning as a number
  // RhythmIntervalMs refuses.
  const int value = edit1_->text().toInt(&number);
  const std::optional<int> interval =
      number ? RhythmIntervalMs(value) : std::nullopt;
  if (!interval) {
    prompter_.Warn(kWrongValue);
    return;
  }
  // interval_ changes only on a valid value; a warned value leaves it as it was.
  interval_ = *interval;
  accept();
}

// Edit1Keypress: the digits and Backspace; Enter and Esc still reach the
// dialog's buttons.
bool TUtemForm::eventFilter(QObject* watched, QEvent* event) {
  // Other objects and other events go on to the base filter untouched.
  if (watched != edit1_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
      // Returning false lets these keys through, so the edit deletes and the dialog's buttons
      // still get Enter and Esc.
      return false;
    default:
      break;
  }
  const QString text = key->text();
  if (text.isEmpty())
    return false;  // caret and modifier keys make no character
  // A single character passes only if RhythmBoxAccepts allows its Latin-1 code; a character
  // outside Latin-1 becomes 0 there. Text longer than one character is refused.
  if (text.size() == 1 && RhythmBoxAccepts(text.at(0).toLatin1())) return false;
  if (beep) beep();
  // Returning true swallows the key, so it never reaches the edit.
  return true;
}

}  // namespace billora
