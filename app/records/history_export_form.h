#pragma once
// "Táblázat (CSV)": which works go into the spreadsheet file, the current
// student's or the whole class's, from which day to which.

#include <QDate>
#include <QDialog>

class QCheckBox;
class QDateEdit;

namespace billora {

// The history dialogs open on the last 14 days, today included.
inline constexpr int kFortnightBefore = 13;

// A day chooser of the history dialogs: a calendar pop-up, "2026.12.14.".
QDateEdit* HistoryDateEdit(QDate date, const char* name, QWidget* parent);

class HistoryExportForm : public QDialog {
  Q_OBJECT

 public:
  // The period starts as the fortnight up to `today`.
  HistoryExportForm(const QString& student_name, const QString& class_name,
                    QDate today, QWidget* parent = nullptr);

  QDateEdit* FirstDay() const { return first_; }
  QDateEdit* LastDay() const { return last_; }
  QCheckBox* WholeClass() const { return whole_class_; }

 private:
  QDateEdit* first_ = nullptr;
  QDateEdit* last_ = nullptr;
  QCheckBox* whole_class_ = nullptr;
};

}  // namespace billora
