/*
 * Lets the teacher pick which of a student's works the key and finger map covers, using four radio
 * buttons, two date edits and a series list. Touching a date or picking a series checks its own
 * button. Period turns the checked choice into a day range or a series name, and PeriodName words
 * that choice for the map's title. Both test the buttons in the same order, so the title matches
 * the works.
 */
#include "app/records/key_map_period_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/records/history_export_form.h"
#include "app/shell/qt_text.h"

namespace billora {
namespace {

// The fortnight ends today: today and the 13 days before it.
CalendarDay DayOf(QDate date) {
  // Copies a QDate's year, month and day into the engine's calendar day.
  return {date.year(), date.month(), date.day()};
}

QRadioButton* Choice(const char* text, const char* name, QWidget* parent) {
  auto* button = new QRadioButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

KeyMapPeriodForm::KeyMapPeriodForm(const QString& student_name, QDate today,
                                   const std::vector<std::string>& series,
                                   QWidget* parent)
    : QDialog(parent), today_date_(today) {
  setObjectName(QStringLiteral("KeyMapPeriodForm"));
  setWindowTitle(QString::fromUtf8("Hibatérkép az időszakra - ") +
                 student_name);
  today_ = Choice("&Mai munka", "Today", this);
  fortnight_ = Choice("Az &utolsó 14 nap", "Fortnight", this);
  span_ = Choice("&Napok:", "Span", this);
  series_ = Choice("&Feladatsor:", "Series", this);
  // The fortnight is the starting choice, and its days are shown in the span edits too.
  fortnight_->setChecked(true);
  // The edits get their dates before the connections below, so these starting dates leave the
  // fortnight checked.
  first_ = HistoryDateEdit(today.addDays(-kFortnightBefore), "FirstDay", this);
  last_ = HistoryDateEdit(today, "LastDay", this);
  series_list_ = new QComboBox(this);
  series_list_->setObjectName(QStringLiteral("SeriesList"));
  for (const std::string& name : series) series_list_->addItem(ToQString(name));
  // With no series the series button cannot be checked, so the user cannot pick a series that is
  // not there.
  series_->setEnabled(!series.empty());
  // A date or a series picked is a choice made.
  connect(first_, &QDateEdit::dateChanged, span_,
          [this] { span_->setChecked(true); });
  connect(last_, &QDateEdit::dateChanged, span_,
          [this] { span_->setChecked(true); });
  // activated comes only from the user's pick, so filling the list above does not check the series
  // button.
  connect(series_list_, &QComboBox::activated, series_,
          [this] { series_->setChecked(true); });

  auto* grid = new QGridLayout;
  grid->addWidget(today_, 0, 0, 1, 3);
  grid->addWidget(fortnight_, 1, 0, 1, 3);
  grid->addWidget(span_, 2, 0);
  grid->addWidget(first_, 2, 1);
  grid->addWidget(last_, 2, 2);
  grid->addWidget(series_, 3, 0);
  grid->addWidget(series_list_, 3, 1, 1, 2);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)
      ->setText(QString::fromUtf8("&Hibatérkép"));
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(QString::fromUtf8("&Mégse"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

KeyErrorPeriod KeyMapPeriodForm::Period() const {
  KeyErrorPeriod period;
  // A checked series counts only while the list has a current item; otherwise the choice falls
  // through to the day choices.
  if (series_->isChecked() && series_list_->currentIndex() >= 0) {
    period.series = FromQString(series_list_->currentText());
  } else if (today_->isChecked()) {
    period.days = billora::Period{DayOf(today_date_), DayOf(today_date_)};
  } else if (span_->isChecked()) {
    period.days = billora::Period{DayOf(first_->date()), DayOf(last_->date())};
  } else {
    period.days = billora::Period{DayOf(today_date_.addDays(-kFortnightBefore)),
                                  DayOf(today_date_)};
  }
  return period;
}

QString KeyMapPeriodForm::PeriodName() const {
  if (series_->isChecked() && series_list_->currentIndex() >= 0) {
    return series_list_->currentText() + QString::fromUtf8(" feladatsor");
  }
  if (today_->isChecked()) return QStringLiteral("ma");
  if (span_->isChecked()) {
    // A span names its two days in the form the date edits show, with an en dash between them.
    const QString format = QStringLiteral("yyyy.MM.dd.");
    return first_->date().toString(format) + QString::fromUtf8("–") +
           last_->date().toString(format);
  }
  return QString::fromUtf8("utolsó 14 nap");
}

}  // namespace billora
