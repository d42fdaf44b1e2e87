/*
 * Runs one evaluation from the texts to an Evaluation holding the tables, the score and the
 * compared row range, or an error. A fresh work starts from the editor's display lines; a stored
 * work starts from a StoredWorkAnalysis. Both meet in CompareWithEtalon. It fills the etalon lines
 * either from the etalon's line breaks (enter-use) or by cutting the etalon stream to the work
 * lines. It then finds the text starts, aligns, counts errors and sets row prefixes, in that
 * order, each step reading what the one before left in the tables. Scoring follows, with a context
 * taken from the input or the options.
 */
#include "engine/measures/evaluation.h"

#include <algorithm>

#include "engine/measures/align_and_mark.h"
#include "engine/measures/enter_use_lines.h"
#include "engine/measures/etalon_cut.h"
#include "engine/measures/etalon_lines.h"
#include "engine/measures/line_errors.h"
#include "engine/measures/work_lines.h"
#include "engine/records/etalon_analysis.h"
#include "engine/records/work_analysis.h"

namespace billora {
namespace {

// Copies into 1-based slots, capped at kMaxLines lines of kMaxLineLength characters;
// longest_work_line comes from the analysis, not from the copied lines.
void LoadStoredWork(const StoredWorkAnalysis& work, EvaluationTables& t) {
  const int count = std::min<int>(work.lines.size(), kMaxLines);
  for (int i = 0; i < count; ++i) {
    const std::string& line = work.lines[i];
    t.work_lines[i + 1].assign(line, 0,
                               std::min<size_t>(line.size(), kMaxLineLength));
  }
  t.work_line_count = count;
  t.longest_work_line = std::min(work.longest_line, kMaxLineLength);
}

// From prepared work lines on: etalon lines, text starts, comparison,
// error count and prefixes. An enter-use work's lines are read again from
// `work_text` a paragraph to a line once the etalon lines are known;
// `typing_width` places the kept lines among them.
void CompareWithEtalon(EvaluationTables& t, std::string_view work_text,
                       int typing_width, std::string_view etalon_editor_text,
                       std::string_view etalon_stream, WorkStartHints hints) {
  // Stays 0 for an enter-use work, which is not cut from the stream.
  int cut_first_line = 0;
  if (t.enter_use) {
    // The etalon lines come first: LoadEnterUseWorkLines reads them to end a long paragraph's
    // pieces where an etalon line ends.
    SplitEtalonByLineBreaks(etalon_editor_text, t);
    LoadEnterUseWorkLines(work_text, t);
    // kept_lines counts display lines at the typing width; this turns it into an evaluation line
    // of the reloaded work.
    hints.kept_lines =
        EnterUseLineOfDisplayLine(work_text, typing_width, hints.kept_lines);
  }
  // Set after the enter-use reload, which sets longest_work_line again, and before
  // CutEtalonToWork, which needs display_width.
  t.display_width = DisplayWidthFor(t.longest_work_line);
  if (!t.enter_use) {
    cut_first_line = CutEtalonToWork(etalon_stream, t);
    // The cut's first text line is a start hint only when the header's line count is unknown (-1).
    if (hints.header_lines < 0) hints.cut_first_line = cut_first_line;
  }
  FinishEtalonLines(t);
  FindEtalonTextStart(t, cut_first_line);
  FindWorkTextStart(t, hints);
  AlignAndMark(t);
  CountLineErrors(t);
  ApplyRowPrefixes(t);
}

}  // namespace

Evaluation EvaluateFreshWork(const FreshWorkInput& input) {
  Evaluation ev;
  EvaluationTables& t = ev.tables;
  // A zero or oversized width is clamped to 1..kMaxLineLength before the display lines are built.
  const int width = std::clamp(input.width, 1, kMaxLineLength);
  t.etalon_uses_enter = input.etalon_uses_enter;
  WorkLineOptions options;
  options.width = width;
  PrepareWorkLines(DisplayLineTexts(input.editor_text, width),
                   input.editor_text, options, t);
  // No one is asked about a work just typed: it gets what a stored work
  // gets when the teacher agrees to both enter-use questions.
  ConfirmEnterUse(t, nullptr);
  // Checked after the work lines are prepared, so a failed evaluation still holds them.
  if (input.etalon_stream.empty() && input.etalon_editor_text.empty()) {
    ev.evaluated = Expected<void>::Failure("no etalon");
    return ev;
  }
  WorkStartHints hints;
  hints.kept_lines = input.kept_lines;
  hints.header_lines = input.header_lines;
  CompareWithEtalon(t, input.editor_text, width, input.etalon_editor_text,
                    input.etalon_stream, hints);
  // A copy of the caller's context, so fresh_work is true whatever the input says.
  ScoringContext context = input.scoring;
  context.fresh_work = true;
  ev.score = ScoreWork(t, context);
  ev.keystrokes_per_minute = ev.score.keystrokes_per_minute;
  ev.first_row = t.work_text_start;
  ev.last_row = t.row_count;
  return ev;
}

namespace {

EtalonAnalysis AnalyseStoredEtalon(std::string_view etalon_text,
                                   const StoredEvaluationOptions& options) {
  EtalonSettings etalon_settings;
  etalon_settings.width = std::clamp(options.width, 1, kMaxLineLength);
  etalon_settings.short_task_repeats = options.short_task_repeats;
  etalon_settings.plain_text = options.etalon_plain_text;
  return AnalyseEtalon(etalon_text, etalon_settings);
}

Evaluation EvaluateAgainstEtalon(const StoredWorkAnalysis& work,
                                 std::string_view work_text,
                                 const EtalonAnalysis& etalon,
                                 const StoredEvaluationOptions& options) {
  Evaluation ev;
  const int width = std::clamp(options.width, 1, kMaxLineLength);
  // Checked before the work is loaded, so this failure leaves the tables empty.
  if (etalon.stream.empty()) {
    ev.evaluated = Expected<void>::Failure("the etalon has no text to copy");
    return ev;
  }
  EvaluationTables& t = ev.tables;
  LoadStoredWork(work, t);
  // An empty work fails before any enter-use question is asked.
  if (t.work_line_count == 0) {
    ev.evaluated = Expected<void>::Failure("the work has no text");
    return ev;
  }
  t.etalon_uses_enter = etalon.uses_enter;
  // An explicit option skips the questions; otherwise ConfirmEnterUse may ask through options.ask,
  // and a false return cancels the evaluation.
  if (options.enter_use) {
    t.enter_use = *options.enter_use;
  } else {
    t.enter_use = work.enter_use;
    if (!ConfirmEnterUse(t, options.ask)) {
      ev.evaluated = Expected<void>::Failure(
          ErrorKind::kCancelled,
          "evaluation cancelled at the enter-use question");
      return ev;
    }
  }
  // An enter-use work's lines are reloaded from work_text inside CompareWithEtalon, and
  // LoadEnterUseWorkLines finishes them itself, so only a line-keeping work is finished here.
  if (!t.enter_use) FinishWorkLines(t);
  CompareWithEtalon(t, work_text, width, etalon.editor_text, etalon.stream,
                    WorkStartHints{});

  ScoringContext context;
  context.fresh_work = false;
  context.correction_device = options.correction_device;
  context.teacher_mode = true;
  context.work_path = options.work_path;
  context.default_folder = options.default_folder;
  context.work_saved_at = options.work_saved_at;
  context.etalon_path = options.etalon_path;
  context.etalon_saved_at = options.etalon_saved_at;
  context.stored_work_minutes = options.minutes;
  ev.score = ScoreWork(t, context);
  ev.keystrokes_per_minute = ev.score.keystrokes_per_minute;
  ev.first_row = t.work_text_start;
  ev.last_row = t.row_count;
  return ev;
}

}  // namespace

Evaluation EvaluateStoredWork(std::string_view work_text,
                              std::string_view etalon_text,
                              const StoredEvaluationOptions& options) {
  const int width = std::clamp(options.width, 1, kMaxLineLength);
  // The etalon is analysed first because the work analysis needs its uses_enter.
  const EtalonAnalysis etalon = AnalyseStoredEtalon(etalon_text, options);
  return EvaluateAgainstEtalon(
      AnalyseStoredWork(work_text, width, etalon.uses_enter), work_text, etalon,
      options);
}

Evaluation EvaluateStoredWorkOn(std::string_view work_text,
                                const EtalonAnalysis& etalon,
                                const StoredEvaluationOptions& options) {
  const int width = std::clamp(options.width, 1, kMaxLineLength);
  return EvaluateAgainstEtalon(
      AnalyseStoredWork(work_text, width, etalon.uses_enter), work_text, etalon,
      options);
}

Evaluation EvaluateAnalysedWork(const StoredWorkAnalysis& work,
                                std::string_view work_text,
                                std::string_view etalon_text,
                                const StoredEvaluationOptions& options) {
  // The given work analysis is used as it is; only the etalon is analysed here.
  return EvaluateAgainstEtalon(
      work, work_text, AnalyseStoredEtalon(etalon_text, options), options);
}

}  // namespace billora
