#pragma once
// Scoring of a compared work: keystroke total, keystrokes per minute, error
// rate, net keystrokes, grade, the summary rows and the per-minute rows.

#include <optional>
#include <string>
#include <vector>

#include "engine/measures/evaluation_state.h"
#include "engine/measures/grade.h"
#include "engine/measures/minute_series.h"

namespace billora {

enum class CopyTextLanguage { kHungarian, kEnglish, kGerman };

// One minute of a timed writing as the stopwatch recorded it.
struct MinuteRecord {
  int text_length = 0;  // editor text length at the end of the minute
  int corrections = 0;  // correction count at that moment
  // "hh:nn:ss - hh:nn:ss"; " !" appended when the clock was changed.
  std::string clock_text;
};

// Everything the scoring reads besides the comparison tables. Texts CP1250.
struct ScoringContext {
  bool fresh_work = false;        // typed just now (not a stored work)
  double work_duration_days = 0;  // writing time as a fraction of a day
  // A stored work's writing time when someone states it (billora-eval
  // --minutes); 0: unknown, as it is for every stored work in the program.
  double stored_work_minutes = 0;
  bool timed_writing = false;  // a timed writing was under way
  double time_limit_days = 10.0 / 1440;
  bool correction_device = true;
  int correction_count = 0;
  std::vector<MinuteRecord> minutes;  // minutes 1..k
  bool competition = false;
  bool online_text = false;  // the etalon is a downloaded copy text
  CopyTextLanguage language = CopyTextLanguage::kHungarian;
  bool teacher_mode = true;
  // Outside teacher mode the work code of these names ends the last row.
  std::string computer_name;
  std::string user_name;

  // Task series.
  bool task_series = false;
  int required_keystrokes = 0;
  int allowed_errors = 0;
  std::string exercise_code;

  // Right columns of the summary.
  std::string backup_copy_name;  // fresh work: "<code>_<n>.rtf"
  std::string work_path;         // stored work: full path
  std::string default_folder;    // its first three characters shorten paths
  std::string work_saved_at;     // stored work: file date and time, formatted
  std::string etalon_path;
  std::string etalon_saved_at;  // formatted
  std::string downloaded_at;    // online text: download date and time
};

struct ScoreResult {
  int keystrokes = 0;
  int keystrokes_per_minute = 0;     // 0 when not known
  std::optional<double> error_rate;  // per thousand; none without keystrokes
  int grade_value = 0;               // rate × 10000, rounded
  int net_keystrokes = 0;
  std::string grade_text;  // "  Jó [4]" …, empty when no grade is given
  bool graded = false;
  bool unusable = false;  // rate above 200 ‰: "Javíthatatlan!"
  std::vector<std::string> summary_rows;  // rows N+1 .. N+6
  std::vector<std::string> minute_rows;   // row N+7 (empty) and one per minute;
                                          // none when no minute is reported
  int minutes_reported = 0;
  MinuteSeries minute_series;  // a timed writing's reported minutes
  // Task series only: label + "_" + required + "/" + total + "-" + errors +
  // "=" (+ "(" + speed + ")"), e.g. "AB1_60/58-1=(55)". The record writer
  // puts "-" before it for a failed exercise and adds the daily-file fields.
  std::string task_result;
  bool exercise_passed = false;
  std::string preliminary_result;
};

// ErrorRateBase, RoundHalfEven, NetKeystrokes and GradeText: measures/grade.h.

// Keystrokes per ten minutes rounded half to even, then divided by 10 and
// truncated. The stopwatch measures whole milliseconds, so the duration is
// taken at that resolution: a speed that lies exactly on a rounding border
// then stays there instead of slipping by a binary fraction of a day.
// 0 for a duration that is not positive.
int KeystrokesPerMinute(int keystrokes, double duration_days);

// Keystroke total over the work lines shown on rows with a running count
// (from work_text_start): the Enter of every line but the work's last with
// enter-use, two for an empty line without it, the evaluation weight of
// every character, and the unfinished last word taken off its own line.
// Equals the running count of the last row. Fills tables.line_keystrokes
// (other entries become 0).
int CountWorkKeystrokes(EvaluationTables& tables);

// Runs the whole scoring after the comparison and the error count. The
// context is only read: the caller clears afterwards what a scored work uses
// up (the timed-writing flag, the kept lines, the stopwatch's minute records
// and the correction counter).
ScoreResult ScoreWork(EvaluationTables& tables, const ScoringContext& context);

}  // namespace billora
