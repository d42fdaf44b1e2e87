/*
 * Runs a task series. Start takes the etalon scan's line table and exercise labels, parks the
 * whole series in EditorE and shows the exercise dialog. HandleDialogResult turns the dialog's
 * choice into StartExercise, which puts the exercise's lines into the editor as the new etalon and
 * resets the program state for copying. After each evaluation, RecordExercise appends the score to
 * the progress file and shows the dialog again, so the run loops through dialog, exercise,
 * evaluation and record. The working copy lives in the user work folder and the kept copy in the
 * student folder; ShowDialog needs SetProgressPaths to have run, while AppendRecord sets the paths
 * itself when they are empty.
 */
#include "app/records/task_series_commands.h"

#include <QAction>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>

#include "app/measures/evaluation_command.h"
#include "app/records/choice_commands.h"
#include "app/records/fsor_form.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_hooks.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_edits.h"
#include "app/shell/window_context.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/records/durable_file.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/series_record.h"
#include "engine/records/task_series.h"
#include "engine/shell/storage_paths.h"
#include "engine/typing/known_words.h"

namespace billora {
namespace {

// The restored progress file's warning stays in view this long.
constexpr int kRestoredPauseMs = 500;

// Both files are read whole and compared. A read failure on either side counts as different, so
// the newer-copy question can still be asked.
bool SameBytes(const std::string& one, const std::string& other) {
  const Expected<std::string> first = ReadWholeFile(NativePath(one));
  const Expected<std::string> second = ReadWholeFile(NativePath(other));
  return first && second && *first == *second;
}

}  // namespace

TaskSeriesCommands::TaskSeriesCommands(WindowContext& form,
                                       EvaluationCommand& evaluation,
                                       WritingAids& aids)
    : form_(form), evaluation_(evaluation), aids_(aids) {
  setObjectName(QStringLiteral("TaskSeriesCommands"));
  hooks_.pause = [](int ms) { PauseWithEvents(ms); };
  // By default the dialog runs modally, and its exec result feeds HandleDialogResult.
  hooks_.run_dialog = [](TFsorForm& dialog) { return dialog.exec(); };
}

void TaskSeriesCommands::Start(const EtalonScan& scan) {
  form_.prompter().Inform(kSeriesStartInformation);
  // The line table and labels are rebuilt on every Start. chosen_label_ is cleared, so the first
  // exercise falls back to the first label unless the dialog picks one.
  line_table_ = SeriesLineTable(scan.display_lines, scan.line_count);
  labels_ = ExerciseLabels(line_table_);
  chosen_label_.clear();
  // EditorE keeps the whole series with its formatting: the editor gets it
  // back after every exercise.
  CopyEditorContent(form_.Editor(), form_.EditorE());
  CaretToStart();
  SetProgressPaths();
  // series_shown is true because the editor still shows the series, so nothing is copied back from
  // EditorE.
  HandleDialogResult(ShowDialog(), true);
}

void TaskSeriesCommands::SetProgressPaths() {
  const StorageLayout& layout = form_.state().startup.layout;
  // Both copies get the same file name, derived from last_etalon_path, under their two folders.
  const std::string name =
      SeriesProgressFileName(form_.state().last_etalon_path);
  working_path_ = layout.user_work_folder + name;
  shared_path_ = layout.student_folder + name;
}

// The kept copy in the student folder is the newer one after the series was
// continued on another station.
void TaskSeriesCommands::SyncWorkingCopy() {
  const bool working = IsExistingFile(working_path_);
  const bool shared = IsExistingFile(shared_path_);
  // Without a kept copy, or when both paths are the same file, there is nothing to sync. A missing
  // working copy with a kept copy present is restored below.
  if (!shared || working_path_ == shared_path_) return;
  const std::string& student_folder =
      form_.state().startup.layout.student_folder;
  if (working) {
    // last_write_time errors are ignored. On error the call returns file_time_type::min(), so a
    // kept copy whose time cannot be read never counts as newer.
    std::error_code ignored;
    const auto working_time =
        std::filesystem::last_write_time(NativePath(working_path_), ignored);
    const auto shared_time =
        std::filesystem::last_write_time(NativePath(shared_path_), ignored);
    // Every record leaves the kept copy a moment younger than the working
    // copy it was copied from; only a kept copy that holds something else
    // is worth the question.
    if (working_time < shared_time && !SameBytes(working_path_, shared_path_) &&
        form_.prompter().Confirm(NewerKeptCopyQuestion(student_folder))) {
      CopyFileDurably(NativePath(shared_path_), NativePath(working_path_));
    }
    return;
  }
  // The warning appears only when the restore succeeded, and it stays in view for
  // kRestoredPauseMs, 500 ms.
  if (CopyFileDurably(NativePath(shared_path_), NativePath(working_path_))
          .ok()) {
    form_.prompter().Warn(
        ProgressRestoredMessage(FileNameOf(working_path_), student_folder));
    Pause(kRestoredPauseMs);
  }
}

int TaskSeriesCommands::ShowDialog() {
  // The sync runs first, so the exercise statuses come from the newest copy.
  SyncWorkingCopy();
  // A progress file that cannot be read shows every exercise as still to
  // do; it is not touched, and the next record refuses to replace it.
  const Expected<ProgressFile> progress =
      ReadProgressFile(NativePath(working_path_));
  const std::vector<std::string> texts =
      progress ? progress->texts : std::vector<std::string>();
  // The dialog offers today's work only while the MaiMunka action exists and is enabled.
  QAction* mai_munka = form_.ActionNamed(QStringLiteral("MaiMunka"));
  TFsorForm dialog(ExerciseStatuses(labels_, texts),
                   SeriesCaption(form_.state().last_etalon_path),
                   mai_munka != nullptr && mai_munka->isEnabled(),
                   &form_.widget());
  const int result = hooks_.run_dialog(dialog);
  // chosen_label_ keeps the dialog's choice only on Accepted; any other result leaves it empty.
  chosen_label_ = result == QDialog::Accepted ? dialog.chosen_label() : "";
  return result;
}

void TaskSeriesCommands::HandleDialogResult(int result, bool series_shown) {
  if (result == kFsorMaiMunka) {
    QAction* mai_munka = form_.ActionNamed(QStringLiteral("MaiMunka"));
    // The action is checked again here. If it is disabled or missing, only the caret returns to
    // the start.
    if (mai_munka != nullptr && mai_munka->isEnabled()) {
      mai_munka->trigger();
    } else {
      CaretToStart();
    }
    return;
  }
  if (result != QDialog::Accepted) {
    CaretToStart();
    return;
  }
  // After an exercise the editor holds that exercise, so the series is copied back from EditorE
  // before the next one starts.
  if (!series_shown) CopyEditorContent(form_.EditorE(), form_.Editor());
  StartExercise();
}

void TaskSeriesCommands::StartExercise() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  // An empty chosen_label_ falls back to the first label, or to an empty label when there are
  // none.
  const std::string label = chosen_label_.empty() && !labels_.empty()
                                ? labels_.front()
                                : chosen_label_;
  const std::vector<std::string> lines = ExerciseLines(line_table_, label);
  // An exercise with no lines leaves the editor and the program state untouched.
  if (lines.empty()) return;

  editor->clear();
  SetRightIndent(editor, 0);
  std::string text;
  // Lines are joined with CRLF, so {"a","b"} becomes "a\r\nb".
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  InsertTextAt(editor, 0, text);
  state.etalon = ExerciseEtalon(lines);
  state.exercise = TargetsOf(label, lines);
  state.etalon_words = EtalonWordList(state.etalon->display_lines);
  aids_.etalon_window().settings().exercise_label = label;
  SetProgressPaths();

  state.etalon_chosen = true;
  // The new etalon is copied from scratch: no stored work is loaded, no lines are kept and the
  // view is read-only.
  state.stored_work_loaded = false;
  state.kept_lines = 0;
  state.read_only_view = true;
  if (!state.competition_mode) form_.EnableAction("EtlMegnzItem", true);
  form_.SetPanelText(2, kEtalonMode);
  form_.ClearPanel3();

  // Exercises are not timed.
  state.timed_armed = false;
  aids_.stopwatch().StopperAlap();
  // FileNew's result is ignored here.
  form_.documents().FileNew();
  EtalonWindowControl& window = aids_.etalon_window();
  // When the tabla is not shown automatically, the user is asked; Yes triggers the TablaAuto
  // action.
  if (!window.ShowTablaIfAuto() &&
      form_.prompter().Confirm(kTablaAutoQuestion)) {
    if (QAction* tabla = form_.ActionNamed(QStringLiteral("TablaAuto"))) {
      tabla->trigger();
    }
  }
  editor->setFocus();
}

bool TaskSeriesCommands::RecordExercise(const Evaluation& evaluation) {
  // A stored work evaluated while a series was on screen is no exercise.
  if (evaluation.score.task_result.empty()) return true;
  // A teacher trying an exercise out is not the chosen student writing it:
  // her progress stays hers, and a teacher's evaluation goes into no day
  // file a record could point at.
  if (!form_.state().teacher_mode) AppendRecord(evaluation);
  chosen_label_.clear();
  HandleDialogResult(ShowDialog(), false);
  // False tells the caller that the dialog has already taken over what comes next.
  return false;
}

void TaskSeriesCommands::AppendRecord(const Evaluation& evaluation) {
  const ShownEvaluation* shown = evaluation_.shown();
  ScoringContext context;
  // Without a shown evaluation the correction device is assumed. Fresh work needs a shown
  // evaluation that is not of a stored work.
  context.correction_device = shown == nullptr || shown->correction_device;
  context.fresh_work = shown != nullptr && !shown->stored_work;
  DailyEntry entry;
  // The record points at the evaluation environment's day file and the daily start and end.
  entry.file_name = FileNameOf(evaluation_.environment().layout.daily_file);
  entry.start = evaluation_.daily_start();
  entry.end = evaluation_.daily_end();

  if (working_path_.empty()) SetProgressPaths();
  const StorageLayout& layout = form_.state().startup.layout;
  // The result reports whether the working copy was written, whether the kept copy was written and
  // whether the working copy was first restored from the kept one.
  const SeriesAppendResult appended =
      AppendSeriesRecord(NativePath(working_path_), NativePath(shared_path_),
                         SeriesRecordText(evaluation.score, context, entry));
  if (appended.restored_from_shared) {
    form_.prompter().Warn(ProgressRestoredMessage(FileNameOf(working_path_),
                                                  layout.student_folder));
    Pause(kRestoredPauseMs);
  }
  // Only one failure warning appears. A failure of the working copy names the user work folder; a
  // failure of the kept copy alone names the student folder.
  if (!appended.written) {
    form_.prompter().Warn(SeriesSaveFailedMessage(layout.user_work_folder));
  } else if (!appended.shared_copy) {
    form_.prompter().Warn(SeriesSaveFailedMessage(layout.student_folder));
  }
}

void TaskSeriesCommands::CaretToStart() {
  form_.Editor()->moveCursor(QTextCursor::Start);
}

void TaskSeriesCommands::Pause(int ms) {
  // An empty pause hook makes this a no-op.
  if (hooks_.pause) hooks_.pause(ms);
}

}  // namespace billora
