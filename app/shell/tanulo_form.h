#pragma once
// TTanuloForm "Tanuló kiválasztása": the teacher picks a class and one of
// its students from the class list; the monogram follows the student.

#include <QDialog>
#include <string>
#include <vector>

#include "engine/records/class_list.h"

class QComboBox;
class QPushButton;

namespace billora {

class TTanuloForm : public QDialog {
  Q_OBJECT

 public:
  // `current_class` is preselected unless it is the anonymous "Noname".
  TTanuloForm(const std::string& class_list_file,
              const std::string& current_class, QWidget* parent = nullptr);

  QComboBox* OsztCBox() const { return classes_; }
  QComboBox* UsersCBox() const { return users_; }
  QComboBox* MNCBox() const { return monograms_; }
  QPushButton* OkButton() const { return ok_; }

  // After OK: the chosen class and student, and the class's students.
  std::string ChosenClass() const;
  ClassStudent ChosenStudent() const;
  const std::vector<ClassStudent>& ClassStudents() const { return students_; }

 private:
  void ClassChosen();
  void StudentChosen(int index);

  std::vector<std::string> lines_;
  std::vector<ClassStudent> students_;
  QComboBox* classes_ = nullptr;
  QComboBox* users_ = nullptr;
  QComboBox* monograms_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace billora
