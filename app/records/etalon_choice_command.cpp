// The etalon choice: EtlKijelolClick from the file dialog to the armed
// typing area, and EtlMegnezClick.

#include <QAction>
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
#include "app/typing/etalon_window_control.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/typing_width.h"
#include "engine/records/work_choice.h"
#include "engine/records/work_marker.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"
#include "engine/typing/known_words.h"
#include "engine/typing/stopwatch.h"

namespace billora {
namespace {

// The long-line indent waits this long first, so the loaded text is shown.
constexpr int kLongLinePauseMs = 200;
// The etalon's lines are shown in this font at the configured size.
constexpr char kEtalonFont[] = "Courier New";

}  // namespace

void ChoiceCommands::EtlKijelolClick() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  DocumentCommands& documents = form_.documents();

  if (!PrepareForEtalon()) return;
  const std::optional<std::string> path = AskEtalonPath();
  if (!path) return;

  state.online_text = false;
  state.clock_changed = false;
  state.competition_mode = false;
  state.kept_lines = 0;
  kept_length_ = 0;
  state.task_series_mode = false;
  KeepOrClearTypedText();

  ResetEditorView();
  form_.SetPanelText(2, kEtalonMode);
  form_.ClearPanel3();

  if (!Reachable(*path)) return;

  state.last_etalon_path = *path;
  editor->setReadOnly(true);
  documents.ShowDocumentTitle(*path);
  state.etalon.reset();

  // The program's own works are never copied.
  const bool rtf = IsRtfFile(NativePath(*path));
  if (rtf && HasWorkMarker(NativePath(*path))) {
    Beep();
    form_.prompter().Inform(kOwnWorkRefusal);
    return;
  }
  if (!LoadEtalon(*path, rtf)) return;

  state.etalon_chosen = true;
  if (!state.competition_mode) form_.EnableAction("EtlMegnzItem", true);
  if (state.stored_work_loaded) form_.EnableAction("JavtsMenuItem", true);

  EtalonSettings settings;
  // An etalon with long lines is shown at the typing width of the default
  // margins, whatever margins an earlier etalon left.
  settings.width = kTypingWidth;
  settings.short_task_repeats = state.startup.setup.short_task_repeats;
  settings.plain_text = IsPlainTextEtalon(*path);
  EtalonScan scan = ScanEtalon(EditorText(editor).Text(), settings);
  if (scan.long_lines) {
    Pause(kLongLinePauseMs);
    SetRightIndent(editor, documents.environment().right_indent_base);
  }
  if (HandedToTaskSeries(scan, *path)) return;
  const EtalonAnalysis analysis =
      ContinueEtalonAnalysis(std::move(scan), settings);
  ShowAnalysedEtalon(analysis);

  if (state.stored_work_loaded) {
    if (form_.prompter().Confirm(
            WorkToEvaluateQuestion(FileNameOf(state.last_work_path)))) {
      form_.EnableAction("JavtsMenuItem", true);
      evaluation_.JavitasClick();
      return;
    }
    state.stored_work_loaded = false;
  }
  if (!state.teacher_mode) {
    if (!form_.prompter().Confirm(kWriteHereQuestion)) {
      DolgBetoltClick();
      return;
    }
    StartWork();
  }
  form_.Editor()->setFocus();
}

// Nothing of an earlier writing stays armed; a changed document is offered
// for saving first. False when the user cancelled.
bool ChoiceCommands::PrepareForEtalon() {
  ProgramState& state = form_.state();
  if (state.etalon_window_shown) aids_.etalon_window().Hide();
  state.online_mode = false;
  state.competition_mode = false;
  state.timed_armed = false;
  form_.EnableAction("EDLL", false);
  // A save the student cancelled leaves the text for the keep question.
  state.save_cancelled = false;
  return form_.documents().FileNew() || state.save_cancelled;
}

std::optional<std::string> ChoiceCommands::AskEtalonPath() {
  const ProgramState& state = form_.state();
  return AskChoicePath(kEtalonDialogTitle, state.last_etalon_path,
                       state.startup.layout.etalon_dialog_folder);
}

// Text the student typed and did not save may stay: it waits in EditorD and
// stands at the top of the new work.
void ChoiceCommands::KeepOrClearTypedText() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  QTextDocument* document = editor->document();
  if (document->isModified() && !state.read_only_view && !document->isEmpty()) {
    if (form_.prompter().Confirm(kKeepTextQuestion)) {
      editor->clear();
    } else {
      EditorText text(editor);
      state.kept_lines = text.Caret().line + 1;
      kept_length_ = static_cast<int>(text.Text().size());
      CopyEditorContent(editor, form_.EditorD());
      editor->clear();
    }
  }
  document->setModified(false);
  form_.documents().ShowModified(false);
  form_.documents().FileNew();
}

bool ChoiceCommands::LoadEtalon(const std::string& path, bool rtf) {
  QTextEdit* editor = form_.Editor();
  const bool direct = ChooseEtalonLoader(path, rtf) == EtalonLoader::kDirect;
  const bool can_convert = form_.state().startup.word_present &&
                           form_.documents().hooks().convert_to_rtf;
  if (!direct && !can_convert) {
    Beep();
    form_.prompter().Inform(kEtalonNeedsWordProcessor);
    return false;
  }
  const bool loaded =
      direct ? form_.documents().LoadFile(path)
             : form_.documents().OpenDocument(path, OpenRoute::kWordProcessor);
  // A failed conversion leaves the editor empty; the analysis runs on that.
  if (!loaded && direct) return false;
  editor->setReadOnly(true);
  editor->document()->setModified(false);
  return true;
}

// A plain-text etalon that names itself a task series goes to the task
// series when one is there to take it.
bool ChoiceCommands::HandedToTaskSeries(const EtalonScan& scan,
                                        const std::string& path) {
  if (!scan.TaskSeriesCandidate() || !hooks_.run_task_series) return false;
  const StorageLayout& layout = form_.state().startup.layout;
  const std::string progress = SeriesProgressFileName(path);
  const bool progress_exists =
      scan.series_word_in_line1 &&
      (IsExistingFile(layout.user_work_folder + progress) ||
       IsExistingFile(layout.student_folder + progress));
  const bool series =
      IsTaskSeries(scan, progress_exists, [this](std::string_view question) {
        return form_.prompter().Confirm(std::string(question));
      });
  if (!series) return false;
  form_.state().task_series_mode = true;
  hooks_.run_task_series(scan);
  return true;
}

// The editor gets what the analysis added (the repetitions, the start
// mark), the hidden EditorE a copy, and the evaluation the etalon.
void ChoiceCommands::ShowAnalysedEtalon(const EtalonAnalysis& analysis) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  std::string repeated = analysis.editor_text;
  if (analysis.start_mark_inserted) {
    repeated.erase(analysis.start_mark_offset, 1);
  }
  const std::string& loaded = analysis.scan.text;
  if (repeated != loaded) {
    std::size_t same = 0;
    while (same < loaded.size() && same < repeated.size() &&
           loaded[same] == repeated[same]) {
      ++same;
    }
    ReplaceTextFrom(editor, same, std::string_view(repeated).substr(same));
  }
  if (analysis.start_mark_inserted) {
    InsertTextAt(editor, analysis.start_mark_offset, "*");
  }
  if (IsPlainTextEtalon(state.last_etalon_path) && !analysis.uses_enter) {
    SetFontEverywhere(editor, QString::fromLatin1(kEtalonFont),
                      form_.documents().environment().editor_font_size);
  }
  CopyEditorContent(editor, form_.EditorE());
  ApplyTypingWidth(form_.EditorE(), analysis.width);
  state.etalon = analysis;
  // The live spelling check knows the words of the etalon being copied.
  state.etalon_words = EtalonWordList(analysis.display_lines);
  state.read_only_view = true;
  editor->moveCursor(QTextCursor::Start);
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  EtlMegnezClick();
}

// The student writes here: the margins fit the etalon, the stopwatch is
// armed or not, the typing area is empty and writable with the kept text
// at its top.
void ChoiceCommands::StartWork() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  FitMarginsToEtalon();
  AskTimedWriting();
  form_.documents().FileNew();
  if (state.kept_lines > 0) {
    CopyEditorContent(form_.EditorD(), editor);
    editor->moveCursor(QTextCursor::End);
  }
  if (state.timed_armed) {
    aids_.stopwatch().SetDurationStart(hooks_.now());
  }
  aids_.etalon_window().ShowTablaIfAuto();
}

void ChoiceCommands::FitMarginsToEtalon() {
  ProgramState& state = form_.state();
  if (!state.etalon) return;
  const std::optional<PageMargins> margins =
      MarginsForLongestLine(state.etalon->longest_line, state.page_margins);
  if (!margins) return;
  state.page_margins = *margins;
  // The typing editor takes the new width with the new document; the kept
  // text waiting in EditorD is laid out as it will stand there.
  ApplyTypingWidth(form_.EditorD(), TypingWidthFor(*margins));
  QTextDocument* document = form_.Editor()->document();
  const bool modified = document->isModified();
  SetRightIndent(
      form_.Editor(),
      RightIndentFor(form_.documents().environment().right_indent_base,
                     *margins));
  document->setModified(modified);
  form_.prompter().Inform(NewMarginsMessage(*margins));
}

void ChoiceCommands::AskTimedWriting() {
  ProgramState& state = form_.state();
  StopwatchController& stopwatch = aids_.stopwatch();
  if (!form_.prompter().Confirm(kTimedQuestion)) {
    state.timed_armed = false;
    stopwatch.StopperAlap();
    return;
  }
  const int minutes = LimitMinutes(stopwatch.state().time_limit_days);
  if (!form_.prompter().Confirm(StopwatchQuestion(minutes)) &&
      hooks_.pick_duration) {
    hooks_.pick_duration(*stopwatch.PopupMenu2());
  }
  state.timed_armed = true;
}

void ChoiceCommands::EtlMegnezClick() {
  ProgramState& state = form_.state();
  if (!state.etalon_chosen) {
    Beep();
    return;
  }
  const std::string mode = form_.PanelText(2);
  if ((mode == kEvaluationViewMode || mode == kWorkMode) &&
      aids_.etalon_window().ShowTablaIfAuto()) {
    return;
  }
  if (!form_.documents().FileNew()) return;
  ShowParked(kEtalonMode);
}

}  // namespace billora
