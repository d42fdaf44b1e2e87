/*
 * Gathers a student's evaluated works from the daily files of a period and writes them as CSV
 * rows. StudentHistory lists the folder's daily files for the monogram and gives each a full date
 * with DayNotAfter. It reads the files inside the period as RTF text and passes each text to
 * DayWorks. DayWorks pairs every evaluation found by ReadDailyEvaluations with its keystroke row
 * and the grade row below it to fill a HistoryWork. HistoryCsv writes a byte-order mark, the
 * header and one row per work through AppendRegisterCsvRow, and WriteHistoryCsv hands that whole
 * text to ReplaceFileDurably.
 */
#include "engine/records/history_csv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "engine/measures/grade.h"
#include "engine/records/daily_summary.h"
#include "engine/records/durable_file.h"
#include "engine/records/history_files.h"
#include "engine/records/register_csv.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Written once at the very start of the CSV text, before the header row.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpeedNote = " le\xFCt\xE9s percenk\xE9nt)";
constexpr std::string_view kGradeLabel = "  Oszt\xE1lyzat:";
constexpr std::string_view kNoGrade = "  -";
constexpr std::string_view kTimedNote = " perces -";
// The grade row stands this many rows below the keystroke row that an evaluation's row index
// points at.
constexpr int kGradeRowOffset = 4;

// The whole of `digits` must parse as a decimal int: an empty text, a leftover character as in
// "12x", or an overflow all give 0.
int Number(std::string_view digits) {
  int value = 0;
  const auto [stop, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || stop != digits.data() + digits.size()) return 0;
  return value;
}

// "… (123 leütés percenként)": the number before the note.
int SpeedOf(std::string_view keystroke_row) {
  // A row without the speed note, or without a '(' before it, has no known speed and gives 0.
  const std::size_t note = keystroke_row.find(kSpeedNote);
  if (note == std::string_view::npos) return 0;
  const std::size_t open = keystroke_row.rfind('(', note);
  if (open == std::string_view::npos) return 0;
  // The note begins with its own space, so the text between the '(' and the note is just the
  // number: in "… (123" followed by the note, it takes "123".
  return Number(keystroke_row.substr(open + 1, note - open - 1));
}

// "  Osztályzat:  Jó [4]    (3 javítás)": the digit in the grade's
// brackets. A row without a grade shows "-" there, and the brackets that
// follow are notes.
int GradeOf(std::string_view grade_row) {
  // A row that does not begin with the grade label gives 0.
  if (grade_row.substr(0, kGradeLabel.size()) != kGradeLabel) return 0;
  const std::string_view grade = grade_row.substr(kGradeLabel.size());
  if (grade.substr(0, kNoGrade.size()) == kNoGrade) return 0;
  // The first '(' or '[' after the label opens the grade, and the one character after it must be a
  // digit from 1 to 5; anything else gives 0.
  const std::size_t open = grade.find_first_of("([");
  // Guards against a bracket that is the row's last character.
  if (open == std::string_view::npos || open + 1 >= grade.size()) return 0;
  const char digit = grade[open + 1];
  return digit >= '1' && digit <= '5' ? digit - '0' : 0;
}

// The day is zero-padded to the ISO form, so month 3 and day 5 of 2024 come out as "2024-03-05".
std::string IsoDate(CalendarDay day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month,
                day.day);
  return text;
}

std::string RateText(int keystrokes, int errors) {
  const ErrorRateFigures figures = ComputeErrorRate(keystrokes, errors);
  // When ComputeErrorRate gives no rate, the cell stays empty instead of showing a number.
  if (!figures.rate) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *figures.rate);
  return text;
}

// Zero, which the work uses for an unknown speed or a missing grade, becomes an empty cell.
std::string CountText(int value) {
  return value > 0 ? std::to_string(value) : std::string();
}

}  // namespace

std::vector<HistoryWork> DayWorks(std::string_view day_text,
                                  std::string_view student, CalendarDay day) {
  // An evaluation's row is used as an index into these rows, so they must be split into paragraphs
  // the same way ReadDailyEvaluations counts them.
  const std::vector<std::string> rows =
      SplitParagraphs(NormalizeLineEnds(day_text));
  std::vector<HistoryWork> works;
  for (const DailyEvaluation& evaluation : ReadDailyEvaluations(day_text)) {
    const std::string& keystroke_row = rows[evaluation.row];
    const std::string& grade_row = rows[evaluation.row + kGradeRowOffset];
    HistoryWork work;
    work.student = std::string(student);
    work.day = day;
    work.etalon = evaluation.etalon_path;
    // A work counts as timed when its grade row holds the timed note.
    work.timed = grade_row.find(kTimedNote) != std::string::npos;
    work.keystrokes = evaluation.keystrokes;
    work.errors = evaluation.errors;
    work.per_minute = SpeedOf(keystroke_row);
    work.grade = GradeOf(grade_row);
    work.series_exercise = SeriesExerciseOfRow(keystroke_row);
    works.push_back(std::move(work));
  }
  return works;
}

std::string HistoryCsv(const std::vector<HistoryWork>& works) {
  std::string csv(kByteOrderMark);
  // The header cells are UTF-8 already and go in as they are; only the works' CP1250 texts below
  // are converted.
  AppendRegisterCsvRow(
      {std::begin(kHistoryCsvColumns), std::end(kHistoryCsvColumns)}, csv);
  for (const HistoryWork& work : works) {
    // The cells follow the order of kHistoryCsvColumns; the net keystrokes are derived from the
    // keystrokes and errors, and are not read from the file.
    AppendRegisterCsvRow(
        {Cp1250ToUtf8(work.student), IsoDate(work.day),
         Cp1250ToUtf8(work.etalon), work.timed ? "igen" : "nem",
         std::to_string(work.keystrokes), std::to_string(work.errors),
         RateText(work.keystrokes, work.errors),
         std::to_string(NetKeystrokes(work.keystrokes, work.errors)),
         CountText(work.per_minute), CountText(work.grade),
         Cp1250ToUtf8(work.series_exercise)},
        csv);
  }
  return csv;
}

std::vector<HistoryWork> StudentHistory(std::string_view folder,
                                        std::string_view monogram,
                                        std::string_view student,
                                        const Period& period,
                                        CalendarDay today) {
  // The base ends with a separator, so base + name is the file's path.
  const std::string base = WithTrailingSeparator(folder);
  std::vector<HistoryWork> works;
  for (const std::string& name : FolderFileNames(folder, kDayFileExtension)) {
    const std::optional<MonthDay> date = DayFileMonthDay(name, monogram);
    if (!date) continue;
    // The file name has only a month and day; DayNotAfter puts them in the latest year that keeps
    // the date on or before today, so with today in January a "1220" file falls in the previous
    // December.
    const CalendarDay day = DayNotAfter(*date, today);
    // Both ends of the period count as inside it.
    if (day < period.first || period.last < day) continue;
    const Expected<std::string> bytes = ReadWholeFile(NativePath(base + name));
    // A file that cannot be read or is not valid RTF is skipped without a report.
    if (!bytes) continue;
    const Expected<std::string> text = ReadRtfText(*bytes);
    if (!text) continue;
    // Within a file the works keep their order, and the stable sort below keeps it, along with the
    // order of files that share a day.
    std::vector<HistoryWork> of_day = DayWorks(*text, student, day);
    works.insert(works.end(), std::make_move_iterator(of_day.begin()),
                 std::make_move_iterator(of_day.end()));
  }
  // A year's turn puts December's files after January's in the folder.
  std::stable_sort(
      works.begin(), works.end(),
      [](const HistoryWork& a, const HistoryWork& b) { return a.day < b.day; });
  return works;
}

Expected<void> WriteHistoryCsv(const std::filesystem::path& path,
                               const std::vector<HistoryWork>& works) {
  // The whole CSV is built in memory before ReplaceFileDurably is called with it.
  return ReplaceFileDurably(path, HistoryCsv(works));
}

}  // namespace billora
