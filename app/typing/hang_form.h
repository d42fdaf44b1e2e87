#pragma once
// THangForm ("Ritmavo"): the sound mode dialog – none, on every keystroke,
// or the rhythm.

#include <QDialog>

class QRadioButton;

namespace billora {

class THangForm : public QDialog {
  Q_OBJECT

 public:
  explicit THangForm(QWidget* parent = nullptr);

  void SetMode(int mode);
  int Mode() const;
  QRadioButton* Button(int mode) const { return buttons_[mode]; }

 private:
  QRadioButton* buttons_[3] = {};
};

}  // namespace billora
