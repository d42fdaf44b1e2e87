/*
 * Runs the login dialog where a student picks or types a class, a name and a monogram, and records
 * the choice. The constructor builds the widgets, wires the combo boxes to ClassChosen,
 * StudentChosen and UpdateTitle, and then reads the class list once through FillClasses. The
 * parsed lines and the class and name lists taken from that read are kept in members, and OkClick
 * later checks the typed values against them. On OK the monogram is validated and identity_ is
 * filled. In a lab the dialog then sends or withdraws a roster request; otherwise it creates the
 * folder for a new class and appends the student to the class list.
 */
#include "app/shell/users_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/records/class_list.h"
#include "engine/records/durable_file.h"
#include "engine/records/roster_edit.h"
#include "engine/records/roster_requests.h"
#include "engine/records/work_names.h"
#include "engine/shell/config_files.h"
#include "engine/shell/lab_layout.h"
#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The box is editable but with NoInsert, so typed text stays only as the current text and is never
// added to the list. OkClick reads currentText, so a typed new class or name still counts.
QComboBox* EditableBox(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

constexpr char kRequestSentText[] =
    "\r\nA k\xE9r\xE9s\xE9t elk\xFCldt\xFCk a tan\xE1rnak: a n\xE9vsorba "
    "felv\xE9tele ut\xE1n l\xE9pjen be \xFAjra.";
constexpr char kRequestNotSentText[] =
    "\r\nA k\xE9r\xE9st nem siker\xFClt elk\xFCldeni a tan\xE1rnak:\r\n\r\n";

// The local wall-clock time to the minute. It dates a roster request when SetRequester gave no
// clock.
RosterRequestTime SystemNow() {
  const QDateTime now = QDateTime::currentDateTime();
  return {now.date().year(), now.date().month(), now.date().day(),
          now.time().hour(), now.time().minute()};
}

}  // namespace

TUsersForm::TUsersForm(Prompter& prompter, const StorageLayout& layout,
                       bool long_names, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      layout_(layout),
      long_names_(long_names) {
  setObjectName(QStringLiteral("TUsersForm"));
  setWindowTitle(Utf8("Bejelentkezés, azonosítás"));
  classes_ = EditableBox("OsztCBox", this);
  users_ = EditableBox("UsersCBox", this);
  monograms_ = EditableBox("MNCBox", this);
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("Edit2"));
  title_->setReadOnly(true);

  auto* form = new QFormLayout;
  form->addRow(Utf8("Osztály:"), classes_);
  form->addRow(Utf8("Név:"), users_);
  form->addRow(Utf8("Monogram:"), monograms_);
  form->addRow(Utf8("Fejléc:"), title_);
  ok_ = new QPushButton(Utf8("&OK"), this);
  ok_->setObjectName(QStringLiteral("Button2"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(Utf8("Mégse"), this);
  cancel_->setObjectName(QStringLiteral("Button3"));
  teacher_ = new QPushButton(Utf8("&Tanári jelszó.."), this);
  teacher_->setObjectName(QStringLiteral("Button1"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  buttons->addWidget(teacher_);
  auto* layout_box = new QVBoxLayout(this);
  layout_box->addLayout(form);
  layout_box->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &TUsersForm::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(teacher_, &QPushButton::clicked, this,
          [this] { done(kTeacherResult); });
  connect(classes_, &QComboBox::currentIndexChanged, this,
          &TUsersForm::ClassChosen);
  connect(users_, &QComboBox::currentIndexChanged, this,
          &TUsersForm::StudentChosen);
  connect(classes_, &QComboBox::currentTextChanged, this,
          &TUsersForm::UpdateTitle);
  connect(users_, &QComboBox::currentTextChanged, this,
          &TUsersForm::UpdateTitle);
  // The connections are made first, so filling the boxes already drives the name list and the
  // title.
  FillClasses();
}

void TUsersForm::SetRequester(std::string login_name,
                              std::function<RosterRequestTime()> now) {
  login_name_ = std::move(login_name);
  now_ = std::move(now);
}

void TUsersForm::FillClasses() {
  ClassListFile class_list = ReadClassListFile(layout_.class_list_file);
  file_lines_ = std::move(class_list.lines);
  // Only the check's success is kept: WriteClassList refuses to append when it failed.
  class_list_can_extend_ = class_list.can_extend.ok();
  lines_ = ClassListLines(file_lines_);
  listed_classes_ = ClassNames(lines_);
  QStringList shown;
  for (const std::string& name : listed_classes_) shown << ToQString(name);
  // The names are sorted before removeDuplicates, so the box shows each class once in locale
  // order. For example, "9.b", "9.a", "9.b" becomes "9.a", "9.b".
  std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) {
    return a.localeAwareCompare(b) < 0;
  });
  shown.removeDuplicates();
  classes_->addItems(shown);
  if (!shown.isEmpty()) classes_->setCurrentIndex(0);
  // This is called directly because, with an empty list, no index change fires and the name boxes
  // would stay stale.
  ClassChosen();
}

void TUsersForm::ClassChosen() {
  const std::vector<ClassStudent> students =
      StudentsOfClass(lines_, FromQString(classes_->currentText()));
  // The blocker keeps clear() and addItem() from firing StudentChosen and UpdateTitle halfway
  // through the refill. UpdateTitle is therefore called by hand at the end.
  const QSignalBlocker block_users(users_);
  users_->clear();
  monograms_->clear();
  listed_names_.clear();
  // users_, monograms_ and listed_names_ are filled in the same order, so one index names a
  // student and that student's monogram in all three.
  for (const ClassStudent& student : students) {
    listed_names_.push_back(student.name);
    users_->addItem(ToQString(student.name));
    monograms_->addItem(ToQString(student.monogram));
  }
  if (!students.empty()) StudentChosen(0);
  UpdateTitle();
}

void TUsersForm::StudentChosen(int index) {
  // A cleared box reports index -1, and the monogram box may be shorter than the name box; both
  // cases leave the selection as it is.
  if (index < 0 || index >= monograms_->count()) return;
  users_->setCurrentIndex(index);
  monograms_->setCurrentIndex(index);
}

void TUsersForm::UpdateTitle() {
  title_->setText(users_->currentText() + QStringLiteral("   ") +
                  classes_->currentText());
}

void TUsersForm::OkClick() {
  const auto monogram =
      AcceptedMonogram(FromQString(monograms_->currentText()));
  // A rejected monogram leaves identity_ untouched and the dialog open, with focus on the monogram
  // box.
  if (!monogram) {
    prompter_.Warn("\r\nA monogram 2 vagy 3 karakterb\xF5l \xE1lljon");
    monograms_->setFocus();
    return;
  }
  identity_.title_name = FromQString(title_->text());
  identity_.monogram = *monogram;
  identity_.student_name = FromQString(users_->currentText());
  identity_.student_class = FromQString(classes_->currentText());

  // A student counts as listed only when both the class and the name were in the list read at
  // open. A typed class or name that is not in those lists counts as new.
  const bool class_listed = Contains(listed_classes_, identity_.student_class);
  const bool listed =
      class_listed && Contains(listed_names_, identity_.student_name);
  if (layout_.lab) {
    if (listed) {
      // On the list now: an earlier request has been taken over.
      WithdrawRosterRequest(RosterRequestPlaceOf(layout_.data_root).folder,
                            login_name_);
    } else {
      RequestListing();
    }
    accept();
    return;
  }
  // A folder is made only for a class the list lacks. A failure is reported, yet the list is still
  // written and the dialog still accepts.
  if (!class_listed) {
    const std::string folder = StudentFolderFor(
        layout_.data_root, ClassFolderName(identity_.student_class),
        StudentFolderName(identity_.student_name, long_names_));
    if (!CreateFolders(folder)) {
      prompter_.Error(
          "\r\nA program nem tudja l\xE9trehozni az al\xE1"
          "bbi mapp\xE1t:\r\n\r\n" +
          folder);
    }
  }
  if (!listed) WriteClassList();
  accept();
}

void TUsersForm::RequestListing() {
  RosterRequest request;
  request.student_class = identity_.student_class;
  request.student_name = identity_.student_name;
  request.monogram = identity_.monogram;
  request.account = login_name_;
  // An empty now_ falls back to the system clock.
  request.time = now_ ? now_() : SystemNow();
  const Expected<void> sent = WriteRosterRequest(
      RosterRequestPlaceOf(layout_.data_root).folder, request);
  if (sent) {
    prompter_.Inform(kRequestSentText);
  } else {
    prompter_.Warn(kRequestNotSentText + sent.error());
  }
  // Students make no class folders in a lab: without its class's folder
  // the student works in the anonymous class's, which the set-up made.
  std::error_code error;
  // The error_code overload does not throw: an unreadable path counts as missing and sends the
  // student to the anonymous class.
  if (!std::filesystem::is_directory(
          NativePath(ClassFolderFor(layout_.data_root,
                                    ClassFolderName(identity_.student_class))),
          error)) {
    identity_.student_class = kAnonymousClassFolderName;
    // The title is rebuilt in the same "name, three spaces, class" form that UpdateTitle shows.
    identity_.title_name =
        identity_.student_name + "   " + identity_.student_class;
  }
}

bool TUsersForm::WriteClassList() {
  if (!class_list_can_extend_) {
    prompter_.Error(
        "\r\nA n\xE9vsor nem olvashat\xF3, ez\xE9rt nem "
        "b\xF5v\xEDthet\xF5:\r\n\r\n" +
        layout_.class_list_file);
    return false;
  }
  // Other students may have added themselves since the dialog opened: the
  // list is read again under its lock and the line added to that.
  const Expected<void> added =
      AddStudentToClassList(layout_.class_list_file, identity_.student_class,
                            identity_.student_name, identity_.monogram);
  if (!added) {
    // A full list gets its own message; any other failure is reported as a problem accessing the
    // list file.
    prompter_.Error(added.error_kind() == ErrorKind::kFull
                        ? std::string(kClassListFullText)
                        : RosterAccessError(layout_.class_list_file));
    return false;
  }
  return true;
}

}  // namespace billora
