// The work choice: DolgBetoltClick, which loads a stored work for the
// evaluation and shows it with its Enter presses, and DolgMegnezClick.

#include <QAction>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/measures/evaluation_command.h"
#include "app/records/choice_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/rich_text_edits.h"
#include "app/shell/typing_layout.h"
#include "app/shell/window_context.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/records/typing_width.h"
#include "engine/records/work_choice.h"
#include "engine/records/work_marker.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// A stored work is read at the width it was typed at: its etalon's.
int StoredWorkWidth(const ProgramState& state) {
  // A null pointer is passed when no etalon is chosen.
  return StoredWorkTypingWidth(state.etalon ? &*state.etalon : nullptr,
                               state.page_margins);
}

}  // namespace

void ChoiceCommands::DolgBetoltClick() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  DocumentCommands& documents = form_.documents();
  // When the export hook is set and returns true, the load is dropped before anything changes.
  if (hooks_.export_result && hooks_.export_result()) return;

  // The width and the maximised state are applied before the save question, so they stay even when
  // the user cancels.
  ApplyTypingWidth(editor, StoredWorkWidth(state));
  form_.widget().setWindowState(form_.widget().windowState() |
                                Qt::WindowMaximized);
  if (!documents.AskSaveChanges()) return;

  const std::optional<std::string> path = AskWorkPath();
  // This is set before the reachability check, so an unreachable path does not count as a
  // cancelled choice.
  choice_cancelled_ = !path;
  if (!path) return;
  if (!Reachable(*path)) return;

  state.last_work_path = *path;
  documents.ShowDocumentTitle(*path);
  // The previous analysis is dropped before the new file loads.
  work_.reset();

  const bool rtf = IsRtfFile(NativePath(*path));
  // An RTF without the work marker only earns a beep and a notice; the load goes on.
  if (rtf && !HasWorkMarker(NativePath(*path))) {
    Beep();
    form_.prompter().Inform(kForeignRtfMessage);
  }
  // A non-direct route needs both a word processor and the load hook; otherwise the user is told
  // the work needs one.
  if (ChooseWorkRoute(rtf, file_pick_mode_) == WorkRoute::kDirect) {
    LoadWorkDirectly(*path);
  } else if (state.startup.word_present &&
             hooks_.load_work_through_word_processor) {
    hooks_.load_work_through_word_processor(*path);
  } else {
    Beep();
    form_.prompter().Inform(kWorkNeedsWordProcessor);
  }
}

std::optional<std::string> ChoiceCommands::AskWorkPath() {
  const ProgramState& state = form_.state();
  return AskChoicePath(
      file_pick_mode_ ? kFilePickDialogTitle : kWorkDialogTitle,
      state.last_work_path, state.startup.layout.work_dialog_folder);
}

// The work read for the comparison and shown read-only, a "¶" wherever the
// student pressed Enter; the display is parked in EditorD.
void ChoiceCommands::LoadWorkDirectly(const std::string& path) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  form_.documents().OpenDocument(path);
  form_.SetPanelText(2, kPreparingWorkMode);

  const int width = StoredWorkWidth(state);
  StoredWorkAnalysis analysis =
      AnalyseStoredWork(EditorText(editor).Text(), width,
                        state.etalon && state.etalon->uses_enter);
  // The display width comes from the analysis, so the lines wrap as the student typed them.
  ApplyTypingWidth(editor, WorkDisplayColumns(analysis, width));
  MarkParagraphEnds(editor);
  FinishWorkDisplay(std::move(analysis));
}

void ChoiceCommands::FinishWorkDisplay(StoredWorkAnalysis analysis) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  // The finished display is parked in EditorD, which DolgMegnezClick brings back through
  // ShowParked.
  CopyEditorContent(editor, form_.EditorD());

  editor->moveCursor(QTextCursor::Start);
  editor->setReadOnly(true);
  state.read_only_view = true;
  // The read-only view does not count as unsaved changes.
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  form_.SetPanelText(2, kWorkMode);
  form_.ClearPanel3();
  work_ = std::move(analysis);
  state.stored_work_loaded = true;
  work_loaded_ = true;
  form_.EnableAction("DMegnezItem", true);
  // The evaluation is offered only once an etalon is chosen.
  if (state.etalon_chosen) form_.EnableAction("JavtsMenuItem", true);
}

void ChoiceCommands::DolgMegnezClick() {
  ProgramState& state = form_.state();
  if (!work_loaded_) {
    Beep();
    return;
  }
  // When FileNew reports false, the parked view is not restored.
  if (!form_.documents().FileNew()) return;
  ShowParked(kWorkMode);
  // The width is taken again from the kept analysis, when one exists.
  if (work_) {
    ApplyTypingWidth(form_.Editor(),
                     WorkDisplayColumns(*work_, StoredWorkWidth(state)));
  }
  form_.EnableAction("DMegnezItem", true);
  // Unlike FinishWorkDisplay, this also requires teacher mode and a stored work still flagged as
  // loaded.
  if (state.stored_work_loaded && state.etalon_chosen && state.teacher_mode) {
    form_.EnableAction("JavtsMenuItem", true);
  }
}

}  // namespace billora
