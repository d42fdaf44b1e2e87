/*
 * Finish runs the finishing steps in a fixed order. PutHeader inserts the composed header at the
 * start of the editor, SaveWork writes the marked editor to the work file, SaveBackupCopy writes a
 * numbered copy to the user's work folder, and Reload reads the work file back into the editor.
 * The reloaded document is then loaded into EditorD, and its plain text is returned. The finisher
 * holds only references to the window, the evaluation environment and the hooks. PutHeader also
 * writes the new header lines back into the environment's header_form.
 */
#include "app/measures/work_finishing.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/measures/date_time_text.h"
#include "app/measures/evaluation_environment.h"
#include "app/measures/marked_save.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/window_context.h"
#include "engine/measures/evaluation_messages.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/work_names.h"
#include "engine/shell/storage_paths.h"

namespace billora {

WorkFinisher::WorkFinisher(WindowContext& form,
                           EvaluationEnvironment& environment,
                           const EvaluationHooks& hooks)
    : form_(form), environment_(environment), hooks_(hooks) {}

FinishedWork WorkFinisher::Finish() {
  ProgramState& state = form_.state();
  FinishedWork work;
  work.header = PutHeader();
  // An empty work file path skips saving and counts as saved. Only a failed save where the user
  // chose to leave ends the finishing early, with program_ended set.
  const bool saved = environment_.layout.work_file.empty() || SaveWork();
  if (!saved) {
    work.program_ended = true;
    return work;
  }
  SaveBackupCopy(work);
  // The flag is cleared even when Reload loads nothing, so the inserted header never shows as an
  // unsaved change.
  form_.Editor()->document()->setModified(false);
  state.stored_work_loaded = false;
  Reload();
  const StyledDocument shown = ToStyledDocument(*form_.Editor()->document());
  LoadStyledDocument(shown, *form_.EditorD()->document());
  work.text = PlainText(shown);
  return work;
}

EvaluationHeader WorkFinisher::PutHeader() {
  const ProgramState& state = form_.state();
  EvaluationHeaderInput input;
  input.header_lines = environment_.header_form;
  input.title = state.title_name;
  // A recorded end time is preferred. Without one, both the end time and the evaluation time come
  // from hooks_.now(), read moments apart.
  const QDateTime end =
      state.work_end_time.isValid() ? state.work_end_time : hooks_.now();
  input.end_time = DateTimeText(end);
  input.evaluation_time = DateTimeText(hooks_.now());
  input.etalon_downloaded = state.online_mode || state.online_text;
  input.task_series = state.task_series_mode;
  input.clock_changed = state.clock_changed;
  input.kept_text = state.kept_lines > 0;
  EvaluationHeader header = ComposeEvaluationHeader(input);
  environment_.header_form = header.header_lines;
  // The header goes to the document start with CR LF turned into single line breaks. An empty
  // header text leaves the editor untouched.
  if (!header.text.empty()) {
    QTextCursor cursor(form_.Editor()->document());
    cursor.movePosition(QTextCursor::Start);
    QString text = ToQString(header.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cursor.insertText(text);
    form_.Editor()->moveCursor(QTextCursor::Start);
  }
  return header;
}

bool WorkFinisher::SaveWork() {
  const std::string& path = environment_.layout.work_file;
  // Repeats until the save succeeds or the user answers Yes. Cancel leads to another save attempt.
  // Yes calls exit_program when that hook is set and reports not saved.
  for (;;) {
    if (SaveMarkedEditor(*form_.Editor()->document(), path).ok()) return true;
    const Answer answer = form_.prompter().Ask(
        MessageKind::kError, MessageButtons::kYesCancel,
        WriteAccessErrorQuestion(WithTrailingSeparator(FolderOf(path))));
    if (answer == Answer::kYes) {
      if (hooks_.exit_program) hooks_.exit_program();
      return false;
    }
  }
}

void WorkFinisher::SaveBackupCopy(FinishedWork& work) {
  ProgramState& state = form_.state();
  // The counter rises even when no folder is set, so after three finishes the copy name carries 3
  // whether or not earlier copies were written.
  state.evaluation_copy_count += 1;
  work.backup_copy_name = EvaluationCopyName(
      WorkMonogram(state.teacher_mode, environment_.identity.monogram),
      state.evaluation_copy_count);
  const std::string& folder = environment_.layout.user_work_folder;
  if (folder.empty()) return;
  if (!SaveMarkedEditor(*form_.Editor()->document(),
                        folder + work.backup_copy_name)
           .ok()) {
    form_.prompter().Warn(SharedCopyWarning(folder));
  }
}

void WorkFinisher::Reload() {
  const std::string& path = environment_.layout.work_file;
  if (path.empty()) return;
  // A failed load keeps the editor as it is and leaves the panel text unchanged.
  if (!LoadRtfFile(path, *form_.Editor()->document())) return;
  form_.Editor()->document()->setModified(false);
  form_.SetPanelText(2, kReloadedWorkMode);
}

}  // namespace billora
