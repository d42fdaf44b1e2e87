/*
 * Lists the pending roster requests that ReadRosterRequests finds, with buttons that take over or
 * refuse the selected one. Every decision ends in Refresh, which reads the requests again. Because
 * of this, the first rows always match requests_.pending in order, followed by one disabled row
 * for each skipped file. Selected maps the current row onto pending, and the two buttons are
 * enabled only while it returns a request. list_changed_ tells the opener that the class list may
 * have changed.
 */
#include "app/shell/kerelmek_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"

namespace billora {
namespace {

// Prints a four-digit year and two-digit month, day, hour and minute as year.month.day.
// hour:minute; snprintf truncates to the 64-byte buffer.
QString When(const RosterRequestTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d. %02d:%02d", time.year,
                time.month, time.day, time.hour, time.minute);
  return QString::fromLatin1(text);
}

}  // namespace

QString RequestsButtonCaption(std::size_t pending) {
  // %1 becomes the pending count, so 3 gives "&Kérelmek (3)…".
  return QString::fromUtf8("&Kérelmek (%1)…").arg(pending);
}

TKerelmekForm::TKerelmekForm(Prompter& prompter, RosterRequestPlace place,
                             RosterTakeOver station, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      place_(std::move(place)),
      station_(std::move(station)) {
  setObjectName(QStringLiteral("TKerelmekForm"));
  setWindowTitle(QString::fromUtf8("Névsor-kérelmek"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List"));
  take_ = new QPushButton(QString::fromUtf8("&Felvesz"), this);
  take_->setObjectName(QStringLiteral("FelveszBtn"));
  refuse_ = new QPushButton(QString::fromUtf8("&Elutasít"), this);
  refuse_->setObjectName(QStringLiteral("ElutasitBtn"));
  close_ = new QPushButton(QString::fromUtf8("&Bezár"), this);
  close_->setObjectName(QStringLiteral("BezarBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(take_);
  buttons->addWidget(refuse_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* box = new QVBoxLayout(this);
  box->addWidget(list_, 1);
  box->addLayout(buttons);
  resize(520, 300);
  connect(take_, &QPushButton::clicked, this, &TKerelmekForm::FelveszClick);
  connect(refuse_, &QPushButton::clicked, this, &TKerelmekForm::ElutasitClick);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // Moving to a skipped-file row or to no row disables both buttons.
  connect(list_, &QListWidget::currentRowChanged, this, [this] {
    const bool chosen = Selected() != nullptr;
    take_->setEnabled(chosen);
    refuse_->setEnabled(chosen);
  });
  Refresh();
}

void TKerelmekForm::Refresh() {
  // requests_ is replaced as a whole, so any pointer that Selected returned earlier is no longer
  // valid once this runs.
  requests_ = ReadRosterRequests(place_, SystemAccountOfOwner());
  list_->clear();
  for (const RosterRequest& request : requests_.pending) {
    list_->addItem(ToQString(request.student_class) + QStringLiteral(": ") +
                   ToQString(request.student_name) + QStringLiteral(", ") +
                   ToQString(request.monogram) + QStringLiteral("   (") +
                   ToQString(request.account) + QStringLiteral(", ") +
                   When(request.time) + QStringLiteral(")"));
  }
  // Files that are no requests are shown, so that the teacher can have
  // them removed, but cannot be chosen.
  for (const SkippedRosterRequest& skipped : requests_.skipped) {
    // Giving list_ as the parent adds the item after the pending rows.
    auto* item =
        new QListWidgetItem(QString::fromUtf8("Hibás kérelem: ") +
                                ToQString(skipped.file) + QStringLiteral(" (") +
                                ToQString(skipped.reason) + QStringLiteral(")"),
                            list_);
    // With no flags the row cannot be selected; Selected would return null for it in any case,
    // since its row is past the pending count.
    item->setFlags(Qt::NoItemFlags);
  }
  // The first request is preselected; with none pending, no row is current and both buttons stay
  // disabled.
  if (!requests_.pending.empty()) list_->setCurrentRow(0);
  take_->setEnabled(Selected() != nullptr);
  refuse_->setEnabled(Selected() != nullptr);
}

const RosterRequest* TKerelmekForm::Selected() const {
  const int row = list_->currentRow();
  // Rows at or past the pending count are skipped-file rows, and a row of -1 means nothing is
  // selected.
  if (row < 0 || static_cast<std::size_t>(row) >= requests_.pending.size()) {
    return nullptr;
  }
  return &requests_.pending[static_cast<std::size_t>(row)];
}

void TKerelmekForm::FelveszClick() {
  const RosterRequest* request = Selected();
  if (request == nullptr) return;
  // A step after the line was added may still fail: the editor reads the
  // list again in any case.
  list_changed_ = true;
  const Expected<void> taken =
      TakeOverRosterRequest(*request, place_, station_);
  // The error is shown, and the list is read again either way.
  if (!taken) prompter_.Error(taken.error());
  // Refresh comes last because it invalidates request.
  Refresh();
}

void TKerelmekForm::ElutasitClick() {
  const RosterRequest* request = Selected();
  if (request == nullptr) return;
  const Expected<void> refused = RefuseRosterRequest(*request, place_);
  if (!refused) prompter_.Error(refused.error());
  Refresh();
}

}  // namespace billora
