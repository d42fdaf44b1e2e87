#pragma once
// A text added to a task series as its next exercise: an empty line, the
// next label and the text's lines, so that the series run offers it with
// its targets (the keystrokes asked for and the errors allowed) worked out
// from its lines as for every other exercise. Texts are CP1250.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/task_series.h"

namespace billora {

// The first line of a series started for drills.
inline constexpr char kDrillSeriesTitle[] =
    "Feladatsor: gyakorl\xF3 sz\xF6vegek";
inline constexpr char kNotASeries[] =
    "A kijel\xF6lt f\xE1jl nem feladatsor (az els\xF5 k\xE9t sor\xE1"
    "ban nincs \"Feladatsor\").";
inline constexpr char kSeriesFull[] =
    "A feladatsorban m\xE1r 20 gyakorlat van.";

struct AddedExercise {
  std::string series_text;  // the whole series, CR LF line ends
  ExerciseTargets targets;  // the new exercise's label and targets
};

// `series_text` empty starts a series under kDrillSeriesTitle with "1.1".
// Otherwise the text must be a series ("Feladatsor" in line 1 or 2) with
// room for one more exercise; the label follows the last one ("1.3" gives
// "1.4"), or is "1.1" for a series without exercises.
Expected<AddedExercise> AddSeriesExercise(
    std::string_view series_text, const std::vector<std::string>& lines);

}  // namespace billora
