/*
 * A modal dialog in which the teacher overrules one row's error count. The old count sits
 * read-only on the left, and a spin box that starts at that count sits on the right. Focus starts
 * on the cancel button, and the first change of the spin box moves the default and the focus to
 * OK. NewLineErrors() reads the spin box text each time it is called, so it gives whatever value
 * the box shows at that moment.
 */
#include "app/measures/hiba_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

// A row holds at most three errors, a missing or extra line two; a count
// of one digit keeps the row's two-character prefix.
constexpr int kMaxLineErrors = 9;

}  // namespace

THibaForm::THibaForm(int row_number, const std::string& old_errors,
                     QWidget* parent)
    : QDialog(parent), old_errors_(old_errors) {
  setObjectName(QStringLiteral("THibaForm"));
  setWindowTitle(
      ToQString("Hiba korrekci\xF3 - " + std::to_string(row_number) + ". sor"));
  label1_ = new QLabel(QStringLiteral("Hiba"), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setStyleSheet(QStringLiteral("color: red;"));
  label2_ = new QLabel(ToQString("Helyesb\xEDtve"), this);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setStyleSheet(QStringLiteral("color: green;"));
  eh_in_ = new QLineEdit(ToQString(old_errors), this);
  eh_in_->setObjectName(QStringLiteral("EHin"));
  eh_in_->setReadOnly(true);
  eh_out_ = new QSpinBox(this);
  eh_out_->setObjectName(QStringLiteral("EHout"));
  eh_out_->setRange(0, kMaxLineErrors);
  // toInt gives 0 for a text that is not a whole number, so such an old count starts the box at 0;
  // a count above 9 is clamped because the range is set first.
  eh_out_->setValue(ToQString(old_errors).toInt());
  bit_btn1_ = new QPushButton(QStringLiteral("OK"), this);
  bit_btn1_->setObjectName(QStringLiteral("BitBtn1"));
  bit_btn2_ = new QPushButton(ToQString("M\xE9gse"), this);
  bit_btn2_->setObjectName(QStringLiteral("BitBtn2"));
  // With auto-default off, a button does not become the default just by getting focus; showEvent
  // and HibaChange move the default themselves.
  bit_btn1_->setAutoDefault(false);
  bit_btn2_->setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(label1_, 0, 0);
  fields->addWidget(label2_, 0, 1);
  fields->addWidget(eh_in_, 1, 0);
  fields->addWidget(eh_out_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bit_btn1_);
  buttons->addWidget(bit_btn2_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  // The connection is made after the initial setValue, so only the teacher's changes, by arrow or
  // by typing, move the default to OK.
  connect(eh_out_, &QSpinBox::valueChanged, this, &THibaForm::HibaChange);
  connect(bit_btn1_, &QPushButton::clicked, this, &THibaForm::OKClick);
  connect(bit_btn2_, &QPushButton::clicked, this, &QDialog::reject);
}

// The box has no prefix or suffix, so its text is just the digits of the value, e.g. "3".
std::string THibaForm::NewLineErrors() const {
  return FromQString(eh_out_->text());
}

// The teacher starts on "Mégse", so an Enter pressed by mistake changes
// nothing.
void THibaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  bit_btn2_->setDefault(true);
  bit_btn2_->setFocus();
}

// Once a count is chosen, Enter confirms it.
void THibaForm::HibaChange() {
  bit_btn2_->setDefault(false);
  bit_btn1_->setDefault(true);
  bit_btn1_->setFocus();
}

// Accepting stores nothing; the new count is read back from the spin box afterwards.
void THibaForm::OKClick() { accept(); }

}  // namespace billora
