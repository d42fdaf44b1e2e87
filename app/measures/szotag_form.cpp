/*
 * A dialog that edits its own copy of the syllable options. Two radio buttons choose whether to
 * re-break the text, a line edit with up and down buttons holds the syllables per line, and a
 * check box sets the cumulative total. The stored options are pushed into the controls when the
 * dialog is built and again each time it is shown, so edits left from a cancelled run are reset.
 * Only ApplyClick writes into options_, and only when the line edit holds a whole number.
 */
#include "app/measures/szotag_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

// These bounds are shared by the arrows and by ApplyClick: a typed 40 is stored as 30, and a typed
// 2 as 5.
constexpr int kFewestSyllables = 5;
constexpr int kMostSyllables = 30;

}  // namespace

TSzotagForm::TSzotagForm(const SyllableOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName(QStringLiteral("TSzotagForm"));
  setWindowTitle(ToQString("Sz\xF3tagsz\xE1mol\xE1s be\xE1ll\xEDt\xE1sa"));

  // Both radio buttons have the group box as their parent, which makes them exclusive of each
  // other.
  auto* wrap_box = new QGroupBox(this);
  yes_r_btn_ =
      new QRadioButton(ToQString("Sz\xF6veg \xE1tt\xF6rdel\xE9se"), wrap_box);
  yes_r_btn_->setObjectName(QStringLiteral("YesRBtn"));
  no_r_btn_ = new QRadioButton(ToQString("Nincs t\xF6rdel\xE9s"), wrap_box);
  no_r_btn_->setObjectName(QStringLiteral("NoRBtn"));

  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setMaximumWidth(48);
  // UpDown1: the arrows beside Edit1.
  up_down1_ = new QWidget(this);
  up_down1_->setObjectName(QStringLiteral("UpDown1"));
  up_ = new QToolButton(up_down1_);
  up_->setObjectName(QStringLiteral("UpDown1Up"));
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(up_down1_);
  down_->setObjectName(QStringLiteral("UpDown1Down"));
  down_->setArrowType(Qt::DownArrow);
  // Zero margins and spacing stack the two arrows tightly, so they look like one spin control.
  auto* arrows = new QVBoxLayout(up_down1_);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(up_);
  arrows->addWidget(down_);

  auto* per_line = new QHBoxLayout;
  per_line->addWidget(edit1_);
  per_line->addWidget(up_down1_);
  per_line->addWidget(new QLabel(ToQString("sz\xF3tag / sor"), this));
  per_line->addStretch();
  auto* wrap_layout = new QVBoxLayout(wrap_box);
  wrap_layout->addWidget(yes_r_btn_);
  wrap_layout->addLayout(per_line);
  wrap_layout->addWidget(no_r_btn_);

  check_box1_ =
      new QCheckBox(ToQString("sz\xF3tagsz\xE1m g\xF6ngy\xF6l\xE9se"), this);
  check_box1_->setObjectName(QStringLiteral("CheckBox1"));

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OkBtn"));
  // OK is the default button, so Enter runs ApplyClick.
  ok_->setDefault(true);
  cancel_ = new QPushButton(ToQString("M\xE9gse"), this);
  cancel_->setObjectName(QStringLiteral("CancelBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wrap_box);
  layout->addWidget(check_box1_);
  layout->addLayout(buttons);

  // These use clicked rather than toggled, so only the user's click changes the enabled state;
  // ShowOptions sets that state itself.
  connect(yes_r_btn_, &QRadioButton::clicked, this, &TSzotagForm::YesRBtnClick);
  connect(no_r_btn_, &QRadioButton::clicked, this, &TSzotagForm::NoRBtnClick);
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(ok_, &QPushButton::clicked, this, &TSzotagForm::ApplyClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  ShowOptions();
}

void TSzotagForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowOptions();
}

void TSzotagForm::ShowOptions() {
  yes_r_btn_->setChecked(options_.rewrap);
  no_r_btn_->setChecked(!options_.rewrap);
  edit1_->setText(QString::number(options_.per_line));
  edit1_->setEnabled(options_.rewrap);
  up_down1_->setEnabled(options_.rewrap);
  check_box1_->setChecked(options_.cumulative);
}

void TSzotagForm::YesRBtnClick() {
  edit1_->setEnabled(true);
  up_down1_->setEnabled(true);
}

void TSzotagForm::NoRBtnClick() {
  edit1_->setEnabled(false);
  up_down1_->setEnabled(false);
}

// Steps from the edit's current text, so a typed value steps too; a non-number restarts from the
// stored count. For example, "abc" with a stored 12 and Up gives 13, and Up at 30 stays at 30.
void TSzotagForm::Step(int delta) {
  bool number = false;
  int value = edit1_->text().trimmed().toInt(&number);
  if (!number) value = options_.per_line;
  value = std::clamp(value + delta, kFewestSyllables, kMostSyllables);
  edit1_->setText(QString::number(value));
}

void TSzotagForm::ApplyClick() {
  bool number = false;
  // trimmed() lets " 12 " count as 12; an empty or non-numeric text fails toInt.
  const int value = edit1_->text().trimmed().toInt(&number);
  if (!number) {
    edit1_->setFocus();
    return;
  }
  options_.rewrap = yes_r_btn_->isChecked();
  // A typed number beyond the arrows' range is taken at the nearest end:
  // the re-breaking needs a few syllables and a line holds at most 115
  // characters.
  options_.per_line = std::clamp(value, kFewestSyllables, kMostSyllables);
  options_.cumulative = check_box1_->isChecked();
  accept();
}

}  // namespace billora
