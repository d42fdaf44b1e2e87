#pragma once
// A task series: a plain-text etalon of numbered short exercises written one
// by one. Which lines are exercises, what an exercise asks for, what its
// progress file says about it, and the texts of its messages (CP1250).

#include <string>
#include <string_view>
#include <vector>

#include "engine/records/etalon_analysis.h"
#include "engine/records/series_record.h"

namespace billora {

// Exercises past this many are ignored.
inline constexpr std::size_t kMaxExercises = 20;
// A label is its line cut to this many characters.
inline constexpr std::size_t kExerciseLabelLength = 5;
// The info text of an exercise without a result yet.
inline constexpr char kNoExerciseResult[] = "---";

inline constexpr char kSeriesStartInformation[] =
    "\r\nA feladatsor gyakorlatait a program egy\xE9nk\xE9nt fogja "
    "megjelen\xEDteni.\r\nA gyakorlatokat a szerkeszt\xF5"
    "ben ENTERHASZN\xC1LATTAL kell meg\xEDrni.";
inline constexpr char kTablaAutoQuestion[] =
    "Az etalon k\xE9perny\xF5r\xF5l t\xF6rt\xE9n\xF5 m\xE1sol\xE1sa\r\n"
    "opci\xF3 ki van kapcsolva\r\n\r\nBekapcsolja?";

// The series' counted display lines as the etalon line table keeps them: a
// line of one or two spaces becomes empty, every line is cut to
// kEtalonEntryLength characters.
std::vector<std::string> SeriesLineTable(
    const std::vector<std::string>& display_lines, int line_count);

// The line's first "." stands at position 2 or 3 with a digit on both sides
// ("1.1", "12.3"; not "123.4" nor "A.1").
bool IsExerciseLabelLine(std::string_view line);

// The labels of the exercises in text order: a label line right after an
// empty line (never the first line), cut to kExerciseLabelLength; at most
// kMaxExercises.
std::vector<std::string> ExerciseLabels(const std::vector<std::string>& table);

// The lines of the exercise of `label` (empty: the first label): the lines
// after its label line up to the next empty line or the end. Empty when the
// label is not found.
std::vector<std::string> ExerciseLines(const std::vector<std::string>& table,
                                       std::string_view label);

// The sum of the line lengths plus one Enter between lines.
int ExerciseKeystrokes(const std::vector<std::string>& lines);

// What the exercise dialog shows of one exercise.
struct ExerciseStatus {
  std::string label;
  bool done = false;
  std::string info = kNoExerciseResult;
};

// The state of every label after the decoded record texts of its progress
// file, read in order: a passed record marks its exercise done for good, the
// newest record of either kind gives the info text "  Leütés-hiba: " and
// its counts ("120/118-2").
std::vector<ExerciseStatus> ExerciseStatuses(
    const std::vector<std::string>& labels,
    const std::vector<std::string>& record_texts);

// Index of the first exercise still to do; -1 when all are done.
int FirstExerciseToDo(const std::vector<ExerciseStatus>& statuses);

// The evaluation's scoring targets of an exercise.
struct ExerciseTargets {
  std::string code;  // the label
  int required_keystrokes = 0;
  int allowed_errors = 0;  // the exercise's line count
};
ExerciseTargets TargetsOf(std::string_view label,
                          const std::vector<std::string>& lines);

// An exercise as the typing and the evaluation take their etalon: its lines
// with Enter at every line end, the start mark before the first, shown and
// compared whole (no repetitions of a short exercise).
EtalonAnalysis ExerciseEtalon(const std::vector<std::string>& lines);

// The dialog's caption: the etalon's file name without its extension.
std::string SeriesCaption(std::string_view etalon_path);

// "\r\nA kijelölt feladatsor legutolsó eredményei az alábbi mappában
// találhatók:\r\n\r\n" + folder.
std::string NewerKeptCopyQuestion(std::string_view student_folder);
// "\r\n" + file name + " fájl helyreállítva az alábbi mappából:\r\n\r\n" +
// folder.
std::string ProgressRestoredMessage(std::string_view file_name,
                                    std::string_view student_folder);
// "\r\nEredménytelen mentés az alábbi mappába:\r\n\r\n" + folder.
std::string SeriesSaveFailedMessage(std::string_view folder);

}  // namespace billora
