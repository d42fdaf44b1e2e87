#pragma once
// The evaluations of a daily file read back from its plain text, and what a
// day adds up to: works, works from a file, keystrokes and errors per grade
// scale, and the task series the day's exercises belong to. The evaluation
// writes the summary rows at fixed columns; this reads them by those columns.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

enum class GradeScale { kWithoutDevice, kWithDevice };

// One evaluation found in a daily file.
struct DailyEvaluation {
  int row = 0;  // the keystroke row, 0-based
  int keystrokes = 0;
  int errors = 0;
  // The keystroke row names a speed: the work was typed just now. A work
  // without it was chosen from a file.
  bool timed = false;
  bool task_series = false;  // the work is named "FS_…"
  GradeScale scale = GradeScale::kWithoutDevice;
  std::string etalon_path;  // as the rate row names it, perhaps shortened
};

// The exercise label a task series work's keystroke row names
// ("… Dolgozat: "FS_1.2" …" gives "1.2"); empty for any other work.
std::string SeriesExerciseOfRow(std::string_view keystroke_row);

// Finds every evaluation in a daily file's text (CP1250, any line ends). An
// evaluation is a keystroke row ("  Leütésszám: …") followed by the error,
// rate, net and grade rows; a typed line that merely looks like a keystroke
// row is not taken for one. Figures that are not numbers count as 0.
std::vector<DailyEvaluation> ReadDailyEvaluations(std::string_view text);

struct ScaleTotals {
  int keystrokes = 0;
  int errors = 0;
};

struct DayTotals {
  int works = 0;
  int works_from_file = 0;
  ScaleTotals without_device;
  ScaleTotals with_device;
  int series_exercises = 0;  // works that were task-series exercises
  // The task series of the day's exercises, each once, in order of first
  // appearance: the etalon's file name without its last four characters.
  std::vector<std::string> series_names;

  const ScaleTotals& Of(GradeScale scale) const {
    return scale == GradeScale::kWithDevice ? with_device : without_device;
  }
};

// `progress_names` are the names (without ".FSR") of the progress files the
// day's series may have; they complete a series name whose beginning the
// rate row's shortening cut off.
DayTotals SumDay(const std::vector<DailyEvaluation>& evaluations,
                 const std::vector<std::string>& progress_names = {});

// What the rate row shows of a series etalon's file name, without its
// extension (from the last "."). A path that the row shortened keeps only
// its last characters: `whole` is false when they do not reach back to a
// folder separator, and the name may have lost its beginning.
struct SeriesNameHint {
  std::string name;
  bool whole = true;
};
SeriesNameHint SeriesNameHintOfEtalon(std::string_view etalon_path);

// The series name of a rate row's etalon path: the hint, completed from
// `progress_names` when exactly one of them ends with a cut hint; empty
// when nothing is left.
std::string SeriesNameOfEtalon(
    std::string_view etalon_path,
    const std::vector<std::string>& progress_names = {});

}  // namespace billora
