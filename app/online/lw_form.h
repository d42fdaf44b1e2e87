#pragma once
// TLWForm: the file browser in which a stored work package is chosen for a
// manual upload. Today's and yesterday's ".BIN" files are the upload
// candidates: drawn red, and only they can be taken with "Feltöltés".

#include <QDialog>
#include <QString>
#include <string>

class QComboBox;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace billora {

class Prompter;

class TLWForm : public QDialog {
  Q_OBJECT

 public:
  enum Column { kFile, kSize, kType, kModified, kAttributes };

  // `start_folder`, `personal_folder`: CP1250 path texts; `upload_id` is
  // what the user typed.
  TLWForm(const std::string& start_folder, const std::string& upload_id,
          const std::string& personal_folder, Prompter& prompter,
          QWidget* parent = nullptr);

  // Lists a folder; false (and nothing changes) when it is none.
  bool OpenFolder(const QString& folder);
  QString current_folder() const { return folder_; }
  // The package taken with "Feltöltés", CP1250; empty before.
  const std::string& chosen_path() const { return chosen_; }

  QComboBox* cbPath() const { return cb_path_; }
  QTreeWidget* ListView() const { return list_; }
  QPushButton* UploadButton() const { return upload_; }
  QToolButton* MyDocumentsButton() const { return my_documents_; }
  QToolButton* BrowseButton() const { return browse_; }
  QToolButton* UpButton() const { return up_; }

  // The "Típus" of a file as the list shows it: a ".BIN" file is a
  // "BIN fájl", anything else has the type's description.
  static QString TypeName(const QString& path, bool folder);
  // Whether the row is an upload candidate.
  static bool IsCandidate(const QTreeWidgetItem& item);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Activate(QTreeWidgetItem* item);
  void GoUp();
  void UploadClick();
  void FocusPackage();

  Prompter& prompter_;
  std::string upload_id_;
  QString personal_folder_;
  QString folder_;
  std::string chosen_;
  QComboBox* cb_path_ = nullptr;
  QToolButton* my_documents_ = nullptr;
  QToolButton* browse_ = nullptr;
  QToolButton* up_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* upload_ = nullptr;
};

}  // namespace billora
