/*
 * Builds the dialog that asks for the period and scope of a CSV history export. The caller reads
 * the two date edits and the whole-class box through their accessors after exec() returns
 * Accepted. The period starts kFortnightBefore days before today and ends today. The save and
 * cancel buttons are the box's Ok and Cancel, renamed and mapped to accept and reject.
 */
#include "app/records/history_export_form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace billora {

// Both date edits are made here with the same display format and calendar popup; the object name
// lets tests and lookups find each one.
QDateEdit* HistoryDateEdit(QDate date, const char* name, QWidget* parent) {
  auto* edit = new QDateEdit(date, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
  edit->setCalendarPopup(true);
  return edit;
}

HistoryExportForm::HistoryExportForm(const QString& student_name,
                                     const QString& class_name, QDate today,
                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("HistoryExportForm"));
  setWindowTitle(QString::fromUtf8("Táblázat (CSV) - ") + student_name);
  // The caller's today sets both defaults, so tests can fix the period.
  first_ = HistoryDateEdit(today.addDays(-kFortnightBefore), "FirstDay", this);
  last_ = HistoryDateEdit(today, "LastDay", this);
  whole_class_ = new QCheckBox(
      QString::fromUtf8("Az egész osztály (%1)").arg(class_name), this);
  whole_class_->setObjectName(QStringLiteral("WholeClass"));
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("&Első nap:"), first_);
  form->addRow(QString::fromUtf8("&Utolsó nap:"), last_);
  form->addRow(whole_class_);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("&Mentés"));
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(QString::fromUtf8("&Mégse"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

}  // namespace billora
