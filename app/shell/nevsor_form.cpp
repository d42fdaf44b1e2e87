/*
 * Lets the teacher edit the class list file as plain text. LoadList reads the file, fills the memo
 * and decides whether the list may be edited. From then on, the Apply button's enabled state
 * doubles as the unsaved-edits flag. Save rereads the file under SharedListLock, keeps the lines
 * other stations added since the last read or write, and replaces the file durably. The folder and
 * requests buttons save first; they then plan folders or open the requests dialog, which reloads
 * the list when it changed.
 */
#include "app/shell/nevsor_form.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "app/shell/kerelmek_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/records/class_list.h"
#include "engine/records/durable_file.h"
#include "engine/records/roster_edit.h"
#include "engine/records/roster_requests.h"
#include "engine/records/shared_list_lock.h"
#include "engine/shell/lab_layout.h"
#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Buttons are never auto-default, so no button of this dialog becomes the default one.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// The error_code overload reports a path that cannot be checked as false instead of throwing, so
// that folder is treated as missing and offered for creation.
bool FolderExists(const std::string& folder) {
  std::error_code error;
  return std::filesystem::is_directory(NativePath(folder), error);
}

}  // namespace

TNevsorForm::TNevsorForm(Prompter& prompter, const StorageLayout& layout,
                         bool long_names, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      layout_(layout),
      long_names_(long_names) {
  setObjectName(QStringLiteral("TNevsorForm"));
  setWindowTitle(QString::fromUtf8("Osztályok, névsorok szerkesztése"));
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  apply_ = Button("Button3", "&Alkalmaz", this);
  folders_ = Button("Button1", "&Mappák létrehozása", this);
  help_ = Button("HelpBtn", "&Súgó", this);
  close_ = Button("Button2", "&Bezár", this);
  requests_ = Button("KerelmekBtn", "", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {apply_, folders_, help_, requests_})
    buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* box = new QVBoxLayout(this);
  box->addWidget(memo_, 1);
  box->addLayout(buttons);
  resize(460, 420);

  // The list is loaded before textChanged is connected, so filling the memo does not enable Apply.
  LoadList();
  CountRequests();
  connect(memo_, &QPlainTextEdit::textChanged, this,
          [this] { apply_->setEnabled(editable_); });
  connect(apply_, &QPushButton::clicked, this, &TNevsorForm::Button3Click);
  connect(folders_, &QPushButton::clicked, this, &TNevsorForm::Button1Click);
  connect(help_, &QPushButton::clicked, this, &TNevsorForm::HelpBtnClick);
  connect(requests_, &QPushButton::clicked, this, &TNevsorForm::KerelmekClick);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TNevsorForm::LoadList() {
  ClassListFile file = ReadClassListFile(layout_.class_list_file);
  QStringList shown;
  for (const std::string& line : file.lines) shown << ToQString(line);
  memo_->setPlainText(shown.join(QLatin1Char('\n')));
  loaded_lines_ = std::move(file.lines);
  // An unreadable list keeps its reason for the error shown later, and leaves the memo read-only
  // and folder creation off.
  editable_ = file.can_extend.ok();
  unreadable_reason_ = file.can_extend.error();
  // Apply is disabled after setPlainText, so the textChanged that a reload fires does not leave it
  // enabled.
  apply_->setEnabled(false);
  memo_->setReadOnly(!editable_);
  folders_->setEnabled(editable_);
}

void TNevsorForm::CountRequests() {
  const std::size_t pending =
      ReadRosterRequests(RosterRequestPlaceOf(layout_.data_root),
                         SystemAccountOfOwner())
          .pending.size();
  // With no pending requests the button is hidden.
  requests_->setText(RequestsButtonCaption(pending));
  requests_->setVisible(pending > 0);
}

void TNevsorForm::KerelmekClick() {
  // The teacher's unsaved edits go first, so that reading the list back
  // after a take-over loses none of them.
  if (apply_->isEnabled() && !Save()) return;
  RosterTakeOver station;
  station.class_list_file = layout_.class_list_file;
  station.data_root = layout_.data_root;
  station.long_names = long_names_;
  station.lab = layout_.lab;
  TKerelmekForm dialog(prompter_, RosterRequestPlaceOf(layout_.data_root),
                       station, this);
  if (run_requests) {
    run_requests(dialog);
  } else {
    dialog.exec();
  }
  // The list is reloaded only when the dialog reports a change, while the count is refreshed
  // either way.
  if (dialog.ListChanged()) LoadList();
  CountRequests();
}

void TNevsorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  close_->setFocus();
  // reported_ limits the unreadable-list error to the first showing, however often the dialog is
  // shown again.
  if (!editable_ && !reported_) {
    reported_ = true;
    prompter_.Error(
        RosterUnreadableError(layout_.class_list_file, unreadable_reason_));
  }
}

bool TNevsorForm::Save() {
  if (!editable_) {
    // An unreadable list is never overwritten: Save reports the same reason and fails.
    prompter_.Error(
        RosterUnreadableError(layout_.class_list_file, unreadable_reason_));
    return false;
  }
  std::vector<std::string> lines =
      RosterTextLines(FromQString(memo_->toPlainText()));
  // The teacher's text replaces the list, read again under the lock: the
  // students who added themselves while the editor was open stay on it.
  const std::filesystem::path list = NativePath(layout_.class_list_file);
  // The lock object stays in scope through the reread and the write below, and if it cannot be
  // taken nothing is written.
  const Expected<SharedListLock> lock = SharedListLock::Take(list);
  if (!lock) {
    prompter_.Error(RosterAccessError(layout_.class_list_file));
    return false;
  }
  const ClassListFile now = ReadClassListFile(layout_.class_list_file);
  if (!now.can_extend) {
    prompter_.Error(
        RosterUnreadableError(layout_.class_list_file, now.can_extend.error()));
    return false;
  }
  // Comparing with loaded_lines_ tells lines added elsewhere apart from lines the teacher removed,
  // and WithStudentsAddedMeanwhile is given both lists for that.
  const bool added_meanwhile = now.lines != loaded_lines_;
  if (added_meanwhile) {
    lines =
        WithStudentsAddedMeanwhile(std::move(lines), loaded_lines_, now.lines);
  }
  const std::string bytes =
      lines.empty() ? std::string() : JoinCrLf(lines) + "\r\n";
  if (!ReplaceFileDurably(list, bytes).ok()) {
    prompter_.Error(RosterAccessError(layout_.class_list_file));
    return false;
  }
  // The written lines become the baseline for the next comparison.
  loaded_lines_ = lines;
  if (added_meanwhile) {
    QStringList shown;
    for (const std::string& line : lines) shown << ToQString(line);
    // The merged text is shown with the memo's signals blocked, so rewriting it does not enable
    // Apply again.
    const QSignalBlocker quiet(memo_);
    memo_->setPlainText(shown.join(QLatin1Char('\n')));
  }
  apply_->setEnabled(false);
  return true;
}

void TNevsorForm::WarnAll(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) prompter_.Warn(warning);
}

void TNevsorForm::Button3Click() {
  if (!Save()) return;
  // Warnings are checked against the memo after Save, which by then holds any merged lines.
  WarnAll(RosterWarnings(RosterTextLines(FromQString(memo_->toPlainText())),
                         long_names_));
  folders_->setFocus();
}

bool TNevsorForm::OfferFolder(const std::string& question,
                              const std::string& folder, bool* made) {
  *made = false;
  // Declining is not a failure: the result is true, with made left false.
  if (!prompter_.Confirm(question)) return true;
  // A lab station uses CreateLabClassFolder, and other stations use CreateFolders.
  if (!(layout_.lab ? CreateLabClassFolder(folder) : CreateFolders(folder))) {
    prompter_.Warn(FolderNotCreatedWarning(folder));
    return false;
  }
  *made = true;
  return true;
}

void TNevsorForm::Button1Click() {
  if (!Save()) return;
  const RosterFolderPlan plan =
      PlanRosterFolders(RosterTextLines(FromQString(memo_->toPlainText())),
                        layout_.data_root, long_names_);
  bool made = false;
  // OfferFolder's result is ignored here, and each call resets made, so made reflects only the
  // last folder offered.
  for (const RosterFolder& klass : plan.classes) {
    if (FolderExists(klass.folder)) continue;
    OfferFolder(ClassFolderQuestion(klass), klass.folder, &made);
  }
  // In a lab each student's folder must be the student's own: the program
  // makes it at the student's first start, never the teacher here.
  if (layout_.lab) return;
  int students_made = 0;
  for (const RosterFolderPlan::Step& step : plan.students) {
    // A step with no student carries a warning instead.
    if (!step.student) {
      prompter_.Warn(step.warning);
      continue;
    }
    if (FolderExists(step.student->folder)) continue;
    OfferFolder(StudentFolderQuestion(*step.student), step.student->folder,
                &made);
    if (made) ++students_made;
  }
  // The rights note is shown only when at least one student folder was made, never for class
  // folders alone.
  if (students_made > 0) prompter_.Inform(kRosterFolderRightsNote);
}

void TNevsorForm::HelpBtnClick() {
  prompter_.Inform(kRosterHelpText);
  // Focus returns to the memo after the help text.
  memo_->setFocus();
}

}  // namespace billora
