#pragma once
// TTForm: the notice that the time of a timed writing is up. It closes
// itself with OK a while after it shows (a pause, then its own timer), or
// earlier with the OK button.

#include <QDialog>
#include <QTimer>

class QLabel;

namespace billora {

class TTForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPauseMs = 2000;
  static constexpr int kCloseMs = 5000;

  TTForm(QWidget* main_window, int minutes, int pause_ms = kPauseMs,
         int close_ms = kCloseMs);

  QLabel* Label1() const { return label1_; }
  QTimer& Timer1() { return timer1_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* main_window_;
  QLabel* label1_ = nullptr;
  QTimer timer1_;
  int pause_ms_;
};

}  // namespace billora
