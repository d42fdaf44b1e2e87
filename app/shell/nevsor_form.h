#pragma once
// TNevsorForm "Osztályok, névsorok szerkesztése": the teacher edits the
// class list as text, saves it with a check of every line, and creates the
// class and student folders it names.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "engine/shell/storage_layout.h"

class QPlainTextEdit;
class QPushButton;

namespace billora {

class Prompter;
class TKerelmekForm;

class TNevsorForm : public QDialog {
  Q_OBJECT

 public:
  TNevsorForm(Prompter& prompter, const StorageLayout& layout, bool long_names,
              QWidget* parent = nullptr);

  QPlainTextEdit* Memo1() const { return memo_; }
  QPushButton* Button3() const { return apply_; }    // "&Alkalmaz"
  QPushButton* Button1() const { return folders_; }  // "&Mappák létrehozása"
  QPushButton* HelpBtn() const { return help_; }
  QPushButton* Button2() const { return close_; }  // "&Bezár"
  // "Kérelmek (N)…": shown while students' requests wait.
  QPushButton* KerelmekBtn() const { return requests_; }

  // How the requests dialog is run; tests answer it without showing it.
  std::function<int(TKerelmekForm&)> run_requests;

  // False when the list exists but could not be read: it is then shown
  // read-only and never saved.
  bool editable() const { return editable_; }

  void Button3Click();
  void Button1Click();
  void HelpBtnClick();
  void KerelmekClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Saves the memo; the access error and false on failure.
  bool Save();
  void WarnAll(const std::vector<std::string>& warnings);
  void LoadList();
  void CountRequests();
  // Asks, then makes the folder; false when it was wanted but not made.
  bool OfferFolder(const std::string& question, const std::string& folder,
                   bool* made);

  Prompter& prompter_;
  StorageLayout layout_;
  bool long_names_ = false;
  bool editable_ = true;
  std::string unreadable_reason_;
  // The file as the editor last read or wrote it: what another station
  // added since is told apart from what the teacher removed.
  std::vector<std::string> loaded_lines_;
  bool reported_ = false;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* folders_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* requests_ = nullptr;
};

}  // namespace billora
