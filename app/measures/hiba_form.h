#pragma once
// THibaForm ("Hiba korrekció"): the teacher overrules the error count of one
// row. It shows the old count and collects the new one; the correction
// itself is done by the window.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace billora {

class THibaForm : public QDialog {
  Q_OBJECT

 public:
  // `row_number` is 1-based; `old_errors` the count shown so far.
  THibaForm(int row_number, const std::string& old_errors,
            QWidget* parent = nullptr);

  std::string OldLineErrors() const { return old_errors_; }
  // EHout's text.
  std::string NewLineErrors() const;

 protected:
  void showEvent(QShowEvent* event) override;  // OnShow1

 private:
  void HibaChange();
  void OKClick();

  std::string old_errors_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLineEdit* eh_in_ = nullptr;
  QSpinBox* eh_out_ = nullptr;  // EHout with its UpDown1
  QPushButton* bit_btn1_ = nullptr;
  QPushButton* bit_btn2_ = nullptr;
};

}  // namespace billora
