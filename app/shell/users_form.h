#pragma once
// TUsersForm "Bejelentkezés, azonosítás": at a classroom start the student
// picks or types the class, the name and the monogram; a new class or
// student is added to the class list and gets a folder. In a classroom lab
// only the teachers write the class list: a student not on it leaves a
// request for the teacher instead (records/roster_requests.h). The
// teacher's button leads to the teacher password instead.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "engine/records/roster_requests.h"
#include "engine/shell/storage_layout.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace billora {

class Prompter;

class TUsersForm : public QDialog {
  Q_OBJECT

 public:
  // The result of the teacher's button.
  static constexpr int kTeacherResult = 6;

  TUsersForm(Prompter& prompter, const StorageLayout& layout, bool long_names,
             QWidget* parent = nullptr);

  QComboBox* OsztCBox() const { return classes_; }
  QComboBox* UsersCBox() const { return users_; }
  QComboBox* MNCBox() const { return monograms_; }
  QLineEdit* Edit2() const { return title_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* TeacherButton() const { return teacher_; }

  // The account a lab's request is sent in the name of, and the clock
  // that dates it (the system's clock when empty).
  void SetRequester(std::string login_name,
                    std::function<RosterRequestTime()> now = {});

  // The student chosen with OK.
  const StudentIdentity& identity() const { return identity_; }

  // "&OK": checks the monogram, takes the student, writes what is new.
  void OkClick();

 private:
  void FillClasses();
  void ClassChosen();
  void StudentChosen(int index);
  void UpdateTitle();
  bool WriteClassList();
  // A lab: the student not on the list asks the teacher and goes on in a
  // folder the student can make.
  void RequestListing();

  Prompter& prompter_;
  StorageLayout layout_;
  bool long_names_ = false;
  std::vector<std::string> file_lines_;  // the class list as it is on disk
  bool class_list_can_extend_ = true;
  std::vector<std::string> lines_;  // the lines that count
  std::vector<std::string> listed_classes_;
  std::vector<std::string> listed_names_;
  StudentIdentity identity_;
  std::string login_name_;
  std::function<RosterRequestTime()> now_;
  QComboBox* classes_ = nullptr;
  QComboBox* users_ = nullptr;
  QComboBox* monograms_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* teacher_ = nullptr;
};

}  // namespace billora
