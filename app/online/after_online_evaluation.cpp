// The online steps at the end of an evaluation of a downloaded text: the
// practice upload question, the upload of the work package, and the
// clean-up of what the online writing left.

#include <QDateTime>
#include <QDesktopServices>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/measures/date_time_text.h"
#include "app/measures/evaluation_command.h"
#include "app/measures/evaluation_view.h"
#include "app/online/online_commands.h"
#include "app/online/sh_form.h"
#include "app/shell/document_commands.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/online/online_evaluation_end.h"
#include "engine/online/result_upload.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/typing_width.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// Pauses of the download channel, in milliseconds: one before the practice-upload question and one
// before the upload.
constexpr int kBeforeQuestionMs = 100;
constexpr int kBeforeUploadMs = 500;

// Errors go into a discarded error code, so a missing or locked file is passed over silently.
void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(NativePath(path), ignored);
}

// The copy-text work file: the header lines, then the typed text.
bool WriteWorkTextFile(const std::string& path,
                       const std::vector<std::string>& header_form,
                       const std::string& finished_work) {
  // Returns false for an empty path, or when the stream failed at any point. The file is truncated
  // and rewritten, with CR LF after every line.
  if (path.empty()) return false;
  const std::vector<std::string> lines =
      CopyTextWorkFileLines(header_form, finished_work);
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

void OnlineCommands::AfterEvaluation(const Evaluation& evaluation) {
  ProgramState& state = form_.state();
  // Nothing here runs unless the text was downloaded online.
  if (!state.online_text) return;
  OnlineSession& online = *session_;
  EvaluationEnvironment& environment = evaluation_.environment();
  const StorageLayout& layout = state.startup.layout;

  const std::string work_text_file = layout.work_text_file;
  // Written before the question, because its success is one of the two conditions for the upload
  // below.
  const bool work_text_written =
      WriteWorkTextFile(work_text_file, environment.header_form,
                        DocumentText(*form_.EditorD()->document()));

  // A competition writing is always uploaded. In practice mode the question appears only when
  // AsksPracticeUpload allows it for the student's name; otherwise nothing is uploaded.
  bool upload_wanted = state.competition_mode;
  if (!state.competition_mode && AsksPracticeUpload(state.student_name)) {
    online.channel().Pause(kBeforeQuestionMs);
    upload_wanted = form_.prompter().ConfirmTitled(kPracticeUploadTitle,
                                                   kPracticeUploadQuestion);
  }

  // OnlineEvaluationLeftovers derives the files to delete from these folders, the monogram and the
  // copy count. They are removed before any upload starts.
  OnlineLeftovers leftovers;
  leftovers.user_work_folder = environment.layout.user_work_folder;
  leftovers.monogram = environment.identity.monogram;
  leftovers.evaluation_copy_count = state.evaluation_copy_count;
  leftovers.daily_file = environment.layout.daily_file;
  leftovers.shared_daily_file = environment.layout.shared_daily_file;
  leftovers.work_file = layout.work_file;
  for (const std::string& path : OnlineEvaluationLeftovers(leftovers)) {
    RemoveFile(path);
  }

  // Needs both a yes to the upload and a written work text file. Without the file there is no
  // upload and no notice.
  if (upload_wanted && work_text_written) {
    online.channel().Pause(kBeforeUploadMs);
    const CopyTextState& copy_text = online.copy_text();
    ResultUploadInput input;
    input.preliminary_result = evaluation.score.preliminary_result;
    input.work_text_file = NativePath(work_text_file);
    input.editor_text = DocumentText(*form_.Editor()->document());
    input.irregularity_marks = state.irregularity_marks;
    input.minutes = evaluation.score.minutes_reported;
    input.student_name = state.student_name;
    input.language = copy_text.language;
    input.category_code = copy_text.category_code;
    // What the server needs to evaluate the work as it was evaluated here:
    // the speed's writing time only where the evaluation had one.
    ServedText served;
    served.letter = copy_text.text_letter;
    served.number = copy_text.text_number;
    served.width = TypingWidthFor(state.page_margins);
    // For example, a score of 0 keystrokes per minute sends writing_ms 0, while 180 keystrokes per
    // minute sends the stopwatch's elapsed_ms.
    served.writing_ms =
        evaluation.score.keystrokes_per_minute > 0 ? state.elapsed_ms : 0;
    served.correction_device = state.correction_keys_on;
    input.served_text = served;
    input.personal_folder = NativePath(layout.personal_folder);
    input.work_file = NativePath(layout.work_file);
    input.data_root = NativePath(layout.data_root);
    input.temp_folder = NativePath(layout.temp_folder);
    // The stamp is the download's time digits followed by its milliseconds as decimal text.
    input.download_stamp =
        copy_text.time_digits + std::to_string(copy_text.download_milliseconds);
    input.download_time_text = copy_text.download_time_text;
    input.finish_time_text = DateTimeText(state.work_end_time.isValid()
                                              ? state.work_end_time
                                              : QDateTime::currentDateTime());
    input.user_name = environment.user_name;
    input.sender_address = copy_text.sender_address;
    ResultUploadHooks hooks;
    hooks.set_idle_timer = [this](bool on) { SetIdleTimer(on); };
    // Uses steady_clock milliseconds, so changes to the system clock do not disturb the measured
    // upload time.
    hooks.tick_ms = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
    // state is captured by reference, which holds because the hooks are used only inside
    // RunResultUpload below.
    hooks.show_summary = [this, &state](
                             const std::vector<std::string>& summary_lines,
                             const std::filesystem::path& package_file) {
      ShowSummaryWindow(&form_.widget(), state.competition_mode, summary_lines,
                        package_file);
    };
    hooks.set_title = [this](std::string_view title) {
      form_.widget().setWindowTitle(ToQString(std::string(title)));
    };
    hooks.open_folder = [](const std::filesystem::path& folder) {
      QDesktopServices::openUrl(
          QUrl::fromLocalFile(QString::fromStdString(folder.string())));
    };
    // The Transfer object lives until the end of this block, covering RunResultUpload and the
    // notices after it.
    OnlineSession::Transfer transfer(online);
    const ResultUploadOutcome outcome =
        RunResultUpload(online.uploads(), online.upload_state(), input, hooks);
    // This can only switch competition on. A false outcome leaves any earlier setting in place.
    if (outcome.competition_enabled)
      online.copy_text().competition_enabled = true;
    // Notices appear only when the upload state records a confirmed upload. An upload slower than
    // kSlowUploadSeconds also gets a warning.
    if (online.upload_state().upload_confirmed) {
      form_.SetPanelText(3, kWholeWorkUploadedText);
      form_.prompter().Inform(
          UploadDoneNotice(state.competition_mode, outcome.seconds));
      if (outcome.seconds > kSlowUploadSeconds) {
        form_.prompter().Warn(kSlowUploadWarning);
      }
    }
  }

  // This cleanup runs on every path past the online check, including a declined or skipped upload.
  RemoveFile(work_text_file);
  RemoveFile(WorkCompanion(layout.work_file, kWorkTmpExtension));
}

}  // namespace billora
