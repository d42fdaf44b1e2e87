/*
 * Builds the teacher-password dialog: a prompt label, a masked line edit and an OK/Cancel button
 * box stacked vertically, with OK and Cancel ending the modal run as accept and reject. Callers
 * read the typed text through PasswordEdit after exec returns.
 */
#include "app/shell/password_form.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace billora {

TPasswordForm::TPasswordForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPasswordForm"));
  setWindowTitle(QString::fromUtf8("Tanári eszközök bekapcsolása"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Kérem a jelszót:"), this));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Password"));
  edit_->setEchoMode(QLineEdit::Password);
  // Sets the echo character through Qt's style sheet, replacing the one the current style would
  // use.
  edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(QString::fromUtf8("Mégse"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace billora
