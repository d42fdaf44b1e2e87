#pragma once
// TBForm: the preview of a package before its manual upload. What it
// allows depends on the receipts of earlier manual uploads of the work:
// none, "Feltöltöm"; one, only "Feltöltés ismét"; two, only "Mégse".

#include <QDialog>
#include <filesystem>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace billora {

class Prompter;

class TBForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog's results besides Rejected ("Mégse").
  enum Result { kUpload = QDialog::Accepted, kUploadAgain = 2 };

  // `package_path`, `preview`, `upload_id`: CP1250.
  TBForm(const std::string& package_path, const std::string& preview,
         const std::string& upload_id, const std::filesystem::path& data_root,
         Prompter& prompter, QWidget* parent = nullptr);

  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* UploadButton() const { return upload_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* UploadAgainButton() const { return again_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Prompter& prompter_;
  std::string upload_id_;
  std::filesystem::path data_root_;
  bool shown_ = false;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* upload_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* again_ = nullptr;
};

}  // namespace billora
