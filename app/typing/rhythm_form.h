#pragma once
// TUtemForm ("Ritmavo"): the beats per minute of the rhythm, 30 to 200.

#include <QDialog>
#include <functional>

class QLineEdit;

namespace billora {

class Prompter;

class TUtemForm : public QDialog {
  Q_OBJECT

 public:
  TUtemForm(Prompter& prompter, int beats_per_minute,
            QWidget* parent = nullptr);

  QLineEdit* Edit1() const { return edit1_; }
  // The chosen interval of Timer1 after OK.
  int interval() const { return interval_; }
  // The system's default beep for a refused key.
  std::function<void()> beep;

  // OK: a value out of range is refused with "Hibás érték" and the dialog
  // stays.
  void OkClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Prompter& prompter_;
  QLineEdit* edit1_ = nullptr;
  int interval_ = 0;
};

}  // namespace billora
