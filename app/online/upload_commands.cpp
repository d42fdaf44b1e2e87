/*
 * Connects the "UploadItem" and "ErrorItem" actions to a manual upload and to a search for upload
 * error logs. The upload runs in this order: ID prompt, package browser, confirmation, size check,
 * unpacking, preview, a check for an earlier receipt, the key for a competition work, and
 * ManualUpload::Send. Every step can end the command early. input_box, password_box and
 * exec_dialog are members that can be replaced, and the constructor sets them to the Qt dialogs.
 * location_ remembers the last chosen package; both the next browse and the error-log search start
 * from it.
 */
#include "app/online/upload_commands.h"

#include <QAction>
#include <QDateTime>
#include <QInputDialog>
#include <QMainWindow>
#include <QTextEdit>
#include <filesystem>
#include <system_error>

#include "app/measures/date_time_text.h"
#include "app/online/b_form.h"
#include "app/online/lw_form.h"
#include "app/online/online_session.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/online/manual_upload.h"
#include "engine/online/manual_upload_texts.h"
#include "engine/online/online_evaluation_end.h"
#include "engine/online/upload_proof.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// An empty path is never a folder. The error_code overload turns failures into false instead of
// throwing.
bool IsFolder(const std::string& path_text) {
  std::error_code error;
  return !path_text.empty() &&
         std::filesystem::is_directory(NativePath(path_text), error);
}

// The folder the package browser opens: the location itself, its parent,
// or the root of the file system.
std::string BrowserStart(const std::string& location) {
  // For example, a package file path gives its folder. A path whose folder no longer exists gives
  // the root.
  if (IsFolder(location)) return location;
  const std::string parent = FolderOf(location);
  if (IsFolder(parent)) return parent;
  return "/";
}

}  // namespace

UploadCommands::UploadCommands(WindowContext& form, OnlineSession& session)
    : form_(form), session_(session) {
  // Returns nullopt on Cancel, so an accepted empty answer can be told apart from a cancelled
  // prompt.
  input_box = [this](const QString& caption, const QString& prompt,
                     const QString& value) -> std::optional<QString> {
    bool accepted = false;
    const QString answer = QInputDialog::getText(
        &form_.widget(), caption, prompt, QLineEdit::Normal, value, &accepted);
    if (!accepted) return std::nullopt;
    return answer;
  };
  password_box = [this](const QString& caption,
                        const QString& prompt) -> std::optional<QString> {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(&form_.widget(), caption, prompt,
                              QLineEdit::Password, QString(), &accepted);
    if (!accepted) return std::nullopt;
    return answer;
  };
  exec_dialog = [](QDialog& dialog) { return dialog.exec(); };
  // A missing action is skipped, and its command is then not connected.
  if (QAction* upload = form.ActionNamed(QStringLiteral("UploadItem"))) {
    connect(upload, &QAction::triggered, this, [this] { UploadItemClick(); });
  }
  if (QAction* errors = form.ActionNamed(QStringLiteral("ErrorItem"))) {
    connect(errors, &QAction::triggered, this, [this] { ErrorItemClick(); });
  }
}

std::string UploadCommands::upload_start_location() const {
  // Until a package has been chosen, the search starts in the personal folder.
  return location_.empty() ? form_.state().startup.layout.personal_folder
                           : location_;
}

void UploadCommands::UploadItemClick() {
  // No second upload starts while a transfer is running.
  if (session_.transfer_running()) return;
  Prompter& prompter = form_.prompter();
  // The contestant signed in now holds the key of their own work.
  const std::string signed_in_id = session_.upload_state().upload_id;
  // Read before the typed ID overwrites upload_id below. The later key choice compares against the
  // contestant who signed in, not against what was typed.
  const std::string signed_in_key = session_.upload_state().upload_key;
  const std::optional<QString> answer =
      input_box(ToQString(kManualUploadCaption), ToQString(kManualUploadPrompt),
                ToQString(kManualUploadDefault));
  // Cancel, or leaving the default text unchanged, ends the command.
  if (!answer || FromQString(*answer) == kManualUploadDefault) return;
  const std::string typed_id = FromQString(*answer);
  session_.upload_state().upload_id = typed_id;

  const StorageLayout& layout = form_.state().startup.layout;
  std::string chosen;
  {
    TLWForm browser(BrowserStart(upload_start_location()), typed_id,
                    layout.personal_folder, prompter, &form_.widget());
    // Both rejecting the browser and accepting it without a path end the command.
    if (exec_dialog(browser) != QDialog::Accepted ||
        browser.chosen_path().empty()) {
      return;
    }
    chosen = browser.chosen_path();
  }
  // Remembered before the confirmation, so declining still makes the next browse start at this
  // package.
  location_ = chosen;

  if (prompter.Ask(MessageKind::kConfirmation, MessageButtons::kYesCancel,
                   kManualUploadConfirmPrefix + chosen) != Answer::kYes) {
    return;
  }
  const std::filesystem::path package = NativePath(chosen);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(package, error);
  if (const std::optional<std::string> warning =
          PackageSizeWarning(error ? 0 : size)) {
    prompter.Warn(*warning);
    return;
  }
  const Expected<ManualUploadPackage> unpacked = UnpackManualUpload(package);
  if (!unpacked) {
    prompter.Error(unpacked.error());
    return;
  }

  // The ID taken from the package path can differ from the typed one, and it replaces the typed
  // one below.
  const ManualUploadTarget target = ManualUploadTargetOf(chosen);
  const std::filesystem::path data_root = NativePath(layout.data_root);
  {
    TBForm preview(chosen, unpacked->preview, target.upload_id, data_root,
                   prompter, &form_.widget());
    const int result = exec_dialog(preview);
    // Only the two upload results go on. Any other way of closing the preview ends the command.
    if (result != TBForm::kUpload && result != TBForm::kUploadAgain) return;
  }

  session_.upload_state().upload_id = target.upload_id;
  bool repeated = false;
  const std::filesystem::path dat =
      ManualReceiptFile(data_root, target.upload_id, ".dat");
  // An existing .dat receipt marks an earlier upload of this ID. After a yes, the new receipt goes
  // to .bak instead, so the first receipt is kept.
  if (!dat.empty() && std::filesystem::exists(dat, error)) {
    if (prompter.Ask(MessageKind::kConfirmation, MessageButtons::kYesNo,
                     RepeatUploadQuestion(target.upload_id,
                                          ReceiptFirstLine(dat), chosen)) !=
        Answer::kYes) {
      return;
    }
    repeated = true;
  }

  std::string upload_key;
  if (target.competition) {
    // The signed-in key is reused only for the same ID. Any other competition work needs its own
    // password.
    if (signed_in_id == target.upload_id && !signed_in_key.empty()) {
      upload_key = signed_in_key;
    } else {
      const std::optional<QString> password =
          password_box(ToQString(kContestantPasswordCaption),
                       ToQString(kContestantPasswordPrompt));
      // Cancelling or giving an empty password ends the command without sending.
      if (!password || password->isEmpty()) return;
      {
        BusyCursor busy;
        upload_key = DeriveUploadKey(target.upload_id, FromQString(*password));
      }
      // Without its key the work would go without proof and be refused:
      // the contestant is told, and tries again once memory is freed.
      if (upload_key.empty()) {
        prompter.Error(kNoMemoryMessage);
        return;
      }
    }
  }

  UploadEnvironment environment;
  environment.catalogue_address = session_.CatalogueAddress();
  environment.work_file = session_.WorkFile();
  environment.data_root = data_root;
  // The Transfer object is held until the function returns, which covers Send.
  OnlineSession::Transfer transfer(session_);
  ManualUpload upload(session_.uploads(), session_.channel(),
                      session_.browser(), session_.dial(),
                      session_.online().settings, environment);
  ManualSendRequest request;
  request.competition = target.competition;
  request.name = unpacked->name;
  request.message = unpacked->message;
  request.upload_key = upload_key;
  request.successful_uploads = session_.upload_state().successful_uploads;
  // Depends on `repeated`: .bak for a repeated upload, .dat for the first one.
  request.receipt = ManualReceiptFile(data_root, target.upload_id,
                                      repeated ? ".bak" : ".dat");
  request.now_text = [] { return DateTimeText(QDateTime::currentDateTime()); };
  // Any result other than kConfirmed ends the command. Only a page error is shown here.
  if (upload.Send(request) != ManualSendResult::kConfirmed) {
    // Told, not dropped: the user can tell a server that is not there from a
    // page it cannot read.
    if (!upload.page_error().empty()) {
      prompter.Error(UploadPageErrorMessage(upload.page_error()));
    }
    return;
  }
  // Error logs of this ID are removed only after a confirmed upload, from the package's folder.
  RemoveUploadErrorLogs(package.parent_path(), target.upload_id);

  form_.SetPanelText(3, kWholeWorkUploadedText);
  prompter.Inform(kManualUploadDoneMessage);
}

void UploadCommands::ErrorItemClick() {
  session_.channel().Pause(1000);
  const std::string location = upload_start_location();
  // The remembered location may be a package file. In that case its folder is searched.
  const std::string folder = IsFolder(location) ? location : FolderOf(location);
  const std::vector<std::filesystem::path> names =
      UploadErrorLogNames(NativePath(folder));
  Prompter& prompter = form_.prompter();
  if (names.empty()) {
    prompter.Inform(NoErrorLogMessage(location));
    return;
  }
  prompter.Warn(ErrorLogCountMessage(location, names.size()));
  // If no new document could be made, the editor is left unchanged.
  if (!form_.documents().FileNew()) return;
  QStringList lines;
  for (const std::filesystem::path& name : names) {
    lines << ToQString(PathText(name.string()));
  }
  // The list goes into the new document, one log path per line.
  form_.Editor()->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace billora
