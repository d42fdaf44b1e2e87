/*
 * JavitasClick checks the request with CheckEvaluationGate. Evaluate then either finishes a
 * freshly typed work through WorkFinisher and scores it with EvaluateFresh, or rescores the stored
 * work with EvaluateStored. A usable result is kept in shown_ and rendered by Show into document_
 * and the editor. Outside teacher mode it is appended to the daily file; it is then offered to the
 * task series hook and closed by Finish. Every call into other parts goes through hooks_, and an
 * empty hook is skipped by Run. Forget must run before shown_ changes, so the typing controller
 * never keeps the tables of a dropped evaluation.
 */
#include "app/measures/evaluation_command.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QSysInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cctype>

#include "app/measures/daily_record.h"
#include "app/measures/date_time_text.h"
#include "app/measures/evaluation_correction.h"
#include "app/measures/evaluation_view.h"
#include "app/measures/marked_save.h"
#include "app/measures/minute_chart.h"
#include "app/measures/work_finishing.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/typing_controller.h"
#include "engine/measures/evaluation_document.h"
#include "engine/measures/evaluation_messages.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/measures/work_lines.h"
#include "engine/records/durable_file.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/typing_width.h"
#include "engine/records/work_analysis.h"
#include "engine/records/work_code.h"
#include "engine/records/work_marker.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Turns elapsed milliseconds into a fraction of a day. For example, 90000 ms / 86400000 ≈ 0.00104.
constexpr double kMsPerDay = 24.0 * 60 * 60 * 1000;
// The CP1250 message that ShowMinuteChart gives when no minute series is in view.
constexpr char kNoMinutesText[] =
    "\r\nA percenk\xE9nti sebess\xE9g egy id\xF5re \xEDrt munka "
    "jav\xEDt\xE1sa ut\xE1n l\xE1that\xF3, ha az \xEDr\xE1s "
    "legal\xE1"
    "bb egy teljes percig tartott.\r\n";

// Calls a hook only when it is set, so an unwired std::function is never invoked and cannot throw
// bad_function_call.
template <typename Hook, typename... Args>
void Run(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// A stored work as the comparison reads it: the text of the file, the
// program's own RTF or plain text. Empty when the file cannot be read.
std::string StoredWorkText(const std::string& path) {
  if (path.empty()) return {};
  const Expected<std::string> file = ReadWholeFile(NativePath(path));
  if (!file) return {};
  // RTF is recognised by the file's bytes, not its name. RTF that cannot be read gives "" rather
  // than its raw bytes.
  if (IsRtfBytes(*file)) {
    return ReadRtfText(*file).value_or(std::string());
  }
  // Plain text is decoded and its line ends made uniform, so the comparison sees one kind of line
  // break.
  return NormalizeLineEnds(DecodeTextFile(*file));
}

}  // namespace

// Sets defaults the window may replace: quitting for exit, the host name and USER as the machine
// and user, and a modal exec for the chart. A menu action is connected only if the window has it.
EvaluationCommand::EvaluationCommand(WindowContext& form,
                                     TypingController& typing)
    : form_(form), typing_(typing) {
  hooks_.exit_program = [] { QCoreApplication::quit(); };
  environment_.computer_name = FromQString(QSysInfo::machineHostName());
  environment_.user_name = FromQString(qEnvironmentVariable("USER"));
  hooks_.run_minute_chart = [](MinuteChartForm& chart) { return chart.exec(); };
  if (QAction* item = form.ActionNamed(QStringLiteral("JavtsMenuItem"))) {
    connect(item, &QAction::triggered, this, &EvaluationCommand::JavitasClick);
  }
  if (QAction* item = form.ActionNamed(QStringLiteral("MinuteChartItem"))) {
    connect(item, &QAction::triggered, this,
            &EvaluationCommand::ShowMinuteChart);
  }
  // Built last: its constructor installs event filters on the editor and keeps a reference to this
  // command.
  correction_ = std::make_unique<EvaluationCorrection>(form, *this);
}

// Detaches the tables from the typing controller before shown_ is destroyed.
EvaluationCommand::~EvaluationCommand() { Forget(); }

const Evaluation* EvaluationCommand::last_evaluation() const {
  return shown_ ? &shown_->evaluation : nullptr;
}

// The selection is cleared and panel 2 emptied before the gate. Even a refused request therefore
// leaves the editor out of the evaluation view mode that MinutesInView and the correction check.
void EvaluationCommand::JavitasClick() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  QTextCursor cursor = editor->textCursor();
  cursor.clearSelection();
  editor->setTextCursor(cursor);
  form_.SetPanelText(2, "");

  QAction* item = form_.ActionNamed(QStringLiteral("JavtsMenuItem"));
  EvaluationGateInput input;
  input.timed_writing = state.timed_armed;
  // A missing action counts as enabled, so the gate does not refuse merely because a menu item is
  // absent.
  input.command_enabled = item == nullptr || item->isEnabled();
  input.etalon_chosen = state.etalon_chosen;
  input.stored_work = state.stored_work_loaded;
  input.teacher_mode = state.teacher_mode;
  input.work_path = state.last_work_path;
  input.etalon_path = state.last_etalon_path;
  const EvaluationGate gate = CheckEvaluationGate(input);
  // A timed writing ended too early is handled before panel 3 is cleared, so its panel text stays.
  if (gate == EvaluationGate::kTimedWritingTooEarly) {
    RefuseTimedWriting();
    return;
  }
  form_.ClearPanel3();
  // A request that is not ready gets two warning sounds and no message.
  if (gate == EvaluationGate::kNotReady) {
    WarningSound();
    WarningSound();
    return;
  }
  // Switched off before the same-file check, so a refused pair of files also leaves the command
  // off unless the rule keeps it.
  if (item != nullptr && !StaysAvailableAfterEvaluation(
                             state.stored_work_loaded, state.teacher_mode)) {
    item->setEnabled(false);
  }
  Run(hooks_.hide_etalon_window);
  if (QAction* spelling = form_.ActionNamed(QStringLiteral("SpellingItem"))) {
    spelling->setEnabled(false);
  }
  // The same file as work and etalon is refused only after the etalon window is hidden and
  // spelling is disabled.
  if (gate == EvaluationGate::kSameFile) {
    form_.prompter().Warn(SameFileRefusal(FileNameOf(state.last_work_path),
                                          FileNameOf(state.last_etalon_path)));
    return;
  }
  Evaluate();
}

// The clock ended a timed writing before the command became available: what
// was typed is kept in the work file, and the writing is called off.
void EvaluationCommand::RefuseTimedWriting() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  WarningSound();
  WarningSound();
  Run(hooks_.hide_etalon_window);
  const std::string text = DocumentText(*editor->document());
  form_.prompter().Error(TooEarlyRefusalText(text.size()));
  // Only a non-empty text is saved to the work file. The message says whether that backup was
  // written.
  if (!text.empty()) {
    const std::string& path = environment_.layout.work_file;
    if (SaveMarkedEditor(*editor->document(), path).ok()) {
      form_.prompter().Inform(BackupSavedMessage(path));
    } else {
      form_.prompter().Error(BackupFailedMessage(path));
    }
  }
  // The writing is disarmed and timing stopped before the document is closed and the editor
  // cleared. What was typed then survives only in the saved file.
  state.timed_armed = false;
  state.timing_running = false;
  Run(hooks_.stopwatch_resting);
  Run(hooks_.close_document);
  editor->clear();
}

void EvaluationCommand::Evaluate() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  // The previous evaluation is dropped first, before any finishing or scoring.
  Forget();
  // The stored-work flag and the document's modified flag decide between finishing a freshly typed
  // work and rescoring a stored one.
  const bool fresh =
      FinishesWork(state.stored_work_loaded, editor->document()->isModified());
  bool cancelled = false;
  Evaluation evaluation;
  bool correction_device = true;
  {
    // The busy cursor covers only finishing and scoring; it is restored before any message
    // appears.
    BusyCursor busy;
    if (fresh) {
      editor->hide();
      if (QAction* view = form_.ActionNamed(QStringLiteral("DMegnezItem")))
        view->setEnabled(true);
      const FinishedWork work =
          WorkFinisher(form_, environment_, hooks_).Finish();
      // When finishing ended the program, only the editor is shown again; the state below is left
      // unchanged.
      if (work.program_ended) {
        editor->show();
        return;
      }
      // Read before the timing state is reset. A stored work keeps the default true.
      correction_device = state.correction_keys_on;
      evaluation = EvaluateFresh(work);
      // Clears the start time and tick, so a later FreshScoring sees a negative tick and sets no
      // duration.
      state.work_start_time = QDateTime();
      state.work_start_tick = -1;
      state.timing_running = false;
      Run(hooks_.stopwatch_resting);
    } else {
      evaluation = EvaluateStored(cancelled);
    }
  }
  // What a scored work uses up.
  state.timed_armed = false;
  // These resets happen on every path that reaches here, including an unusable or cancelled
  // evaluation.
  state.kept_lines = 0;
  state.correction_count = 0;
  Run(hooks_.clear_minute_records);

  // Only EvaluateStored sets cancelled, so a No to its question skips the unusable-work message.
  if (!evaluation.evaluated || evaluation.score.unusable) {
    if (!cancelled) form_.prompter().Inform(kUnusableWorkMessage);
    if (QAction* view = form_.ActionNamed(QStringLiteral("DMegnezItem")))
      view->setEnabled(true);
    editor->show();
    return;
  }
  // correction_device is false only for a fresh work typed with the correction keys off, and
  // stored_work is the opposite of fresh.
  shown_.emplace(
      ShownEvaluation{std::move(evaluation), correction_device, !fresh});
  Show(fresh);
  // Read from shown_, because the local evaluation has been moved into it.
  state.current_keystrokes = shown_->evaluation.score.keystrokes;
  if (!state.teacher_mode) RecordDaily();
  // In task series mode a false return skips Finish. The etalon then stays chosen and its actions
  // stay as they are.
  if (state.task_series_mode && hooks_.task_series &&
      !hooks_.task_series(shown_->evaluation)) {
    return;
  }
  Finish();
}

Evaluation EvaluationCommand::EvaluateFresh(const FinishedWork& work) {
  const ProgramState& state = form_.state();
  FreshWorkInput input;
  input.editor_text = work.text;
  // The margins the work was typed with.
  input.width = TypingWidthFor(state.page_margins);
  input.header_lines = HeaderLineCount(work.header);
  input.kept_lines = state.kept_lines;
  // Without an etalon the etalon fields keep their defaults.
  if (state.etalon) {
    input.etalon_editor_text = state.etalon->editor_text;
    input.etalon_stream = state.etalon->stream;
    input.etalon_uses_enter = state.etalon->uses_enter;
  }
  input.scoring = FreshScoring(work.backup_copy_name);
  return EvaluateFreshWork(input);
}

ScoringContext EvaluationCommand::FreshScoring(
    const std::string& backup_copy_name) const {
  const ProgramState& state = form_.state();
  ScoringContext context;
  // A duration is set only when a start tick was recorded and some time has passed; otherwise the
  // field keeps its default.
  if (state.work_start_tick >= 0 && state.elapsed_ms > 0) {
    context.work_duration_days = state.elapsed_ms / kMsPerDay;
  }
  context.timed_writing = state.timed_armed;
  // The time limit and minute records come from stopwatch hooks. Without those hooks the context
  // keeps its defaults.
  if (hooks_.time_limit_days)
    context.time_limit_days = hooks_.time_limit_days();
  context.correction_device = state.correction_keys_on;
  context.correction_count = state.correction_count;
  if (hooks_.minute_records) context.minutes = hooks_.minute_records();
  context.competition = state.competition_mode;
  context.online_text = state.online_text;
  context.teacher_mode = state.teacher_mode;
  context.computer_name = environment_.computer_name;
  context.user_name = environment_.user_name;
  context.task_series = state.task_series_mode;
  context.exercise_code = state.exercise.code;
  context.required_keystrokes = state.exercise.required_keystrokes;
  context.allowed_errors = state.exercise.allowed_errors;
  context.backup_copy_name = backup_copy_name;
  context.default_folder = environment_.layout.work_dialog_folder;
  context.etalon_path = state.last_etalon_path;
  // "" when the etalon file is missing.
  context.etalon_saved_at = FileDateTimeText(state.last_etalon_path);
  context.downloaded_at = environment_.downloaded_at;
  context.language = environment_.language;
  return context;
}

Evaluation EvaluationCommand::EvaluateStored(bool& cancelled) {
  const ProgramState& state = form_.state();
  StoredEvaluationOptions options;
  // The etalon is passed when there is one; otherwise a null pointer is passed with the margins.
  options.width = StoredWorkTypingWidth(state.etalon ? &*state.etalon : nullptr,
                                        state.page_margins);
  // A stored work is always scored on the correction-device scale.
  options.correction_device = true;
  options.short_task_repeats = environment_.short_task_repeats;
  options.etalon_plain_text = IsPlainTextEtalon(state.last_etalon_path);
  options.work_path = state.last_work_path;
  options.etalon_path = state.last_etalon_path;
  options.work_saved_at = FileDateTimeText(state.last_work_path);
  options.etalon_saved_at = FileDateTimeText(state.last_etalon_path);
  options.default_folder = environment_.layout.work_dialog_folder;
  // Questions from the engine go to the prompter's Confirm, and its answer is returned.
  options.ask = [this](std::string_view question) {
    return form_.prompter().Confirm(std::string(question));
  };
  const std::string etalon_text =
      state.etalon ? state.etalon->scan.text : std::string();
  // A work typed in a word processor was read from its screen lines when it
  // was chosen; the file itself is no text to read again.
  static const std::optional<StoredWorkAnalysis> kNoneChosen;
  const std::optional<StoredWorkAnalysis>& chosen =
      hooks_.chosen_work ? hooks_.chosen_work() : kNoneChosen;
  // The analysed screen lines are used only when they belong to the current work. The converted
  // path must equal the last work path, and a blank path never qualifies.
  if (chosen && !state.last_work_path.empty() &&
      state.converted_work_path == state.last_work_path) {
    Evaluation evaluation = EvaluateAnalysedWork(
        *chosen, state.converted_work_text, etalon_text, options);
    cancelled = evaluation.evaluated.error_kind() == ErrorKind::kCancelled;
    return evaluation;
  }
  std::string work_text = StoredWorkText(state.last_work_path);
  // An unreadable or empty file falls back to the text in the editor.
  if (work_text.empty()) work_text = DocumentText(*form_.Editor()->document());
  Evaluation evaluation = EvaluateStoredWork(work_text, etalon_text, options);
  // Only a No to the enter-use mismatch ends the evaluation without a result.
  cancelled = evaluation.evaluated.error_kind() == ErrorKind::kCancelled;
  return evaluation;
}

void EvaluationCommand::Show(bool fresh) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  const Evaluation& evaluation = shown_->evaluation;
  {
    BusyCursor busy;
    editor->hide();
    // The reset of a new document switches the command off; a stored work
    // and a teacher keep it.
    QAction* item = form_.ActionNamed(QStringLiteral("JavtsMenuItem"));
    // The action's enabled state is captured before the reset and written back after it.
    const bool enabled = item != nullptr && item->isEnabled();
    Run(hooks_.new_document_reset);
    if (item != nullptr) item->setEnabled(enabled);
    state.correction_count = 0;
    // The evaluation document is shown as a read-only view.
    state.read_only_view = true;
    // A fresh work is titled with the work file as it stands before the rename below; a stored
    // work is titled with its own path.
    Run(hooks_.show_document_title,
        fresh ? environment_.layout.work_file : state.last_work_path);
    // Kept as a member, so RecordDaily appends exactly the document shown.
    document_ = BuildEvaluationDocument(evaluation.tables, evaluation.score,
                                        environment_.program_font);
    ShowEvaluationDocument(document_, *editor);
  }
  editor->show();
  editor->setFocus();
  form_.SetPanelText(2, kEvaluationViewMode);
  // A fresh work's work file becomes kAnonymousFileName in the dialog folder. For example,
  // "D:/munka" becomes "D:/munka/" followed by that name, and the hook is told the new path.
  if (fresh) {
    // The dialog's folder comes without its final separator.
    environment_.layout.work_file =
        WithTrailingSeparator(environment_.layout.work_dialog_folder) +
        kAnonymousFileName;
    Run(hooks_.work_file_renamed, environment_.layout.work_file);
  }
  // The controller reads these tables, which live inside shown_, until the next Forget.
  typing_.SetEvaluationTables(&evaluation.tables);
  typing_.UpdateStatusCounters();
  // Only a stored work's panel 3 shows keystrokes, total errors and net keystrokes.
  if (!fresh) {
    const ScoreResult& score = evaluation.score;
    form_.SetPanelText(
        3, StoredWorkStatus(score.keystrokes, evaluation.tables.total_errors,
                            score.net_keystrokes));
  }
}

void EvaluationCommand::RecordDaily() {
  const DailyAppend append =
      RecordDailyEvaluation(form_, environment_, document_);
  // Kept for daily_start and daily_end; the values are taken from the append even when its save
  // failed.
  daily_start_ = append.daily_start;
  daily_end_ = append.daily_end;
}

// The end of an evaluation: the online steps, then the etalon is used up
// and, outside a competition, the next copy text is offered.
void EvaluationCommand::Finish() {
  ProgramState& state = form_.state();
  // The online steps come first and see the evaluation shown.
  Run(hooks_.online_steps, shown_->evaluation);
  // The etalon is used up: it is no longer chosen, and its view actions are disabled.
  state.etalon_chosen = false;
  form_.EnableAction("EtlMegnzItem", false);
  form_.EnableAction("DMegnezItem", false);
  Run(hooks_.stopwatch_measuring);
  // In a competition the download and choice actions are left untouched.
  if (state.competition_mode) return;
  // A classroom station has no download: its students go on choosing their
  // etalons from the folders.
  if (state.startup.station.classroom_start) {
    form_.EnableAction("EDLL", false);
    form_.EnableAction("KijelMenuItem", true);
    return;
  }
  form_.EnableAction("EDLL", true);
  form_.EnableAction("KijelMenuItem", false);
  // The copy count is reset before the download starts.
  state.evaluation_copy_count = 0;
  Run(hooks_.start_download);
}

const MinuteSeries* EvaluationCommand::MinutesInView() const {
  // Null unless an evaluation is held and panel 2 still shows the evaluation view. After
  // JavitasClick empties panel 2, the chart reports no minutes. An empty series counts as none.
  if (!shown_ || form_.PanelText(2) != kEvaluationViewMode) return nullptr;
  const MinuteSeries& series = shown_->evaluation.score.minute_series;
  return series.minutes.empty() ? nullptr : &series;
}

void EvaluationCommand::ShowMinuteChart() {
  const MinuteSeries* series = MinutesInView();
  if (series == nullptr) {
    form_.prompter().Inform(kNoMinutesText);
    return;
  }
  // The chart is parented to the main window and run through the hook. Without the hook it is
  // built but not shown.
  MinuteChartForm chart(*series, &form_.widget());
  if (hooks_.run_minute_chart) hooks_.run_minute_chart(chart);
}

void EvaluationCommand::WarningSound() { Run(hooks_.play_warning_sound); }

// The status counters must not read the tables of an evaluation that is
// being replaced.
void EvaluationCommand::Forget() {
  // Detached first, so the controller holds no pointer into the optional while it is reset.
  typing_.SetEvaluationTables(nullptr);
  shown_.reset();
}

}  // namespace billora
