/*
 * Runs the page-margin dialog. Each side gets a row, built in Side order, that holds a line edit
 * and a counter in tenths. Apply reads the line edit's text. The arrow buttons and the Up and Down
 * keys step the counter. ShowMargins sets the text and the counter together, and SetCounter clamps
 * the counter and rewrites the text from it. Typing changes only the text, so a step after typing
 * starts from the last counter, not from the typed value. The result stays in margins_ until Apply
 * replaces it and accepts.
 */
#include "app/shell/margo_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/qt_text.h"
#include "engine/shell/margin_rules.h"

namespace billora {
namespace {

// Both tables are indexed by Side, so their order must stay top, left, right, bottom, as in the
// enum.
constexpr const char* kSideLabels[4] = {kTopMarginLabel, kLeftMarginLabel,
                                        kRightMarginLabel, kBottomMarginLabel};
constexpr const char* kSideNames[4] = {"Felso", "Bal", "Jobb", "Also"};

// Auto-repeat lets a held button keep stepping, and with no focus policy a click leaves keyboard
// focus where it was.
QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(18, 12);
  return button;
}

}  // namespace

TMargoForm::TMargoForm(const PageMargins& margins, QWidget* parent)
    : QDialog(parent), margins_(margins) {
  setObjectName(QStringLiteral("TMargoForm"));
  setWindowTitle(ToQString(kMarginDialogCaption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // The grid row equals the side index, and each edit gets this dialog as its event filter so its
  // arrow keys reach eventFilter.
  for (int side = kTop; side <= kBottom; ++side) {
    MarginBox& box = boxes_[side];
    box.edit = new QLineEdit(this);
    box.edit->setObjectName(QString::fromLatin1(kSideNames[side]) +
                            QStringLiteral("Edit"));
    box.edit->setFixedWidth(60);
    box.edit->installEventFilter(this);
    box.up = ArrowButton(Qt::UpArrow, this);
    box.down = ArrowButton(Qt::DownArrow, this);
    // The side is captured by value so each button's lambda keeps its own row.
    const auto s = static_cast<Side>(side);
    connect(box.up, &QToolButton::clicked, this,
            [this, s] { SetCounter(s, Counter(s) + 1); });
    connect(box.down, &QToolButton::clicked, this,
            [this, s] { SetCounter(s, Counter(s) - 1); });
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(box.up);
    arrows->addWidget(box.down);
    auto* label = new QLabel(ToQString(kSideLabels[side]), this);
    label->setBuddy(box.edit);
    grid->addWidget(label, side, 0);
    grid->addWidget(box.edit, side, 1);
    grid->addLayout(arrows, side, 2);
    grid->addWidget(new QLabel(ToQString(kCentimetreUnit), this), side, 3);
  }

  restore_ = new QPushButton(ToQString(kRestoreDefaultsButton), this);
  restore_->setObjectName(QStringLiteral("RestoreButton"));
  cancel_ = new QPushButton(ToQString(kCancelMarginsButton), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  apply_ = new QPushButton(ToQString(kApplyMarginsButton), this);
  apply_->setObjectName(QStringLiteral("ApplyButton"));
  // Enter in a box must not apply behind the user's back.
  for (QPushButton* button : {restore_, cancel_, apply_})
    button->setAutoDefault(false);
  layout->addWidget(restore_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cancel_);
  buttons->addWidget(apply_);
  layout->addLayout(buttons);
  connect(restore_, &QPushButton::clicked, this, &TMargoForm::RestoreDefaults);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, &TMargoForm::Apply);

  // The boxes are filled only after all four rows exist, and the dialog's size is then fixed from
  // the finished layout.
  ShowMargins(margins_);
  setFixedSize(sizeHint());
}

void TMargoForm::ShowMargins(const PageMargins& margins) {
  // Same top, left, right, bottom order as Side, so values[side] lines up with boxes_[side].
  const double values[4] = {margins.top_cm, margins.left_cm, margins.right_cm,
                            margins.bottom_cm};
  for (int side = kTop; side <= kBottom; ++side) {
    boxes_[side].edit->setText(ToQString(MarginBoxText(values[side])));
    boxes_[side].counter = MarginCounter(values[side]);
  }
}

void TMargoForm::SetCounter(Side side, int counter) {
  MarginBox& box = boxes_[side];
  // Steps out of range stop at the limit: with the counter at kMarginCounterMax, another up step
  // leaves it there. The box text is regenerated either way, which replaces anything typed.
  box.counter = std::clamp(counter, kMarginCounterMin, kMarginCounterMax);
  box.edit->setText(ToQString(CounterBoxText(box.counter)));
}

void TMargoForm::RestoreDefaults() {
  ShowMargins(kDefaultPageMargins);
  // Focus moves to the apply button once the defaults are shown.
  apply_->setFocus();
}

void TMargoForm::Apply() {
  MarginTexts texts;
  texts.top = FromQString(boxes_[kTop].edit->text());
  texts.left = FromQString(boxes_[kLeft].edit->text());
  texts.right = FromQString(boxes_[kRight].edit->text());
  texts.bottom = FromQString(boxes_[kBottom].edit->text());
  // The current margins are passed along with all four texts, and the result replaces margins_
  // before accept closes the dialog with OK.
  margins_ = MarginsFromTexts(margins_, texts);
  accept();
}

void TMargoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each time the dialog opens, focus starts on cancel rather than in a box.
  cancel_->setFocus();
}

bool TMargoForm::eventFilter(QObject* watched, QEvent* event) {
  // The arrow keys in a box work its up-down control.
  if (event->type() == QEvent::KeyPress) {
    // Up and Down on a watched edit step that side and are consumed, so the edit never sees them.
    // Other keys and other widgets go on to QDialog's filter.
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (int side = kTop; side <= kBottom; ++side) {
      if (watched != boxes_[side].edit) continue;
      const auto s = static_cast<Side>(side);
      if (key == Qt::Key_Up) {
        SetCounter(s, Counter(s) + 1);
        return true;
      }
      if (key == Qt::Key_Down) {
        SetCounter(s, Counter(s) - 1);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace billora
