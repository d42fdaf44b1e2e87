#pragma once
// "Hibatérkép az időszakra": which of the student's works the key and
// finger map adds up — today's, the last fortnight's, those of a chosen
// span of days, or the exercises of one task series.

#include <QDate>
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "engine/records/period_key_errors.h"

class QComboBox;
class QDateEdit;
class QRadioButton;

namespace billora {

class KeyMapPeriodForm : public QDialog {
  Q_OBJECT

 public:
  // `series` are the student's task series (progress file names without
  // ".FSR", CP1250); the choice starts on the last 14 days up to `today`.
  KeyMapPeriodForm(const QString& student_name, QDate today,
                   const std::vector<std::string>& series,
                   QWidget* parent = nullptr);

  QRadioButton* Today() const { return today_; }
  QRadioButton* Fortnight() const { return fortnight_; }
  QRadioButton* Span() const { return span_; }
  QRadioButton* Series() const { return series_; }
  QDateEdit* FirstDay() const { return first_; }
  QDateEdit* LastDay() const { return last_; }
  QComboBox* SeriesList() const { return series_list_; }

  // The works chosen.
  KeyErrorPeriod Period() const;
  // How the map's title names the choice: "ma", "utolsó 14 nap",
  // "2026.12.01.–2026.12.13.", "FS_ALAP feladatsor".
  QString PeriodName() const;

 private:
  QDate today_date_;
  QRadioButton* today_ = nullptr;
  QRadioButton* fortnight_ = nullptr;
  QRadioButton* span_ = nullptr;
  QRadioButton* series_ = nullptr;
  QDateEdit* first_ = nullptr;
  QDateEdit* last_ = nullptr;
  QComboBox* series_list_ = nullptr;
};

}  // namespace billora
