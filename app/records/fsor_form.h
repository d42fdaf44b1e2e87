#pragma once
// TFsorForm: the exercise dialog of a task series. One item per exercise,
// ticked while it is still to do; the caption names the series and, once an
// item is clicked, shows that exercise's last result.

#include <QDialog>
#include <string>
#include <vector>

#include "engine/records/task_series.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace billora {

// The dialog's results besides QDialog::Accepted ("OK") and Rejected
// ("Kilépés").
inline constexpr int kFsorMaiMunka = 7;

class TFsorForm : public QDialog {
  Q_OBJECT

 public:
  // `mai_munka` enables "&Mai munka": today's work summary is available.
  TFsorForm(std::vector<ExerciseStatus> statuses, const std::string& caption,
            bool mai_munka, QWidget* parent = nullptr);

  QListWidget* CheckListBox1() const { return list_; }
  QLabel* Label2() const { return label2_; }
  QPushButton* BitBtn1() const { return ok_; }
  QPushButton* BitBtn2() const { return exit_; }
  QPushButton* BitBtn3() const { return mai_munka_; }

  // The first ticked label when the dialog closed with OK; empty otherwise.
  const std::string& chosen_label() const { return chosen_label_; }
  // The ticked items, in order (ticked: still to do).
  std::vector<bool> Ticked() const;

 private:
  void ShowFirstTicked();
  void ItemClicked();
  void OkClick();
  int FirstTicked() const;

  std::vector<ExerciseStatus> statuses_;
  QListWidget* list_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* mai_munka_ = nullptr;
  std::string chosen_label_;
};

}  // namespace billora
