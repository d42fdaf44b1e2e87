/*
 * A dialog for picking a class and one of its students from a class-list file. The constructor
 * reads the file once into lines_, fills the class box with sorted, unique names and preselects
 * one. ClassChosen then refills the student and monogram boxes in parallel order. StudentChosen
 * keeps those two boxes on the same index and enables OK only while a student is selected. The
 * Chosen accessors read the boxes after the dialog closes.
 */
#include "app/shell/tanulo_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/qt_text.h"
#include "engine/shell/storage_layout.h"

namespace billora {
namespace {

QComboBox* ListBox(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumWidth(220);
  return box;
}

}  // namespace

TTanuloForm::TTanuloForm(const std::string& class_list_file,
                         const std::string& current_class, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TTanuloForm"));
  setWindowTitle(QString::fromUtf8("Tanuló kiválasztása"));
  classes_ = ListBox("OsztCBox", this);
  users_ = ListBox("UsersCBox", this);
  monograms_ = ListBox("MNCBox", this);
  monograms_->setEnabled(false);  // follows the student
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("Osztály:"), classes_);
  form->addRow(QString::fromUtf8("Név:"), users_);
  form->addRow(QString::fromUtf8("Monogram:"), monograms_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8("Mégse"), this);
  cancel_->setObjectName(QStringLiteral("CancelBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addLayout(buttons);

  // Only read: a list that cannot be read to its end shows what was read.
  lines_ = ClassListLines(ReadClassListFile(class_list_file).lines);
  QStringList shown;
  for (const std::string& name : ClassNames(lines_)) shown << ToQString(name);
  // Sorted in locale-aware order, so accented names fall where the user expects. Duplicates are
  // then removed, so each class name appears once.
  std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) {
    return a.localeAwareCompare(b) < 0;
  });
  shown.removeDuplicates();
  classes_->addItems(shown);
  // The default class is never preselected. A class not found in the list falls to the first
  // entry, and an empty list to -1, meaning no selection.
  const int current = current_class == kDefaultStudentClass
                          ? -1
                          : int(shown.indexOf(ToQString(current_class)));
  classes_->setCurrentIndex(current >= 0 ? current
                                         : (shown.isEmpty() ? -1 : 0));
  // The index above is set before the signals are connected, so the student boxes are filled here
  // explicitly, once.
  ClassChosen();

  connect(classes_, &QComboBox::currentIndexChanged, this,
          &TTanuloForm::ClassChosen);
  connect(users_, &QComboBox::currentIndexChanged, this,
          &TTanuloForm::StudentChosen);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // OK only closes the dialog while a student is selected; with none it does nothing.
    if (users_->currentIndex() >= 0) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TTanuloForm::ClassChosen() {
  students_ = StudentsOfClass(lines_, FromQString(classes_->currentText()));
  // Blocks signals while the boxes are rebuilt, so clear and addItem do not call StudentChosen
  // against half-filled lists.
  const QSignalBlocker block(users_);
  users_->clear();
  monograms_->clear();
  for (const ClassStudent& student : students_) {
    users_->addItem(ToQString(student.name));
    monograms_->addItem(ToQString(student.monogram));
  }
  // The first student is selected, or none (-1) when the class has no students, which disables OK.
  StudentChosen(students_.empty() ? -1 : 0);
}

void TTanuloForm::StudentChosen(int index) {
  users_->setCurrentIndex(index);
  monograms_->setCurrentIndex(index);
  ok_->setEnabled(index >= 0);
}

std::string TTanuloForm::ChosenClass() const {
  return FromQString(classes_->currentText());
}

ClassStudent TTanuloForm::ChosenStudent() const {
  const int index = users_->currentIndex();
  // With no selection, or an index outside students_, a default ClassStudent is returned.
  if (index < 0 || index >= int(students_.size())) return {};
  return students_[size_t(index)];
}

}  // namespace billora
