/*
 * Fills the hooks through which one main-window feature calls another, after every feature has
 * been built, and empties them before any feature is destroyed. Each Wire function takes one
 * feature's hook set and assigns it lambdas that capture references to other features or to the
 * writing aids. Those lambdas are only valid while those objects live. UnwireFeatures sets each
 * hook of the listed sets to null through ForEachHook. It also clears the document dialogs pointer
 * and the print closing picture, which hold the same kind of reference without being hooks.
 */
#include "app/window/feature_wiring.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

#include "app/measures/evaluation_command.h"
#include "app/measures/evaluation_view.h"
#include "app/measures/key_error_map_command.h"
#include "app/measures/minute_chart.h"
#include "app/measures/text_tool_commands.h"
#include "app/online/online_commands.h"
#include "app/records/choice_commands.h"
#include "app/records/history_commands.h"
#include "app/records/register_commands.h"
#include "app/records/student_switch.h"
#include "app/records/task_series_commands.h"
#include "app/records/word_processor_work_route.h"
#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/print_command.h"
#include "app/shell/word_processor_bridge.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/key_error_map_form.h"
#include "app/typing/sound_player.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/weak_key_drill_command.h"
#include "app/typing/writing_aids.h"
#include "engine/typing/evaluation_caret.h"
#include "engine/typing/rhythm.h"
#include "engine/typing/spelling_marks.h"

namespace billora {
namespace {

// The stopwatch's measuring face, its settings locked while it runs.
void ShowMeasuring(WritingAids& aids) {
  // Shared by the typing's running hook and the evaluation's measuring hook, so both show the same
  // face: the measuring face first, then the settings locked.
  aids.stopwatch().StopperMerKep();
  aids.stopwatch().StopperChangeDisable();
}

// What a keystroke sets in motion around the typing: the key sound, the
// etalon window, the stopwatch's running face, the etalon choice.
void WireTyping(TMainForm& form) {
  TypingHooks& hooks = form.typing().hooks();
  WritingAids& aids = form.aids();
  // Here the key sound plays only in the kSoundOnKeys mode, whereas the document commands' hook
  // plays it unconditionally.
  hooks.play_key_sound = [&aids] {
    if (aids.sounds().sound_mode() == kSoundOnKeys)
      aids.sounds().PlayKeySound();
  };
  hooks.hide_etalon_window = [&aids] { aids.etalon_window().Hide(); };
  // The etalon window follows each typed character, handed over as an unsigned char.
  hooks.follow_etalon = [&aids](unsigned char c) {
    aids.etalon_window().Follow(c);
  };
  hooks.flash_etalon_window = [&aids] { aids.etalon_window().Flash(); };
  hooks.show_stopwatch_running = [&aids] { ShowMeasuring(aids); };
  // The first keystroke of a timed writing without an etalon asks for one.
  ChoiceCommands& choices = form.choices();
  hooks.choose_etalon = [&choices] { choices.EtlKijelolClick(); };
}

// The document commands reach the typing rules, the spelling marks, the editor, the aids, the
// instance hold, the online directory, the evaluation and the word processor bridge only through
// these hooks.
void WireDocuments(TMainForm& form) {
  DocumentCommands& documents = form.documents();
  DocumentHooks& hooks = documents.hooks();
  WritingAids& aids = form.aids();
  hooks.play_key_sound = [&aids] { aids.sounds().PlayKeySound(); };
  hooks.show_modified = [&form](bool modified) {
    form.typing().ShowModified(modified);
  };
  hooks.clear_spelling_marks = [&form] {
    form.typing().spelling_marks().Clear();
  };
  hooks.keep_evaluation_rows_whole = [&form] {
    KeepEvaluationRowsWhole(*form.Editor());
  };
  hooks.reset_typing = [&aids] { aids.etalon_window().Reset(); };
  // The stopwatch loses its duration start and returns to the resting face that the evaluation's
  // stopwatch_resting hook also shows.
  hooks.reset_stopwatch = [&aids] {
    aids.stopwatch().ClearDurationStart();
    aids.stopwatch().StopperAlapKep();
  };
  hooks.show_etalon_at_selection = [&form, &aids] {
    // The etalon lines of the selected evaluation row, or the window alone
    // when no evaluation is shown.
    const ShownEvaluation* shown = form.evaluation().shown();
    if (shown == nullptr) {
      aids.etalon_window().ShowTabla();
      return;
    }
    const EvaluationTables& tables = shown->evaluation.tables;
    // blockNumber counts paragraphs from zero, so one is added to get the 1-based row passed on. A
    // selection starting in the third paragraph gives block 2 and row 3.
    const int row =
        form.Editor()
            ->document()
            ->findBlock(form.Editor()->textCursor().selectionStart())
            .blockNumber() +
        1;
    const int etalon_line = EtalonLineOfRow(tables, row);
    aids.etalon_window().ShowAtEtalonLine(
        etalon_line > 0 ? etalon_line - tables.etalon_text_start : 0);
  };
  hooks.stop_timers = [&aids] { aids.StopTimers(); };
  // The single-instance hold stands where the program once held the system
  // clipboard open.
  hooks.release_clipboard = [&form] { form.instance_hold().Release(); };
  OnlineCommands& online = form.online();
  // The session's online directory is replaced by an empty value.
  hooks.release_lists = [&online] { online.session().online().directory = {}; };
  EvaluationCommand& evaluation = form.evaluation();
  hooks.start_evaluation = [&evaluation] { evaluation.JavitasClick(); };
  WordProcessorBridge& word_processor = form.word_processor();
  // Source and target paths go to the bridge unchanged, and its result comes back unchanged.
  hooks.convert_to_rtf = [&word_processor](const std::string& source,
                                           const std::string& target) {
    return word_processor.ConvertToRtf(source, target);
  };
  hooks.conversion_failure_text = [&word_processor] {
    return word_processor.FailureText();
  };
  // The document commands keep a pointer to the bridge's dialogs; UnwireFeatures sets it back to
  // null.
  documents.SetDialogs(&word_processor.warming_dialogs());
}

void WireEvaluation(TMainForm& form) {
  EvaluationHooks& hooks = form.evaluation().hooks();
  WritingAids& aids = form.aids();
  hooks.play_warning_sound = [&aids] { aids.sounds().PlayKeySound(); };
  hooks.hide_etalon_window = [&aids] { aids.etalon_window().Hide(); };
  // The evaluation reads and clears the minute records, and reads the time limit in days, in the
  // state the stopwatch holds.
  hooks.minute_records = [&aids] {
    return aids.stopwatch().state().minute_records.Recorded();
  };
  hooks.clear_minute_records = [&aids] {
    aids.stopwatch().state().minute_records.Clear();
  };
  hooks.time_limit_days = [&aids] {
    return aids.stopwatch().state().time_limit_days;
  };
  hooks.stopwatch_resting = [&aids] { aids.stopwatch().StopperAlapKep(); };
  hooks.stopwatch_measuring = [&aids] { ShowMeasuring(aids); };
  DocumentCommands& documents = form.documents();
  hooks.close_document = [&documents] { documents.CloseDocument(); };
  hooks.new_document_reset = [&documents] { documents.FileNew(); };
  hooks.show_document_title = [&documents](const std::string& path) {
    documents.ShowDocumentTitle(path);
  };
  // The renamed path replaces work_file in the document environment.
  hooks.work_file_renamed = [&documents](const std::string& path) {
    documents.environment().work_file = path;
  };
  TaskSeriesCommands& task_series = form.task_series();
  hooks.task_series = [&task_series](const Evaluation& evaluation) {
    return task_series.RecordExercise(evaluation);
  };
  OnlineCommands& online = form.online();
  hooks.online_steps = [&online](const Evaluation& evaluation) {
    online.AfterEvaluation(evaluation);
  };
  hooks.start_download = [&online] { online.OfferNextDownload(); };
  ChoiceCommands& choices = form.choices();
  // The explicit return type keeps the lambda returning a reference; without it the lambda would
  // return a copy of the optional.
  hooks.chosen_work = [&choices]() -> const std::optional<StoredWorkAnalysis>& {
    return choices.work();
  };
  EvaluationCommand& evaluation = form.evaluation();
  // The stopwatch starts the evaluation through the same JavitasClick as the documents'
  // start_evaluation hook. It asks the online session whether a transfer is running.
  StopwatchHooks& stopwatch = aids.stopwatch().hooks();
  stopwatch.start_evaluation = [&evaluation] { evaluation.JavitasClick(); };
  OnlineSession& session = online.session();
  stopwatch.transfer_running = [&session] {
    return session.transfer_running();
  };
  // The evaluation of a timed writing prints with its minutes' chart.
  form.word_processor().printing().closing_picture =
      [&evaluation]() -> std::optional<RtfPicture> {
    // With no minute series in view, no picture is given and the print ends without a chart.
    const MinuteSeries* minutes = evaluation.MinutesInView();
    if (minutes == nullptr) return std::nullopt;
    return MinuteChartPicture(*minutes);
  };
}

// The choices can start a task series with a scanned etalon, export the register's first result
// and load a work through the word processor.
void WireChoices(TMainForm& form) {
  ChoiceHooks& hooks = form.choices().hooks();
  TaskSeriesCommands& task_series = form.task_series();
  hooks.run_task_series = [&task_series](const EtalonScan& scan) {
    task_series.Start(scan);
  };
  RegisterCommands& results_register = form.results_register();
  hooks.export_result = [&results_register] {
    return results_register.ExportFirst();
  };
  ChoiceCommands& choices = form.choices();
  hooks.load_work_through_word_processor = [&form,
                                            &choices](const std::string& path) {
    LoadWorkThroughWordProcessor(form, form.word_processor(), choices, path);
  };
}

void WireTextTools(TMainForm& form) {
  WordProcessorBridge& word_processor = form.word_processor();
  form.text_tools().hooks().count_word_instances = [&word_processor] {
    return word_processor.CountWordInstances();
  };
}

// Fits any hook set that offers ForEachHook with assignable hooks. The hook's name argument is
// ignored, and every hook is set to nullptr.
template <typename Hooks>
void Empty(Hooks& hooks) {
  hooks.ForEachHook([](const char*, auto& hook) { hook = nullptr; });
}

}  // namespace

// A period's error map window gets the drill of the command owned by the key error map command,
// through Attach.
void WireFeatures(TMainForm& form) {
  // A period's error map offers the same drill as an evaluation's.
  form.history().hooks().attach_drill = [&form](KeyErrorMapForm& window) {
    form.key_error_map().drill().Attach(window);
  };
  WireTyping(form);
  WireDocuments(form);
  WireEvaluation(form);
  WireChoices(form);
  WireTextTools(form);
}

// The list also covers hook sets this file does not fill (results register, student switch, task
// series). Every hook set reachable from the window is emptied before teardown.
void UnwireFeatures(TMainForm& form) {
  Empty(form.typing().hooks());
  Empty(form.documents().hooks());
  Empty(form.evaluation().hooks());
  Empty(form.choices().hooks());
  Empty(form.history().hooks());
  Empty(form.results_register().hooks());
  Empty(form.student_switch().hooks());
  Empty(form.task_series().hooks());
  Empty(form.text_tools().hooks());
  Empty(form.aids().stopwatch().hooks());
  form.documents().SetDialogs(nullptr);
  form.word_processor().printing().closing_picture = nullptr;
}

}  // namespace billora
