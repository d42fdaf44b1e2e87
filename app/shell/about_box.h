#pragma once
// TAboutBox: the program's about box, which at start-up also asks the
// user's two consents to the handling of their data. OK stays disabled
// until both are given.

#include <QDialog>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace billora {

class Prompter;
struct ProgramState;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // `date_time_text` is now in the system's default format.
  TAboutBox(ProgramState& state, Prompter& prompter,
            std::function<QString()> date_time_text, QWidget* parent = nullptr);

  QCheckBox* CheckBox1() const { return check_box1_; }
  QCheckBox* CheckBox2() const { return check_box2_; }
  QPushButton* OkButton() const { return ok_button_; }
  QPlainTextEdit* SysMemo() const { return sys_memo_; }

  // Both consents of the run are given.
  bool ConsentGiven() const;

  // What showing does: the date-format check. Public for tests that do not
  // run the dialog modally.
  void CheckDateFormat();
  // The 500 ms timer's step.
  void UpdateOk();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ProgramState& state_;
  Prompter& prompter_;
  std::function<QString()> date_time_text_;
  QCheckBox* check_box1_ = nullptr;
  QCheckBox* check_box2_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  QPlainTextEdit* sys_memo_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace billora
