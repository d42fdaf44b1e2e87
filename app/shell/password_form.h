#pragma once
// TPasswordForm "Tanári eszközök bekapcsolása": asks the teacher password,
// showing "*" for every character typed.

#include <QDialog>

class QLineEdit;

namespace billora {

class TPasswordForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPasswordForm(QWidget* parent = nullptr);
  QLineEdit* PasswordEdit() const { return edit_; }

 private:
  QLineEdit* edit_ = nullptr;
};

}  // namespace billora
