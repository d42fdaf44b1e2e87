/*
 * Shows a package's text preview read-only and lets the user choose to upload, upload again or
 * cancel. The buttons end the dialog with kUpload, kUploadAgain or Rejected. On the first show it
 * looks for receipt files of earlier manual uploads under the data root. A .bak receipt disables
 * both upload buttons and shows a warning. A .dat receipt leaves only the repeat upload. With no
 * receipt, the first upload stays the default.
 */
#include "app/online/b_form.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/online/dialog_placement.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/online/manual_upload.h"
#include "engine/online/manual_upload_texts.h"

namespace billora {

TBForm::TBForm(const std::string& package_path, const std::string& preview,
               const std::string& upload_id,
               const std::filesystem::path& data_root, Prompter& prompter,
               QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      upload_id_(upload_id),
      data_root_(data_root) {
  setObjectName(QStringLiteral("TBForm"));
  setWindowTitle(QStringLiteral(" ") + ToQString(package_path));

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setReadOnly(true);
  memo_->setFont(QFont(QStringLiteral("Courier New"), 10));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QString text = ToQString(preview);
  // CR LF becomes a single newline, so the plain-text view shows no doubled line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo_->setPlainText(text);
  memo_->moveCursor(QTextCursor::End);
  const QFontMetrics metrics(memo_->font());
  // The minimum size fits about 82 characters by 20 lines in the memo's font.
  memo_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 82,
                        metrics.lineSpacing() * 20);

  upload_ = new QPushButton(ToQString(kUploadItButton), this);
  upload_->setObjectName(QStringLiteral("OKBtn"));
  cancel_ = new QPushButton(ToQString(kCancelButton), this);
  cancel_->setObjectName(QStringLiteral("CancelBtn"));
  again_ = new QPushButton(ToQString(kUploadAgainButton), this);
  again_->setObjectName(QStringLiteral("RetryBtn"));
  // The repeat upload starts disabled; only a .dat receipt found at the first show enables it.
  again_->setEnabled(false);
  upload_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(upload_);
  buttons->addWidget(cancel_);
  buttons->addWidget(again_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);

  connect(upload_, &QPushButton::clicked, this, [this] { done(kUpload); });
  connect(again_, &QPushButton::clicked, this, [this] { done(kUploadAgain); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(*this);
}

void TBForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The receipts are checked only on the first show; later shows keep the buttons as they were
  // left.
  if (shown_) return;
  shown_ = true;
  const auto receipt = [this](const char* extension) {
    const std::filesystem::path file =
        ManualReceiptFile(data_root_, upload_id_, extension);
    std::error_code error;
    // An empty path from ManualReceiptFile, or an error while checking, counts as no receipt.
    return !file.empty() && std::filesystem::exists(file, error);
  };
  // .bak is checked first, so when both receipts exist only cancel remains.
  if (receipt(".bak")) {
    upload_->setEnabled(false);
    again_->setEnabled(false);
    cancel_->setDefault(true);
    cancel_->setFocus();
    prompter_.Warn(UploadedTwiceWarning(upload_id_));
  } else if (receipt(".dat")) {
    again_->setEnabled(true);
    upload_->setEnabled(false);
    cancel_->setDefault(true);
    cancel_->setFocus();
  }
}

}  // namespace billora
