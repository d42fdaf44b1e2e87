#include "app/window/feature_wiring.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "app/measures/evaluation_command.h"
#include "app/measures/evaluation_view.h"
#include "app/records/choice_commands.h"
#include "app/records/word_processor_work_route.h"
#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/sound_player.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/typing/evaluation_caret.h"
#include "engine/typing/spelling_marks.h"

namespace billora {
namespace {

void WireDocumentsToTyping(TMainForm& form) {
  DocumentHooks& hooks = form.documents().hooks();
  hooks.show_modified = [&form](bool modified) {
    form.typing().ShowModified(modified);
  };
  hooks.clear_spelling_marks = [&form] { form.typing().spelling_marks().Clear(); };
  hooks.keep_evaluation_rows_whole = [&form] {
    KeepEvaluationRowsWhole(*form.Editor());
  };
  hooks.show_etalon_at_selection = [&form] {
    // The etalon lines of the selected evaluation row, or the window alone
    // when no evaluation is shown.
    EtalonWindowControl& etalon_window = form.aids().etalon_window();
    const ShownEvaluation* shown = form.evaluation().shown();
    if (shown == nullptr) {
      etalon_window.ShowTabla();
      return;
    }
    const EvaluationTables& tables = shown->evaluation.tables;
    const int row =
        form.Editor()
            ->document()
            ->findBlock(form.Editor()->textCursor().selectionStart())
            .blockNumber() +
        1;
    const int etalon_line = EtalonLineOfRow(tables, row);
    etalon_window.ShowAtEtalonLine(
        etalon_line > 0 ? etalon_line - tables.etalon_text_start : 0);
  };
}

void WireAidsIntoEvaluation(TMainForm& form) {
  EvaluationHooks& hooks = form.evaluation().hooks();
  WritingAids& aids = form.aids();
  hooks.play_warning_sound = [&aids] { aids.sounds().PlayKeySound(); };
  hooks.hide_etalon_window = [&aids] { aids.etalon_window().Hide(); };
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
  hooks.stopwatch_measuring = [&aids] {
    aids.stopwatch().StopperMerKep();
    aids.stopwatch().StopperChangeDisable();
  };
  aids.stopwatch().start_evaluation = [&form] {
    form.evaluation().JavitasClick();
  };
}

void WireWordProcessorIntoChoices(TMainForm& form) {
  form.choices().hooks().load_work_through_word_processor =
      [&form](const std::string& path) {
        LoadWorkThroughWordProcessor(form, form.word_processor(), path);
      };
}

}  // namespace

void WireFeatures(TMainForm& form) {
  WireDocumentsToTyping(form);
  WireAidsIntoEvaluation(form);
  WireWordProcessorIntoChoices(form);
}

void UnwireFeatures(TMainForm& form) {
  DocumentHooks& documents = form.documents().hooks();
  for (auto* hook : {&documents.clear_spelling_marks,
                     &documents.keep_evaluation_rows_whole,
                     &documents.show_etalon_at_selection}) {
    *hook = nullptr;
  }
  documents.show_modified = nullptr;
  EvaluationHooks& evaluation = form.evaluation().hooks();
  for (auto* hook :
       {&evaluation.play_warning_sound, &evaluation.hide_etalon_window,
        &evaluation.clear_minute_records, &evaluation.stopwatch_resting,
        &evaluation.stopwatch_measuring}) {
    *hook = nullptr;
  }
  evaluation.minute_records = nullptr;
  evaluation.time_limit_days = nullptr;
  form.choices().hooks().load_work_through_word_processor = nullptr;
}

}  // namespace billora
