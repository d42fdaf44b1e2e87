#pragma once
// The keys and fingers a student's errors fell on over a period: every
// evaluated work of the period's daily files compared again with its etalon
// and the works' maps added up.
//
// Where the works come from: a daily file is the only record the station
// keeps of each evaluated work. The work file itself is the scratch
// "Temp.RTF" and its backup copy is numbered 1 again at every evaluation, so
// the stored works of the student folder hold at most the last one. The
// daily file holds each evaluation document instead: the work's header
// rows, its display rows with the marked columns, the running keystroke
// counts and the summary naming the etalon. The typed text is read back from
// the display rows (a Symbol-font star is a left-out character, a marked
// "_" a space struck wrongly, a "* * *" row a left-out line, the green
// counts are no text) with the trailing spaces the padding hides restored
// from the running counts, and compared again with the etalon the summary
// names. The marks alone could not do: a left-out character's mark does not
// say which key was due, nor do the rows say how many presses each key was
// asked for. A work whose second comparison does not give the keystrokes
// and errors the daily file recorded is left out rather than counted wrong.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/daily_summary.h"
#include "engine/records/history_csv.h"
#include "engine/shell/styled_document.h"
#include "engine/typing/key_error_map.h"

namespace billora {

// Which works a period's map is made of.
struct KeyErrorPeriod {
  std::optional<Period> days;  // unset: every daily file of the student
  // Set: only the exercises of this task series (the name of its progress
  // file without ".FSR").
  std::string series;
};

struct PeriodKeyErrorsInput {
  std::string folder;    // the folder the history views list (CP1250)
  std::string monogram;  // the daily files' stem
  KeyErrorPeriod period;
  CalendarDay today;  // a daily file's name holds no year
  // Where an etalon the summary names by a shortened path is looked for
  // (each searched with its subfolders): the station's "ETALON/" and the
  // like.
  std::vector<std::string> etalon_folders;
  int short_task_repeats = 3;
};

// Why a work of the period did not go into the map.
enum class UnreadCause {
  kDayFile,  // its daily file cannot be read
  kEtalon,   // its etalon (or its exercise in the series) is not found
  kFigures,  // compared again, it does not give its recorded figures
};

// A work of the period that did not go into the map.
struct UnreadWork {
  UnreadCause cause = UnreadCause::kFigures;
  CalendarDay day;
  std::string day_file;  // its daily file's name
  int number = 0;        // 1-based among the day's evaluations
  std::string etalon;    // as the summary names it (CP1250)
  std::string reason;    // UTF-8, one line
  friend bool operator==(const UnreadWork&, const UnreadWork&) = default;
};

struct PeriodKeyErrors {
  KeyErrorMap map;
  int works = 0;  // works whose figures are in the map
  std::vector<UnreadWork> unread;
};

PeriodKeyErrors StudentPeriodKeyErrors(const PeriodKeyErrorsInput& input);

// One evaluation of a daily file read back: the work's text (its header
// rows and typed lines, CR LF) as it was compared, with or without Enter at
// the line ends.
struct RecordedWork {
  std::string text;
  bool enter_use = false;
};

// The work of `evaluation` in the daily document `day` (as read from its
// RTF), under each of the two readings of its line ends: first as a work
// typed without Enter, then with it.
std::vector<RecordedWork> RecordedWorkReadings(
    const StyledDocument& day, const std::vector<DailyEvaluation>& evaluations,
    std::size_t index);

// The map of one recorded work compared again with `etalon_text`: an error
// when no reading gives the recorded keystrokes and errors.
Expected<KeyErrorMap> RecordedWorkKeyErrors(
    const StyledDocument& day, const std::vector<DailyEvaluation>& evaluations,
    std::size_t index, std::string_view etalon_text, bool etalon_plain_text,
    int short_task_repeats = 3);

}  // namespace billora
