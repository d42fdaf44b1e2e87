/*
 * Switches the teacher's window from one student to another. The constructor fills the dialog and
 * pause hooks and connects the NevsorItem and TanuloSelect actions. TanuloSelectClick and PopClick
 * both end in SwitchTo, which rewrites the student identity in the shared program state and
 * rebuilds the folder and day-file paths. SwitchTo then copies those paths into the document and
 * evaluation environments and calls ShowLatestWork, which loads the student's day file into
 * EditorP and refreshes the history commands. stored_ holds the class's students, which
 * RebuildPopupMenu3 turns into quick-switch items, so it must be replaced before the menu is
 * rebuilt.
 */
#include "app/records/student_switch.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTextEdit>

#include "app/measures/evaluation_command.h"
#include "app/records/history_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_hooks.h"
#include "app/shell/document_reachable.h"
#include "app/shell/nevsor_form.h"
#include "app/shell/popup_menus.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/tanulo_form.h"
#include "app/shell/window_context.h"
#include "engine/records/class_list.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/student_choice.h"
#include "engine/records/work_marker.h"
#include "engine/records/work_names.h"
#include "engine/shell/storage_paths.h"
#include "engine/shell/storage_switch.h"

namespace billora {
namespace {

// Status panel 2 gets this text at the end of every switch.
constexpr char kTodayPanelText[] = "Mai munka";

}  // namespace

StudentSwitch::StudentSwitch(WindowContext& form, EvaluationCommand& evaluation,
                             HistoryCommands& history)
    : form_(form), evaluation_(evaluation), history_(history) {
  setObjectName(QStringLiteral("StudentSwitch"));
  // run_roster and run_choice show the dialogs modally. today keeps the current-date default from
  // the header, and tests can replace it to fix the day.
  hooks_.run_roster = [](TNevsorForm& roster) { return roster.exec(); };
  hooks_.run_choice = [](TTanuloForm& choice) { return choice.exec(); };
  hooks_.pause = [](int ms) { PauseWithEvents(ms); };
  if (QAction* item = form.ActionNamed(QStringLiteral("NevsorItem"))) {
    connect(item, &QAction::triggered, this, &StudentSwitch::NevsorItemClick);
  }
  if (QAction* item = form.ActionNamed(QStringLiteral("TanuloSelect"))) {
    connect(item, &QAction::triggered, this, &StudentSwitch::TanuloSelectClick);
  }
  // At construction stored_ is empty, so this removes every item after the first and only resets
  // the first item's caption to kClassChangeCaption.
  RebuildPopupMenu3();
}

void StudentSwitch::NevsorItemClick() {
  const ProgramState& state = form_.state();
  if (!state.teacher_mode) return;
  TNevsorForm roster(form_.prompter(), state.startup.layout,
                     state.startup.setup.long_names_enabled, &form_.widget());
  // The roster dialog's result is ignored; nothing about the current student changes here.
  hooks_.run_roster(roster);
}

void StudentSwitch::TanuloSelectClick() {
  ProgramState& state = form_.state();
  if (!state.teacher_mode) return;
  TTanuloForm choice(state.startup.layout.class_list_file,
                     state.startup.identity.student_class, &form_.widget());
  if (hooks_.run_choice(choice) != QDialog::Accepted) return;
  const ClassStudent student = choice.ChosenStudent();
  // A choice with both name and monogram empty picked no student. The switch is skipped and the
  // old stored_ and menu stay.
  if (student.name.empty() && student.monogram.empty()) return;
  // stored_ is replaced before the rebuild so the quick-switch menu lists the newly chosen class's
  // students.
  stored_ = StoredStudents(choice.ClassStudents());
  RebuildPopupMenu3();
  // The class comes from the dialog rather than the current identity, so choosing a student of
  // another class also changes the class.
  SwitchTo(choice.ChosenClass(), student.name, student.monogram);
}

void StudentSwitch::PopClick(const QString& caption) {
  // While the menu holds only the class-change item, no caption can name a student, so any click
  // falls back to the full student choice.
  if (form_.popups().PopupMenu3()->actions().size() <= 1) {
    TanuloSelectClick();
    return;
  }
  // The caption is mapped back to a name and matched against stored_ by name alone. The first
  // match wins, and a caption matching no one does nothing.
  const std::string name = StudentOfCaption(FromQString(caption));
  for (const ClassStudent& student : stored_) {
    if (student.name != name) continue;
    SwitchTo(form_.state().startup.identity.student_class, student.name,
             student.monogram);
    return;
  }
}

void StudentSwitch::RebuildPopupMenu3() {
  QMenu* menu = form_.popups().PopupMenu3();
  const QList<QAction*> items = menu->actions();
  // The first item, the class change, stays.
  for (qsizetype i = 1; i < items.size(); ++i) {
    menu->removeAction(items[i]);
    // deleteLater keeps each action alive until control returns to the event loop. This matters
    // because a rebuild can start from TanuloSelectClick while PopClick is still handling a
    // triggered signal.
    items[i]->deleteLater();
  }
  if (!items.isEmpty()) items[0]->setText(ToQString(kClassChangeCaption));
  for (const ClassStudent& student : stored_) {
    QAction* item = menu->addAction(ToQString(CaptionOfStudent(student.name)));
    item->setObjectName(QStringLiteral("PopStudent"));
    connect(item, &QAction::triggered, this,
            [this, item] { PopClick(item->text()); });
  }
}

bool StudentSwitch::LoadIntoEditorP(const std::string& path) {
  // The student folder may sit on a shared drive that is slow to answer.
  const auto ask_retry = [this](const std::string& question) {
    return form_.prompter().Ask(MessageKind::kInformation,
                                MessageButtons::kYesNo,
                                question) == Answer::kYes;
  };
  if (!CheckDocumentReachable(path, ask_retry, hooks_.pause)) return false;
  // Only a successful RTF load into EditorP's document makes the caller treat the path as shown.
  return LoadRtfFile(path, *form_.EditorP()->document());
}

void StudentSwitch::SwitchTo(const std::string& student_class,
                             const std::string& name,
                             const std::string& monogram) {
  ProgramState& state = form_.state();
  StartupValues& values = state.startup;
  StudentIdentity& identity = values.identity;
  identity.student_class = student_class;
  identity.student_name = name;
  identity.monogram = monogram;
  identity.title_name = StudentTitle(name, student_class);
  // The title and name are kept both in the identity and in the state's own copies, so both sets
  // must be written.
  state.title_name = identity.title_name;
  state.student_name = name;
  form_.widget().setWindowTitle(ToQString(state.title_name));

  // The day comes from hooks_.today, so tests can fix the date that the folders and today's work
  // file are built for.
  const QDate today = hooks_.today();
  const StorageDate date{today.year(), today.month(), today.day()};
  StorageLayout& layout = values.layout;
  // The class list file is read afresh to find the student's folder name. SwitchStudentFolders
  // then rewrites layout in place, which the copies below read from.
  SwitchStudentFolders(
      {ClassFolderName(student_class),
       StudentFolderNameInClass(
           ClassListLines(ReadClassListFile(layout.class_list_file).lines),
           student_class, name, values.setup.long_names_enabled)},
      monogram, date, ShellDialogsOf(form_.prompter()), layout);

  // Every command that keeps its own copy of the paths follows the student.
  DocumentEnvironment& documents = form_.documents().environment();
  documents.user_work_folder = layout.user_work_folder;
  documents.daily_file = layout.daily_file;
  documents.shared_daily_file = layout.shared_daily_file;
  documents.monogram = monogram;
  EvaluationEnvironment& evaluation = evaluation_.environment();
  evaluation.layout.user_work_folder = layout.user_work_folder;
  evaluation.layout.student_folder = layout.student_folder;
  evaluation.layout.daily_file = layout.daily_file;
  evaluation.layout.shared_daily_file = layout.shared_daily_file;
  // The whole identity is copied, so the evaluation sees the new class, name and monogram
  // together.
  evaluation.identity = identity;

  // This runs only after the environments are updated, so FileNew and the history commands it
  // calls see the new student's paths.
  ShowLatestWork(name);
  form_.SetPanelText(2, kTodayPanelText);
}

void StudentSwitch::ShowLatestWork(const std::string& name) {
  const StorageLayout& layout = form_.state().startup.layout;
  std::string today_path;
  // When both day-file paths are known and the working copy is ahead of the shared one, only the
  // working copy is tried. Otherwise the shared copy is tried first, then the working copy.
  const bool shared_behind =
      !layout.daily_file.empty() && !layout.shared_daily_file.empty() &&
      WorkingDailyCopyIsAhead(NativePath(layout.daily_file),
                              NativePath(layout.shared_daily_file));
  const std::vector<std::string> copies =
      shared_behind ? std::vector<std::string>{layout.daily_file}
                    : std::vector<std::string>{layout.shared_daily_file,
                                               layout.daily_file};
  // The first non-empty path that exists wins. If none exists, today_path stays empty.
  for (const std::string& path : copies) {
    if (!path.empty() && IsExistingFile(path)) {
      today_path = path;
      break;
    }
  }
  std::string shown_path;
  std::string latest_work_message;
  if (!today_path.empty()) {
    // A today file that exists but fails to load leaves shown_path empty. Unlike a missing one, it
    // does not lead to a search for an older day.
    if (LoadIntoEditorP(today_path)) shown_path = today_path;
  } else {
    form_.prompter().Inform(
        NotWorkedTodayMessage(name, layout.shared_daily_file));
    const QDate today = hooks_.today();
    const auto recent = FindRecentDailyFile(
        layout.student_folder, layout.user_work_folder,
        form_.state().startup.identity.monogram,
        {today.year(), today.month(), today.day()},
        [](const std::string& path) { return IsExistingFile(path); });
    // The latest-work message is set only when the older day's file actually loaded.
    if (recent && LoadIntoEditorP(recent->path)) {
      shown_path = recent->path;
      latest_work_message = LatestWorkMessage(name, recent->day);
    }
  }
  if (shown_path.empty()) {
    // Nothing of this student: the last student's day must not stay on show.
    form_.EditorP()->clear();
    form_.EnableAction("MaiMunka", false);
    // The editor is marked unmodified only when FileNew succeeded.
    if (form_.documents().FileNew()) {
      form_.Editor()->document()->setModified(false);
    }
    history_.RefreshMenu();
    // With nothing shown, the history opens on older items and MaiMunka stays disabled. When a
    // work is shown, MaiMunka is enabled and the history opens on today's work.
    history_.OldItemClick();
    // The title is set again after the history commands ran, so the student's title is what stays
    // on the window.
    form_.widget().setWindowTitle(ToQString(form_.state().title_name));
    return;
  }
  form_.EnableAction("MaiMunka", true);
  history_.RefreshMenu();
  history_.MaiMunkaClick();
  form_.widget().setWindowTitle(ToQString(form_.state().title_name));
  if (!latest_work_message.empty()) form_.prompter().Warn(latest_work_message);
  // A shown file without the program's work marker gets a further warning naming it.
  if (!HasWorkMarker(NativePath(shown_path))) {
    form_.prompter().Warn(ModifiedInWordWarning(shown_path));
  }
}

}  // namespace billora
