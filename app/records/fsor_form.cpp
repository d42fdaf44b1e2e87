/*
 * Builds the exercise checklist of a task series, where a tick means the exercise is still to do
 * and the first ticked one is shown in bold as the next exercise. The constructor fills the list
 * from statuses_ in order, so list row i and statuses_[i] describe the same exercise; ItemClicked
 * and OkClick index statuses_ by row on that basis. Clicking an item refreshes the label and puts
 * that exercise's info in the caption. OK stores the first ticked label in chosen_label_ and
 * accepts, and the third button closes with kFsorMaiMunka.
 */
#include "app/records/fsor_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"

namespace billora {

TFsorForm::TFsorForm(std::vector<ExerciseStatus> statuses,
                     const std::string& caption, bool mai_munka,
                     QWidget* parent)
    : QDialog(parent), statuses_(std::move(statuses)) {
  setObjectName(QStringLiteral("TFsorForm"));
  setWindowTitle(ToQString(caption));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("CheckListBox1"));
  for (const ExerciseStatus& status : statuses_) {
    auto* item = new QListWidgetItem(ToQString(status.label), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The state is inverted: a done exercise starts unticked and an undone one ticked.
    item->setCheckState(status.done ? Qt::Unchecked : Qt::Checked);
  }
  auto* label1 = new QLabel(QString::fromUtf8("Következő gyakorlat:"), this);
  label2_ = new QLabel(this);
  label2_->setObjectName(QStringLiteral("Label2"));
  QFont bold = label2_->font();
  bold.setBold(true);
  label2_->setFont(bold);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("BitBtn1"));
  ok_->setDefault(true);
  exit_ = new QPushButton(QString::fromUtf8("Kilépés"), this);
  exit_->setObjectName(QStringLiteral("BitBtn2"));
  mai_munka_ = new QPushButton(QStringLiteral("&Mai munka"), this);
  mai_munka_->setObjectName(QStringLiteral("BitBtn3"));
  // The button is disabled unless the caller passes true.
  mai_munka_->setEnabled(mai_munka);

  auto* next = new QHBoxLayout;
  next->addWidget(label1);
  next->addWidget(label2_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(exit_);
  buttons->addWidget(mai_munka_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(next);
  layout->addLayout(buttons);
  resize(360, 420);

  connect(ok_, &QPushButton::clicked, this, &TFsorForm::OkClick);
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(mai_munka_, &QPushButton::clicked, this,
          [this] { done(kFsorMaiMunka); });
  connect(list_, &QListWidget::itemClicked, this, &TFsorForm::ItemClicked);

  // On opening, the label and current row follow the first ticked item; with nothing ticked the
  // label is empty and no row is made current.
  ShowFirstTicked();
  const int first = FirstTicked();
  if (first >= 0) list_->setCurrentRow(first);
}

std::vector<bool> TFsorForm::Ticked() const {
  std::vector<bool> ticked;
  for (int row = 0; row < list_->count(); ++row) {
    ticked.push_back(list_->item(row)->checkState() == Qt::Checked);
  }
  return ticked;
}

// Returns -1 when the list is empty or nothing is ticked; for states unticked, ticked, ticked it
// returns 1.
int TFsorForm::FirstTicked() const {
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->checkState() == Qt::Checked) return row;
  }
  return -1;
}

void TFsorForm::ShowFirstTicked() {
  const int first = FirstTicked();
  label2_->setText(first >= 0 ? list_->item(first)->text() : QString());
}

void TFsorForm::ItemClicked() {
  ShowFirstTicked();
  const int row = list_->currentRow();
  // currentRow() is -1 when no row is current, so the caption is only changed for a row that has a
  // status.
  if (row >= 0 && row < static_cast<int>(statuses_.size())) {
    setWindowTitle(ToQString(statuses_[row].info));
  }
}

// With nothing ticked, the selected exercise is the one to repeat.
void TFsorForm::OkClick() {
  // If nothing is ticked, the selected item is ticked so it becomes the chosen one; with no
  // selection either, chosen_label_ ends up empty.
  if (FirstTicked() < 0) {
    for (QListWidgetItem* item : list_->selectedItems()) {
      item->setCheckState(Qt::Checked);
    }
  }
  const int first = FirstTicked();
  chosen_label_ =
      first >= 0 ? statuses_[static_cast<std::size_t>(first)].label : "";
  accept();
}

}  // namespace billora
