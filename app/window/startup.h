#pragma once
// Start-up: from the window's creation to the state in which a student can
// type. Three stages as the window comes up – FormCreate before it is shown,
// FormShow as it is shown, and the continuation once it is on the screen –
// then the online start, or at a classroom station the identification.

#include <QDate>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/startup_platform.h"
#include "engine/shell/shell_messages.h"
#include "engine/shell/storage_environment.h"
#include "engine/shell/storage_layout.h"

namespace billora {

class RecoveryKeeper;
class TMainForm;
class TAboutBox;
class TUsersForm;

struct StartupOptions {
  StorageEnvironment storage;  // the machine as the folder choice sees it
  StorageDate today;
  std::string command_line_file;  // the first parameter, CP1250; may be empty
  StartupPlatform platform = RealStartupPlatform();
  // The modal dialogs; tests answer them without showing them.
  std::function<int(TAboutBox&)> run_consent;
  std::function<int(TUsersForm&)> run_users;
  // The teacher password typed and confirmed; nullopt for Cancel.
  std::function<std::optional<std::string>()> ask_teacher_password;
  // Where the single-instance lock lives; empty: in the temporary folder.
  std::string lock_folder;
};

// A calendar day as the file names take it: the register's name follows the
// day's numbers, whatever locale the system or Qt is set to.
StorageDate StorageDateOf(const QDate& day);

// The machine and today as the real program sees them.
StartupOptions RealStartupOptions(const std::string& executable_folder);

class Startup : public QObject {
  Q_OBJECT

 public:
  Startup(TMainForm& form, StartupOptions options);
  ~Startup() override;

  // False: the program ends (screen below the minimum).
  bool FormCreate();
  // With `post`, the continuation runs from the event loop; tests call it
  // themselves.
  void FormShow(bool post = true);
  // False: the program ends (no consent, a second copy, the access
  // question answered Yes).
  bool Continuation();

  bool ended() const { return ended_; }
  // Owned by the window; null until the folders are set up.
  RecoveryKeeper* recovery() const { return recovery_; }

 signals:
  void Ended();
  void Ready();

 private:
  void CheckScreenAndFonts();
  void CheckKeyboardLayout();
  bool EditorFontFound() const;
  bool AskConsent();
  void ChooseUser();
  // Nullopt: the password dialog was cancelled.
  std::optional<std::string> AskTeacherPassword();
  void SwitchTeacherModeOn();
  void TeacherToolsOff();
  bool HoldSingleInstance();
  bool SetUpStudent();
  void LoadTodaysResults();
  void ApplyToCommands();
  void OfferRecoveredWork();
  void CheckWordInstances();
  void End();
  // The teacher's tools in the menus.
  void SetTeacherItems(bool enabled);
  void Show(const ShellMessage& message);

  TMainForm& form_;
  StartupOptions options_;
  RecoveryKeeper* recovery_ = nullptr;
  bool ended_ = false;
};

}  // namespace billora
