#pragma once
// One evaluation of a stored work against an etalon, from the two texts to
// the scored display rows: the path a teacher's batch run and the desktop
// program's stored-work evaluation share.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/expected.h"
#include "engine/measures/evaluation_state.h"
#include "engine/measures/scoring.h"
#include "engine/text/display_lines.h"

namespace billora {

struct EtalonAnalysis;
struct StoredWorkAnalysis;

struct StoredEvaluationOptions {
  int width = kTypingWidth;  // typing width of the display lines
  bool correction_device = true;
  std::optional<bool> enter_use;  // overrides the work's detected enter-use
  double minutes = 0;          // writing time; > 0 gives keystrokes per minute
  int short_task_repeats = 3;  // repeats of a short exercise (1..5)
  bool etalon_plain_text = true;  // the etalon is a ".TXT" file
  std::string work_path;          // CP1250, for the summary rows
  std::string etalon_path;
  std::string work_saved_at;  // the files' dates, as the summary shows them
  std::string etalon_saved_at;
  std::string default_folder;  // its first characters shorten long paths
  // Yes/No questions of the enter-use check (CP1250 texts); unset answers Yes.
  std::function<bool(std::string_view question)> ask;
};

struct Evaluation {
  // An error (UTF-8, one line): there is no score, the tables hold what was
  // read before it. A No to the enter-use question is kCancelled.
  Expected<void> evaluated;
  EvaluationTables tables;
  ScoreResult score;
  int keystrokes_per_minute = 0;  // from options.minutes when given
  int first_row = 1;              // first compared row
  int last_row = 0;               // the closing row
};

// Texts are CP1250 with CR LF line ends.
Evaluation EvaluateStoredWork(std::string_view work_text,
                              std::string_view etalon_text,
                              const StoredEvaluationOptions& options);

// The same for a work whose line table was already read, as a work typed in
// a word processor is read from its screen lines: `work_text` is those lines
// joined by CR LF, which an enter-use work is compared by.
Evaluation EvaluateAnalysedWork(const StoredWorkAnalysis& work,
                                std::string_view work_text,
                                std::string_view etalon_text,
                                const StoredEvaluationOptions& options);

// The same against an etalon already analysed, as a task-series exercise's
// lines are (ExerciseEtalon).
Evaluation EvaluateStoredWorkOn(std::string_view work_text,
                                const EtalonAnalysis& etalon,
                                const StoredEvaluationOptions& options);

// A work typed just now in the editor, after its header was put in and it
// was saved: `editor_text` is the editor's CR LF text (display lines at
// `width`), the etalon is the chosen etalon's analysed editor text and
// stream (EditorE and the etalon stream).
struct FreshWorkInput {
  std::string_view editor_text;
  int width = kTypingWidth;
  int header_lines = -1;  // lines of the header put in, -1 unknown
  int kept_lines = 0;     // KeptLines
  std::string_view etalon_editor_text;  // EditorE's text, start mark included
  std::string_view etalon_stream;
  bool etalon_uses_enter = false;
  ScoringContext scoring;  // fresh_work is set by the evaluation
};

Evaluation EvaluateFreshWork(const FreshWorkInput& input);

}  // namespace billora
