// Saving the editor: FileSave and FileSaveAs. What is saved is the editor's
// styled document as a marked RTF file, the program's own kind of file.

#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/document_commands.h"
#include "app/shell/editor_edits.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/window_context.h"
#include "engine/records/durable_file.h"
#include "engine/records/evaluation_files.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/document_title.h"
#include "engine/shell/storage_paths.h"
#include "engine/typing/integrity_check.h"

namespace billora {
namespace {

// The word processor's output of a stored work (see OpenDocument).
constexpr char kConvertedFileName[] = "tmp.rtf";

}  // namespace

// Compares the editor with the stored snapshot only when AppliesSnapshotCheck says the check
// applies; a text that no longer holds the snapshot is replaced by its restored form, and a fresh
// snapshot is taken either way. When the check does not apply, the function returns early and no
// new snapshot is taken.
void DocumentCommands::CheckAgainstSnapshot(bool rules_lifted) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  const std::string text = EditorText(editor).Text();
  SnapshotCheckContext context;
  // An empty snapshot counts as invalid, so an empty stored text is never put back into the
  // editor.
  context.snapshot_valid = state.snapshot_valid && !state.text_snapshot.empty();
  context.read_only_view = state.read_only_view;
  context.modified = editor->document()->isModified();
  context.text_length = text.size();
  context.rules_lifted = rules_lifted;
  if (!AppliesSnapshotCheck(context)) return;
  if (!SnapshotStillHolds(text, state.text_snapshot)) {
    RefillEditor(editor, RestoredText(state.text_snapshot));
  }
  TakeSnapshot();
}

// Writes the editor's styled document as a marked RTF file.
bool DocumentCommands::WriteEditor(const std::string& path) {
  const Expected<void> result = SaveMarkedDocument(
      ToStyledDocument(*form_.Editor()->document()), NativePath(path));
  if (result.ok()) return true;
  // The text stays in the editor, modified, for another try.
  form_.prompter().Error(result.error());
  // Setting save_cancelled on failure tells callers such as FileOpen, which checks it after
  // AskSaveChanges, that the text was not saved and must stay.
  form_.state().save_cancelled = true;
  return false;
}

// Run only after a successful write: clears the modified mark and the cancelled flag together.
void DocumentCommands::FinishSave() {
  QTextEdit* editor = form_.Editor();
  CaretToEnd(editor);
  editor->document()->setModified(false);
  ShowModified(false);
  form_.state().save_cancelled = false;
}

void DocumentCommands::FileSave() {
  ProgramState& state = form_.state();
  // In competition mode neither save command does anything.
  if (state.competition_mode) return;
  // In the evaluation view, the file name is proposed from the last chosen file and shown as the
  // window title, and the save always goes through the dialog.
  if (form_.PanelText(2) == kEvaluationViewMode) {
    Sound();
    Sound();
    const std::string proposed =
        EvaluationSaveProposal(environment_.last_chosen_file);
    form_.widget().setWindowTitle(ToQString(proposed));
    FileSaveAs(proposed);
    return;
  }
  // The rules count as lifted in teacher mode or while the correction keys are on.
  CheckAgainstSnapshot(state.teacher_mode || state.correction_keys_on);

  const SavePaths paths{environment_.work_file, state.title_name,
                        state.last_etalon_path, state.last_work_path};
  // Paths that ForcesSaveAs rejects for a plain save go through the dialog instead.
  if (ForcesSaveAs(state.document_path, paths)) {
    FileSaveAs();
    return;
  }
  if (!WriteEditor(state.document_path)) return;
  FinishSave();
}

// The temporary converted file is copied into the chosen file's folder as "_" plus the chosen file
// name, and the last work file is copied there under its own name. Each copy is made only when its
// source exists, and a failed copy is ignored.
void DocumentCommands::CopyStoredWork(const std::string& chosen) {
  const std::string folder = WithTrailingSeparator(FolderOf(chosen));
  const std::string converted = environment_.temp_folder + kConvertedFileName;
  // Copies beside the saved evaluation; one that fails costs nothing more.
  if (!environment_.temp_folder.empty() && IsExistingFile(converted)) {
    CopyFileDurably(NativePath(converted),
                    NativePath(folder + "_" + PathFileName(chosen)));
  }
  const std::string& work = form_.state().last_work_path;
  if (!work.empty() && IsExistingFile(work)) {
    CopyFileDurably(NativePath(work), NativePath(folder + PathFileName(work)));
  }
}

void DocumentCommands::FileSaveAs(const std::string& proposed) {
  ProgramState& state = form_.state();
  if (state.competition_mode) return;
  SaveDialogRequest request;
  request.folder = FolderOf(state.last_work_path);
  request.filter = kSaveDialogFilter;
  request.default_extension = kDefaultDocumentExtension;
  request.proposed = proposed;
  const std::optional<std::string> chosen = dialogs_->ChooseFileToSave(request);
  // A cancelled dialog marks the save as cancelled, so a caller waiting to discard the text keeps
  // it.
  if (!chosen) {
    state.save_cancelled = true;
    return;
  }
  // The default extension is applied before the existence check, so the overwrite question is
  // about the path that is actually written.
  const std::string path =
      WithDefaultExtension(*chosen, kDefaultDocumentExtension);
  // Only Yes overwrites; No and Cancel both cancel the save.
  if (IsExistingFile(path) &&
      form_.prompter().Ask(MessageKind::kConfirmation,
                           MessageButtons::kYesNoCancel,
                           OverwriteQuestion(path)) != Answer::kYes) {
    state.save_cancelled = true;
    return;
  }
  // Unlike FileSave, the rules are never passed as lifted here.
  CheckAgainstSnapshot(false);
  if (!WriteEditor(path)) return;
  ShowDocumentTitle(path);
  // Copies are made only when a stored work was loaded, and after the new title is shown.
  if (state.stored_work_loaded) CopyStoredWork(path);
  FinishSave();
}

}  // namespace billora
