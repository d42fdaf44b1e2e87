/*
 * Takes the main window from its creation to the point where a student can type. FormCreate
 * measures the work area, sizes the font, picks the folders and the identity into state.startup,
 * and ends the program when the screen stays below the minimum. FormShow opens a command-line file
 * and, with `post`, queues Continuation on the event loop, which emits Ready on success.
 * Continuation asks for consent, identifies the user, takes the single-instance lock, sets up the
 * student folders, loads today's results, pushes the values into the commands and starts the
 * recovery keeper. Any failing step calls End, which sets ended_ and emits Ended.
 */
#include "app/window/startup.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "app/measures/evaluation_command.h"
#include "app/records/history_commands.h"
#include "app/shell/about_box.h"
#include "app/shell/action_hint.h"
#include "app/shell/document_commands.h"
#include "app/shell/editor_font.h"
#include "app/shell/main_form.h"
#include "app/shell/password_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/users_form.h"
#include "app/shell/word_processor_bridge.h"
#include "app/typing/sound_player.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "app/window/recovery_keeper.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/records/class_list.h"
#include "engine/records/durable_file.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/recovery_copy.h"
#include "engine/records/work_marker.h"
#include "engine/records/work_names.h"
#include "engine/shell/config_files.h"
#include "engine/shell/document_title.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/startup_rules.h"
#include "engine/shell/station_setup.h"
#include "engine/shell/storage_paths.h"
#include "engine/shell/storage_startup.h"
#include "engine/shell/storage_student.h"

namespace billora {
namespace {

constexpr char kTeacherTitle[] = " Billora - 2.8.2";
constexpr char kTeacherKeysHint[] =
    "Jav\xEDt\xF3"
    "billenty\xFBk \xE9s v\xE1g\xF3lap m\xFBk\xF6"
    "dik| Jav\xEDt\xF3"
    "billenty\xFBk ki- \xE9s bekapcsol\xE1sa";
constexpr char kTeacherToolsOnText[] =
    "\r\nTan\xE1ri eszk\xF6zt\xE1r bekapcsolva";
constexpr char kLockFileName[] = "billora.lock";
constexpr char kWrongPasswordText[] = "Hib\xE1s jelsz\xF3";

// A results file of the program's own (marked) loaded into `target`; its
// bytes, or nothing when it is missing, not marked or not readable RTF.
std::optional<std::string> LoadResultsFile(const std::string& path,
                                           QTextDocument& target) {
  // An empty path means no such file is set up; nothing is read and `target` is left as it was.
  if (path.empty()) return std::nullopt;
  Expected<std::string> read = ReadWholeFile(NativePath(path));
  // The marker is checked on the raw bytes before LoadRtfBytes, so a file without the marker never
  // reaches `target`; a failed read skips both checks.
  if (!read || !HasWorkMarkerBytes(*read) || !LoadRtfBytes(*read, target)) {
    return std::nullopt;
  }
  // The bytes are handed back so the caller can copy them on without reading the file again.
  return std::move(*read);
}

}  // namespace

StorageDate StorageDateOf(const QDate& day) {
  return StorageDate{day.year(), day.month(), day.day()};
}

StartupOptions RealStartupOptions(const std::string& executable_folder) {
  StartupOptions options;
  options.storage = ReadStorageEnvironment(executable_folder);
  options.today = StorageDateOf(QDate::currentDate());
  // Element 0 is the program itself; only the first argument after it is kept, and any further
  // ones are ignored.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1)
    options.command_line_file = FromQString(arguments.at(1));
  return options;
}

Startup::Startup(TMainForm& form, StartupOptions options)
    : QObject(&form), form_(form), options_(std::move(options)) {}

Startup::~Startup() = default;

void Startup::SetTeacherItems(bool enabled) {
  // The same six actions are switched together by both teacher paths, so they always agree.
  for (const char* item : {"WordItem", "CodeItem", "LtsItem", "SzotagItem",
                           "StatItem", "EredmItem"}) {
    form_.EnableAction(item, enabled);
  }
}

void Startup::Show(const ShellMessage& message) {
  form_.prompter().Ask(message.kind, MessageButtons::kOk, message.text);
}

void Startup::End() {
  ended_ = true;
  emit Ended();
}

bool Startup::FormCreate() {
  ProgramState& state = form_.state();
  StartupValues& values = state.startup;
  const StartupPlatform& platform = options_.platform;
  Prompter& prompter = form_.prompter();

  // The window in the middle of the work area; the font size by the screen.
  const QRect area = platform.work_area();
  // QRect::right() is left()+width()-1, so one is added: an area at the origin 1920 pixels wide
  // has right() 1919 and a stored width of 1920.
  values.work_area_width = area.right() + 1;
  values.work_area_height = area.bottom() + 1;
  values.screen_dpi = platform.screen_dpi();
  values.colour_depth = platform.colour_depth();
  values.editor_font_size =
      EditorFontSizeFor(values.work_area_width, values.screen_dpi);
  // Shown maximised: the etalon window's places assume the whole work area.
  // The geometry too, for a display without a window manager to maximise it.
  form_.setGeometry(area);
  form_.setWindowState(form_.windowState() | Qt::WindowMaximized);

  // Folders, paths, the anonymous identity and the setup file.
  const StartupStorage storage = SelectStartupFolders(
      options_.storage, options_.today, ShellDialogsOf(prompter));
  values.layout = storage.layout;
  values.identity = storage.identity;
  values.setup = storage.setup;
  values.station = storage.station;
  // These two stay disabled until SwitchTeacherModeOn enables them through SetTeacherItems.
  form_.EnableAction("WordItem", false);
  form_.EnableAction("CodeItem", false);
  form_.setWindowTitle(ToQString(kAnonymousWindowTitle));

  // The typing font.
  const QFont font =
      EditorFont(ToQString(values.editor_font_name), values.editor_font_size);
  form_.Editor()->setFont(font);
  form_.Editor()->setCurrentFont(font);
  form_.EnableAction("DMegnezItem", false);
  form_.EnableAction("JavtsMenuItem", false);
  form_.EnableAction("EtlMegnzItem", false);

  values.word_present = platform.word_processor_present();
  // These warnings are only shown; the start goes on either way.
  if (!values.word_present) prompter.Warn(kNoWordProcessorText);
  values.system_name = SystemNameFor(FromQString(platform.os_name()));
  if (DpiAdviceNeeded(values.screen_dpi)) prompter.Warn(kDpiAdviceText);

  // A classroom station starts with the identification instead of online.
  state.online_mode = !values.station.classroom_start;

  // The user may change the display while the warning is open, so the width and colour depth are
  // read again; only when they are still below the minimum does the program end.
  if (auto advice = ScreenAdvice(values.work_area_width, values.colour_depth)) {
    Show(*advice);
    prompter.Warn(kLeaveAndSetUpText);
    const QRect again = platform.work_area();
    values.work_area_width = again.right() + 1;
    values.colour_depth = platform.colour_depth();
    if (ScreenBelowMinimum(values.work_area_width, values.colour_depth)) {
      prompter.Warn(kScreenBelowMinimumText);
      End();
      return false;
    }
  }
  // Read once more on every path, so the stored width and height match the screen after any
  // change; the advice branch re-read only the width.
  const QRect kept = platform.work_area();
  values.work_area_width = kept.right() + 1;
  values.work_area_height = kept.bottom() + 1;

  const std::string language = FromQString(platform.language_name());
  // A language that is not accepted is only reported; the start does not stop.
  if (!LanguageAccepted(language)) {
    Show(LanguageError(language));
  }
  values.default_printer_name =
      DefaultPrinterNameFor(FromQString(platform.default_printer()));
  // Run now with the anonymous identity so the commands already have paths; Continuation runs it
  // again after the identification changes them.
  ApplyToCommands();
  return true;
}

void Startup::FormShow(bool post) {
  form_.typing().UpdateStatusCounters();
  form_.setAcceptDrops(true);
  form_.documents().ShowModified(form_.Editor()->document()->isModified());
  form_.Editor()->setFocus();
  if (!options_.command_line_file.empty()) {
    form_.documents().OpenFromCommandLine(options_.command_line_file);
  }
  if (post) {
    // A zero-delay single shot runs after the current events, with the window on screen; with
    // `this` as context it is dropped if Startup is gone. Ready is emitted only when Continuation
    // returns true; on false End has already emitted Ended.
    QTimer::singleShot(0, this, [this] {
      if (Continuation()) emit Ready();
    });
  }
}

void Startup::CheckKeyboardLayout() {
  const QString layout = options_.platform.keyboard_layout();
  // No layout known means no question.
  if (layout.isEmpty()) return;
  const std::string name = XkbLayoutLanguageName(FromQString(layout));
  if (name == kHungarianLayoutName) return;
  if (form_.prompter().Confirm(KeyboardLayoutQuestion(name))) {
    // Switched only when the user confirms.
    options_.platform.switch_to_hungarian();
  }
}

bool Startup::EditorFontFound() const {
  const StartupPlatform& platform = options_.platform;
  std::vector<std::string> families;
  for (const QString& family : platform.font_families())
    families.push_back(FromQString(family));
  const std::string& editor_font = form_.state().startup.editor_font_name;
  // resolved_font_family is an optional function; when it is absent an empty name is passed on.
  const std::string resolved =
      platform.resolved_font_family
          ? FromQString(platform.resolved_font_family(ToQString(editor_font)))
          : std::string();
  return EditorFontAvailable(families, editor_font, resolved);
}

bool Startup::AskConsent() {
  TAboutBox box(form_.state(), form_.prompter(),
                options_.platform.date_time_text, &form_);
  // The value returned by run_consent is ignored; only ConsentGiven decides.
  if (options_.run_consent) {
    options_.run_consent(box);
  } else {
    box.exec();
  }
  if (box.ConsentGiven()) return true;
  form_.prompter().Error(kNoConsentText);
  return false;
}

void Startup::TeacherToolsOff() {
  SetTeacherItems(false);
  ProgramState& state = form_.state();
  state.teacher_mode = false;
  StudentIdentity& identity = state.startup.identity;
  // Only the default names get the default monogram back; a chosen student keeps their own.
  if (identity.student_name == kDefaultTitleName ||
      identity.student_name == kDefaultStudentName) {
    identity.monogram = identity.default_monogram;
  }
}

void Startup::SwitchTeacherModeOn() {
  ProgramState& state = form_.state();
  SetTeacherItems(true);
  form_.EnableAction("EDLL", false);
  // JavBilClick is clicked only while correction_keys_on is false.
  if (!state.correction_keys_on) form_.typing().JavBilClick();
  form_.prompter().Inform(kTeacherToolsOnText);
  state.teacher_mode = true;
  // findChild may find no such button; then the hint and disabling are skipped.
  if (QAction* button =
          form_.findChild<QAction*>(QStringLiteral("ToolButton5"))) {
    SetActionHint(button, ToQString(kTeacherKeysHint));
    button->setEnabled(false);
  }
  form_.EnableAction("SetJavBillItem", false);
  form_.EnableAction("NevsorItem", true);
  form_.EnableAction("TanuloSelect", true);
  if (QAction* button =
          form_.findChild<QAction*>(QStringLiteral("ToolButton8"))) {
    button->setVisible(true);
  }
  // The teacher takes the default monogram as name and the teacher monogram and title; both copies
  // in ProgramState are updated to match.
  StudentIdentity& identity = state.startup.identity;
  identity.student_name = identity.default_monogram;
  identity.monogram = std::string(kTeacherMonogram);
  identity.title_name = kTeacherTitle;
  state.student_name = identity.student_name;
  state.title_name = identity.title_name;
  form_.setWindowTitle(ToQString(kTeacherTitle));
}

void Startup::ChooseUser() {
  ProgramState& state = form_.state();
  StartupValues& values = state.startup;
  // Online there is no dialog and no teacher mode.
  if (state.online_mode) {
    TeacherToolsOff();
    return;
  }
  // A wrong password is said and the identification comes back: the station
  // never slips into an anonymous start unasked.
  for (;;) {
    form_.SetPanelText(3, "");
    TUsersForm users(form_.prompter(), values.layout,
                     values.setup.long_names_enabled, &form_);
    users.SetRequester(options_.storage.login_name);
    const int result =
        options_.run_users ? options_.run_users(users) : users.exec();
    // Only an accepted dialog changes the identity; a cancelled one keeps the anonymous values.
    if (result == QDialog::Accepted) {
      values.identity.student_class = users.identity().student_class;
      values.identity.student_name = users.identity().student_name;
      values.identity.title_name = users.identity().title_name;
      values.identity.monogram = users.identity().monogram;
      state.student_name = values.identity.student_name;
      state.title_name = values.identity.title_name;
      form_.setWindowTitle(ToQString(values.identity.title_name));
    }
    // Any result other than kTeacherResult leaves the loop and turns the teacher tools off. A
    // cancelled password dialog, a hash that cannot be checked or a wrong password all bring the
    // identification back.
    if (result != TUsersForm::kTeacherResult) break;
    const std::optional<std::string> password = AskTeacherPassword();
    if (!password) continue;
    const Expected<bool> matched =
        PasswordMatchesHash(values.station.teacher_password_hash, *password);
    if (!matched) {
      // The password may well be right: the teacher is told why it could
      // not be checked, as a contestant is.
      form_.prompter().Error(kNoMemoryMessage);
      continue;
    }
    // A match returns at once, so TeacherToolsOff below is not reached.
    if (*matched) {
      SwitchTeacherModeOn();
      return;
    }
    form_.prompter().Warn(kWrongPasswordText);
  }
  TeacherToolsOff();
}

std::optional<std::string> Startup::AskTeacherPassword() {
  if (options_.ask_teacher_password) return options_.ask_teacher_password();
  TPasswordForm dialog(&form_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQString(dialog.PasswordEdit()->text());
}

bool Startup::HoldSingleInstance() {
  // Teacher mode takes no lock, so it neither blocks nor is blocked by a running student copy.
  if (form_.state().teacher_mode) return true;
  // Tried in turn: the option, the temporary folder, then Qt's runtime location. The lock name is
  // appended directly, so each folder must end with a separator, as the slash added to the runtime
  // location shows.
  std::string folder = options_.lock_folder;
  if (folder.empty()) folder = form_.state().startup.layout.temp_folder;
  if (folder.empty()) {
    folder = FromQString(QStandardPaths::writableLocation(
                 QStandardPaths::RuntimeLocation)) +
             "/";
  }
  // Take fails when another holder has the lock; the caller then ends the program.
  if (form_.instance_hold().Take(folder + kLockFileName)) return true;
  form_.prompter().Warn(kSecondCopyText);
  return false;
}

bool Startup::SetUpStudent() {
  ProgramState& state = form_.state();
  StartupValues& values = state.startup;
  StudentFolderNames names;
  names.class_folder = ClassFolderName(values.identity.student_class);
  // Classmates whose names give the same folder name each get one of
  // their own, as the class list orders them.
  names.student_folder = StudentFolderNameInClass(
      ClassListLines(ReadClassListFile(values.layout.class_list_file).lines),
      values.identity.student_class, values.identity.student_name,
      values.setup.long_names_enabled);
  // A `quit` answer makes this return false, and Continuation ends the program.
  const StudentFolderSetup setup = SetUpStudentFolders(
      names, values.identity.monogram, options_.today,
      ShellDialogsOf(form_.prompter()), values.layout, values.student);
  values.access_error = setup.access_error;
  return !setup.quit;
}

void Startup::LoadTodaysResults() {
  ProgramState& state = form_.state();
  // The teacher has no daily results to load.
  if (state.teacher_mode) return;
  const StorageLayout& layout = state.startup.layout;
  QTextDocument& results = *form_.EditorP()->document();
  // A work whose copy to the student folder failed is in the working copy
  // only: shown from there, and copied on now that the folder may take it.
  const bool shared_behind =
      !layout.daily_file.empty() && !layout.shared_daily_file.empty() &&
      WorkingDailyCopyIsAhead(NativePath(layout.daily_file),
                              NativePath(layout.shared_daily_file));
  // The shared copy is preferred unless the working copy is ahead of it; if it cannot be loaded,
  // the working copy is tried next.
  if (!shared_behind && LoadResultsFile(layout.shared_daily_file, results)) {
    form_.EnableAction("MaiMunka", true);
    return;
  }
  const std::optional<std::string> daily =
      LoadResultsFile(layout.daily_file, results);
  if (!daily) return;
  form_.EnableAction("MaiMunka", true);
  // The loaded working copy is written over the shared one; an empty shared path or a failed write
  // both show the warning naming the student folder.
  if (layout.shared_daily_file.empty() ||
      !ReplaceFileDurably(NativePath(layout.shared_daily_file), *daily).ok()) {
    form_.prompter().Error(SharedCopyWarning(layout.student_folder));
  }
}

void Startup::ApplyToCommands() {
  const StartupValues& values = form_.state().startup;
  DocumentEnvironment& documents = form_.documents().environment();
  // The environments hold copies of these strings, so this must run again after any change to the
  // startup values, as Continuation does.
  documents.work_file = values.layout.work_file;
  documents.work_text_file = values.layout.work_text_file;
  documents.temp_folder = values.layout.temp_folder;
  documents.user_work_folder = values.layout.user_work_folder;
  documents.daily_file = values.layout.daily_file;
  documents.shared_daily_file = values.layout.shared_daily_file;
  documents.monogram = values.identity.monogram;
  documents.editor_font_name = values.editor_font_name;
  documents.editor_font_size = values.editor_font_size;

  EvaluationEnvironment& evaluation = form_.evaluation().environment();
  evaluation.layout = values.layout;
  evaluation.identity = values.identity;
  evaluation.short_task_repeats = values.setup.short_task_repeats;
  evaluation.user_name = options_.storage.login_name;

  // "Mindent mutat" carries ShowAllMarks of the student's settings.
  if (QAction* marks = form_.ActionNamed(QStringLiteral("MutatItem"))) {
    marks->setChecked(values.student.show_all_marks);
  }
  // The sound player takes its root, key sound and beep choice from the student's settings.
  SoundPlayer& sounds = form_.aids().sounds();
  sounds.set_data_root(values.layout.data_root);
  sounds.set_key_sound_file(values.student.key_sound_file);
  sounds.set_plain_beep(values.student.plain_beep);
}

void Startup::OfferRecoveredWork() {
  // Each student's copy in that student's working folder.
  const StorageLayout& layout = form_.state().startup.layout;
  // The student's working folder is preferred; the temporary folder is used when there is none.
  const std::string path = RecoveryFilePath(layout.user_work_folder.empty()
                                                ? layout.temp_folder
                                                : layout.user_work_folder);
  // Without a path no keeper is made and recovery() stays null.
  if (path.empty()) return;
  // Earlier builds kept the copy in the temporary folder.
  AdoptRecoveryCopy(NativePath(RecoveryFilePath(layout.temp_folder)),
                    NativePath(path));
  recovery_ = new RecoveryKeeper(form_, path);
  // Offered before Start, so any recovered work is already in the editor when watching begins.
  recovery_->OfferRecoveredWork();
  recovery_->Start();
}

// Office windows left open would hold documents the word processor is asked
// to open; the user is told to close them.
void Startup::CheckWordInstances() {
  WordProcessorBridge& bridge = form_.word_processor();
  // The counter is set on the bridge before the count that uses it.
  bridge.count_processes = options_.platform.count_office_processes;
  bridge.CountWordInstances();
}

bool Startup::Continuation() {
  ProgramState& state = form_.state();
  StartupValues& values = state.startup;
  if (QAction* button =
          form_.findChild<QAction*>(QStringLiteral("ToolButton8"))) {
    button->setVisible(false);
  }
  CheckKeyboardLayout();
  // Taken here, after FormCreate asked for the maximised window.
  form_.documents().environment().remembered_size = form_.size();
  // A work area under 730 pixels high unchecks AutoMozgat: 720 unchecks it, 768 leaves it.
  if (values.work_area_height < 730) {
    if (auto* follow =
            form_.findChild<QCheckBox*>(QStringLiteral("AutoMozgat"))) {
      follow->setChecked(false);
    }
  }
  if (!EditorFontFound()) form_.prompter().Inform(kNoEditorFontText);

  if (!AskConsent()) {
    End();
    return false;
  }
  // Panel 3 shows the data root only when it differs from the temporary folder; the access status
  // overwrites it at the end.
  if (values.layout.temp_folder != values.layout.data_root) {
    form_.SetPanelText(3, values.layout.data_root);
  }
  state.title_name = values.identity.title_name;
  state.student_name = values.identity.student_name;
  // Disabled for everyone here; SwitchTeacherModeOn enables both again.
  form_.EnableAction("NevsorItem", false);
  form_.EnableAction("TanuloSelect", false);

  ChooseUser();
  // A classroom station chooses its etalons and works from its folders, with
  // or without the word processor (RTF and text files need none); an online
  // station gets its texts through the online start.
  if (!state.online_mode) {
    form_.EnableAction("KijelMenuItem", true);
    form_.EnableAction("BetoltMenuItem", true);
  }
  if (!HoldSingleInstance()) {
    End();
    return false;
  }
  if (!SetUpStudent()) {
    End();
    return false;
  }
  // The modified flag is cleared before today's results are loaded into the editor.
  form_.Editor()->document()->setModified(false);
  form_.documents().ShowModified(false);
  CheckWordInstances();
  LoadTodaysResults();
  form_.history().RefreshMenu();
  // Run again because the identification and the folder setup changed the identity and layout that
  // the commands copy.
  ApplyToCommands();
  OfferRecoveredWork();
  form_.Editor()->setFocus();
  form_.SetPanelText(3, std::string(AccessStatusText(values.access_error)));
  return true;
}

}  // namespace billora
