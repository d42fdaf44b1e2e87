#pragma once
// The six summary rows under the display rows of an evaluation: figures on
// the left, what was evaluated against what on the right. The daily summary
// reads these rows back by their texts and columns, so every field width
// and label is fixed.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/measures/scoring.h"

namespace billora {

// The figures the summary shows. keystrokes_per_minute 0 means unknown.
struct SummaryFigures {
  int keystrokes = 0;
  int errors = 0;
  int net_keystrokes = 0;
  int keystrokes_per_minute = 0;
  std::string grade_text;  // empty: no grade ("  -")
};

// A number right-aligned in the 5-character field of the summary.
std::string SummaryNumber(int value);

// Left column of the net keystroke row ("  Nettó leütés:" + number), also the
// heart of the preliminary result.
std::string NetKeystrokesLabel(int net_keystrokes);

// A stored work's path as the summary names it: longer than 40 characters,
// the first three characters of the default folder, ".." and its last 38.
std::string ShortWorkPath(const std::string& path,
                          const std::string& default_folder);

// An etalon's path: longer than 42 characters, its own first three
// characters, ".." and its last 40.
inline constexpr std::size_t kPathHead = 3;
inline constexpr std::size_t kEtalonPathLimit = 42;
inline constexpr std::size_t kEtalonPathTail = 40;
std::string ShortEtalonPath(const std::string& path);

// "  Osztályzat:" + the grade (or "  -"), then the notes on the correction
// device and on the preset minutes of a timed writing.
std::string GradeRow(const SummaryFigures& figures,
                     const ScoringContext& context);

// Rows N+1 .. N+6: an empty row, the keystroke, error, rate and net rows with
// their right columns, and the grade row.
std::vector<std::string> SummaryRows(const SummaryFigures& figures,
                                     const ScoringContext& context);

// Preset minutes of a timed writing, [time limit / one minute].
int PresetMinutes(const ScoringContext& context);

}  // namespace billora
