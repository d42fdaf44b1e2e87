#pragma once
// The program-wide values the main window owns for the whole run. Commands
// read and write them through the window; nothing here is global.

#include <QDateTime>
#include <QElapsedTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/startup_values.h"
#include "engine/measures/syllables.h"
#include "engine/records/etalon_analysis.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/results_register.h"
#include "engine/records/task_series.h"

namespace billora {

struct ProgramState {
  // Modes.
  bool read_only_view = false;       // ReadOnlyView
  bool correction_keys_on = false;   // CorrectionKeysOn
  bool teacher_mode = false;         // TeacherMode
  bool etalon_chosen = false;        // EtalonChosen
  bool stored_work_loaded = false;   // StoredWorkLoaded
  bool timed_armed = false;          // TimedArmed
  bool timing_running = false;       // TimingRunning
  bool etalon_window_shown = false;  // EtalonWindowShown
  bool task_series_mode = false;     // TaskSeriesMode
  bool online_mode = false;          // OnlineMode
  bool online_text = false;          // OnlineText
  bool competition_mode = false;     // CompetitionMode
  bool closing = false;              // Closing
  bool clock_changed = false;        // ClockChanged
  int kept_lines = 0;                // KeptLines

  // Counters of the work in progress.
  int current_keystrokes = 0;  // CurrentKeystrokes
  int correction_count = 0;    // CorrectionCount
  int enter_count = 0;
  std::string text_snapshot;                           // TextSnapshot (CP1250)
  bool snapshot_valid = false;                         // SnapshotValid
  std::array<char, 3> recent_chars = {'+', '+', '+'};  // RecentChars
  std::string irregularity_marks;                      // IrregularityMarks

  // Times of the work.
  QDateTime work_start_time;    // WorkStartTime
  qint64 work_start_tick = -1;  // WorkStartTick (ms of a monotonic clock)
  qint64 elapsed_ms = 0;        // ElapsedMs
  QDateTime work_end_time;      // WorkEndTime
  QDateTime last_key_time;      // LastKeyTime
  // A work brought back after a crash: its clock stands until the writer's
  // next keystroke and then goes on from `elapsed_ms`.
  bool clock_resumes = false;

  // Documents and paths (CP1250 texts).
  std::string document_path;     // DocumentPath
  std::string last_etalon_path;  // LastEtalonPath
  std::string last_work_path;    // LastWorkPath
  // A document the text tools wrote and show ("Word dokumentum" in panel 2):
  // what printing and editing in Writer take as their source.
  std::string office_document_path;
  // A work that came through the word processor: its lines, CR LF between
  // them, for the evaluation of `converted_work_path` (the file itself is a
  // word-processor document the evaluation cannot read).
  std::string converted_work_path;
  std::string converted_work_text;
  std::string title_name;         // TitleName
  std::string student_name;       // StudentName
  bool save_cancelled = false;    // SaveCancelled
  int evaluation_copy_count = 0;  // EvaluationCopyCount

  // Live spelling check.
  std::vector<std::string> etalon_words;  // EtalonWords (CP1250, at most 10000)

  // The chosen etalon as the evaluation compares against it (EditorE's
  // text, the etalon stream, its enter-use); set by the etalon choice.
  std::optional<EtalonAnalysis> etalon;
  // The task series' exercise being written: RequiredKeystrokes,
  // AllowedErrors and the exercise code the scoring checks it against.
  ExerciseTargets exercise;
  // The page margins; the etalon choice fits them to its longest line.
  PageMargins page_margins;

  // The syllable annotation's options, kept from one use to the next.
  SyllableOptions syllable_options;

  // The results register's recording (Eszközök > Eredményjegyzék).
  RegisterRecording register_recording;

  // The machine, the folders and the student as start-up set them.
  StartupValues startup;
};

}  // namespace billora
