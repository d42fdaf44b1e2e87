/*
 * Parses a daily file's plain text back into evaluations and adds them up for the day view.
 * ReadDailyEvaluations splits the text into rows and finds each five-row summary block by its
 * label prefixes. From each block it reads figures at fixed columns, the scale from the grade row
 * and the etalon path from the rate row. SumDay totals the evaluations per grade scale and gathers
 * task-series names through SeriesNameOfEtalon. That function uses SeriesNameHintOfEtalon and,
 * where progress file names allow, restores a name the rate row's path shortening cut.
 */
#include "engine/records/daily_summary.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/measures/summary_rows.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

constexpr std::string_view kKeystrokeLabel = "  Le\xFCt\xE9ssz\xE1m: ";
constexpr std::string_view kErrorLabel = "  Hibasz\xE1m:";
constexpr std::string_view kRateLabel = "  Hibaezrel\xE9k:";
constexpr std::string_view kNetLabel = "  Nett\xF3 le\xFCt\xE9s:";
constexpr std::string_view kGradeLabel = "  Oszt\xE1lyzat:";
constexpr std::string_view kNoGrade = "  -";
constexpr std::string_view kEtalonLabel = "Etalon: ";
constexpr std::string_view kSpeedNote = " le\xFCt\xE9s percenk\xE9nt)";
constexpr std::string_view kSeriesWork = "Dolgozat: \"FS_";
constexpr std::string_view kWithoutDeviceNote =
    "(Jav\xEDt\xF3szerkezet n\xE9lk\xFCl)";
// Where the figure's field begins: past "  Leütésszám:" and "  Hibaszám:".
constexpr std::size_t kKeystrokeFigureColumn = 13;
constexpr std::size_t kErrorFigureColumn = 11;
// The error, rate, net and grade rows follow the keystroke row, so a block spans five rows.
constexpr std::size_t kRowsAfterKeystrokes = 4;

bool StartsWith(std::string_view row, std::string_view prefix) {
  return row.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view row, std::string_view part) {
  return row.find(part) != std::string_view::npos;
}

// The spaces after `column`, then the digits up to the next space.
int FigureAfter(std::string_view row, std::size_t column) {
  // Anything not read as a whole non-negative number gives 0: a column past the row, a blank
  // field, "12a" where parsing stops early, a value too big for int, or "-5".
  if (column >= row.size()) return 0;
  std::size_t from = row.find_first_not_of(' ', column);
  if (from == std::string_view::npos) return 0;
  std::size_t to = row.find(' ', from);
  if (to == std::string_view::npos) to = row.size();
  int value = 0;
  const char* end = row.data() + to;
  const auto [stop, error] = std::from_chars(row.data() + from, end, value);
  if (error != std::errc() || stop != end || value < 0) return 0;
  return value;
}

// The whole summary must be there, so that a typed line that happens to
// start like a keystroke row does not count as a work.
bool IsSummaryAt(const std::vector<std::string>& rows, std::size_t n) {
  // The size test comes first so rows n to n+4 exist before any is indexed. The rate row must also
  // hold the etalon label, which EtalonPathOf relies on finding.
  return n + kRowsAfterKeystrokes < rows.size() &&
         StartsWith(rows[n], kKeystrokeLabel) &&
         StartsWith(rows[n + 1], kErrorLabel) &&
         StartsWith(rows[n + 2], kRateLabel) &&
         Contains(rows[n + 2], kEtalonLabel) &&
         StartsWith(rows[n + 3], kNetLabel) &&
         StartsWith(rows[n + 4], kGradeLabel);
}

// A shown grade names its scale by its bracket, "[5]" or "(5)". A row
// without a grade has a "(" only in its notes, and "(3 javítás)" belongs to
// the device scale: there the note on the missing device decides.
GradeScale ScaleOf(std::string_view grade_row) {
  // IsSummaryAt has already checked the label prefix, so the cut cannot start past the row's end.
  const std::string_view grade = grade_row.substr(kGradeLabel.size());
  // The first bracket of either kind decides: "[5]" gives the device scale and "(5)" the other. A
  // graded row with no bracket falls through to the note check.
  if (!StartsWith(grade, kNoGrade)) {
    const std::size_t bracket = grade.find_first_of("([");
    if (bracket != std::string_view::npos) {
      return grade[bracket] == '[' ? GradeScale::kWithDevice
                                   : GradeScale::kWithoutDevice;
    }
  }
  return Contains(grade, kWithoutDeviceNote) ? GradeScale::kWithoutDevice
                                             : GradeScale::kWithDevice;
}

std::string EtalonPathOf(std::string_view rate_row) {
  std::string_view path =
      rate_row.substr(rate_row.find(kEtalonLabel) + kEtalonLabel.size());
  const std::size_t last = path.find_last_not_of(' ');
  return std::string(
      path.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

}  // namespace

std::string SeriesExerciseOfRow(std::string_view keystroke_row) {
  const std::size_t at = keystroke_row.find(kSeriesWork);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + kSeriesWork.size();
  const std::size_t quote = keystroke_row.find('"', from);
  // A marker with no closing quote after it gives an empty label, as a row without the marker
  // does.
  if (quote == std::string_view::npos) return {};
  return std::string(keystroke_row.substr(from, quote - from));
}

std::vector<DailyEvaluation> ReadDailyEvaluations(std::string_view text) {
  const std::vector<std::string> rows =
      SplitParagraphs(NormalizeLineEnds(text));
  std::vector<DailyEvaluation> evaluations;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    if (!IsSummaryAt(rows, n)) continue;
    DailyEvaluation evaluation;
    evaluation.row = static_cast<int>(n);
    evaluation.keystrokes = FigureAfter(rows[n], kKeystrokeFigureColumn);
    evaluation.errors = FigureAfter(rows[n + 1], kErrorFigureColumn);
    evaluation.timed = Contains(rows[n], kSpeedNote);
    evaluation.task_series = Contains(rows[n], kSeriesWork);
    evaluation.scale = ScaleOf(rows[n + 4]);
    evaluation.etalon_path = EtalonPathOf(rows[n + 2]);
    evaluations.push_back(std::move(evaluation));
    // Together with the loop's own increment, this moves past all five rows of the block, so none
    // of them is tested again as a block start.
    n += kRowsAfterKeystrokes;
  }
  return evaluations;
}

DayTotals SumDay(const std::vector<DailyEvaluation>& evaluations,
                 const std::vector<std::string>& progress_names) {
  DayTotals totals;
  for (const DailyEvaluation& evaluation : evaluations) {
    ++totals.works;
    // A work counts as coming from a file when its keystroke row has no speed note.
    if (!evaluation.timed) ++totals.works_from_file;
    ScaleTotals& scale = evaluation.scale == GradeScale::kWithDevice
                             ? totals.with_device
                             : totals.without_device;
    scale.keystrokes += evaluation.keystrokes;
    scale.errors += evaluation.errors;
    if (!evaluation.task_series) continue;
    ++totals.series_exercises;
    std::string name =
        SeriesNameOfEtalon(evaluation.etalon_path, progress_names);
    // An empty name is not listed, though the work still counts in series_exercises; a name is
    // listed once, at its first appearance.
    if (!name.empty() &&
        std::find(totals.series_names.begin(), totals.series_names.end(),
                  name) == totals.series_names.end()) {
      totals.series_names.push_back(std::move(name));
    }
  }
  return totals;
}

SeriesNameHint SeriesNameHintOfEtalon(std::string_view etalon_path) {
  SeriesNameHint hint;
  std::string_view visible = etalon_path;
  // A shortened path is exactly the head, "..", and the tail. Any other length, or no ".." at that
  // spot, is taken as a full path.
  const bool shortened = visible.size() == kPathHead + 2 + kEtalonPathTail &&
                         visible.substr(kPathHead, 2) == "..";
  // The head of a shortened path is the path's first characters, not part
  // of the name, even when it holds a separator ("/ho..").
  if (shortened) visible.remove_prefix(kPathHead + 2);
  const std::size_t folder_end = visible.find_last_of("\\/");
  // whole turns false only for a shortened path whose tail holds no separator, where the start of
  // the name may be gone. A full path without a separator is a bare file name and stays whole.
  if (folder_end != std::string_view::npos) {
    visible.remove_prefix(folder_end + 1);
  } else {
    hint.whole = !shortened;
  }
  // Only the last dot starts the extension: "FS_A.B.TXT" gives "FS_A.B", and a name with no dot is
  // kept whole.
  const std::size_t dot = visible.rfind('.');
  hint.name = std::string(
      dot == std::string_view::npos ? visible : visible.substr(0, dot));
  return hint;
}

std::string SeriesNameOfEtalon(std::string_view etalon_path,
                               const std::vector<std::string>& progress_names) {
  SeriesNameHint hint = SeriesNameHintOfEtalon(etalon_path);
  if (hint.whole || hint.name.empty()) return hint.name;
  const std::string* found = nullptr;
  for (const std::string& candidate : progress_names) {
    // Example: hint "BC" with names "ABC" and "XBC" is ambiguous and stays "BC". With "ABC" listed
    // twice it becomes "ABC", and with no match the hint is kept.
    if (!candidate.ends_with(hint.name)) continue;
    if (found != nullptr && *found != candidate) return hint.name;
    found = &candidate;
  }
  return found != nullptr ? *found : hint.name;
}

}  // namespace billora
