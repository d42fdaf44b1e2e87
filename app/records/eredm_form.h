#pragma once
// TEredmForm ("Eredmények"): the teacher confirms or completes one result
// of the results register. It shows the prefilled fields and the work's
// header lines and collects the six fields; storing them is the register
// command's.

#include <QDialog>
#include <string>
#include <vector>

#include "engine/records/results_register.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace billora {

class TEredmForm : public QDialog {
  Q_OBJECT

 public:
  // `memo_lines` are CP1250 texts: the work's header lines.
  TEredmForm(const RegisterEntry& prefill,
             const std::vector<std::string>& memo_lines,
             QWidget* parent = nullptr);

  // The six fields cut to their caps.
  RegisterEntry Entry() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A "<<" button: the text selected in Memo1 into `edit`.
  void TakeSelection(QLineEdit* edit);
  void RecomputeNetField();

  QLineEdit* edits_[6] = {};  // Edit1..Edit6
  QPlainTextEdit* memo1_ = nullptr;
  QPushButton* bit_btn1_ = nullptr;
  QPushButton* bit_btn2_ = nullptr;
};

}  // namespace billora
