/*
 * Recovers per-key error tables for recorded works by rebuilding each work's typed text from a
 * day's styled RTF file and evaluating it again. RecordedWorkReadings finds an evaluation's rows,
 * keeps the blank and blue rows that lead them as a header, and reads each display row's typed
 * text and green running count. It returns two readings, one that takes line ends as Enter and one
 * that takes them as spaces. ComparedAgain evaluates the readings, trying the etalon's own layout
 * first, and accepts the first one whose keystrokes and errors match the recorded figures.
 * StudentPeriodKeyErrors walks a student's daily files in a period, finds and reads each work's
 * etalon, adds the matching maps together and lists every file or work it could not use, with the
 * cause.
 */
#include "engine/records/period_key_errors.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/measures/evaluation.h"
#include "engine/measures/keystrokes.h"
#include "engine/records/durable_file.h"
#include "engine/records/etalon_analysis.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/history_files.h"
#include "engine/records/progress_chart_data.h"
#include "engine/records/task_series.h"
#include "engine/records/typing_width.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// The first two characters of every display row are a prefix and are not part of the typed text.
constexpr int kPrefixLength = 2;
// The rows from the keystroke row back to the closing row, and on to the
// grade row.
constexpr std::size_t kClosingRowBefore = 2;
// The grade row is this many rows below the keystroke row, so the next work's rows begin one row
// after it.
constexpr std::size_t kGradeRowAfter = 4;
// Marks a blue per-minute row from the previous summary, which is skipped at the start of a work's
// rows.
constexpr std::string_view kMinuteRow = ". perc: ";
// A row that shows only this marker and has no running count stands for a line left out, and it is
// dropped from the reading.
constexpr std::string_view kMissingLine = "* * *";
// A shortened path: its first three characters, "..", its last ones.
constexpr std::size_t kShortenedHead = 3;
constexpr std::string_view kShortening = "..";
// Subfolders searched below an etalon folder.
constexpr int kEtalonSearchDepth = 4;

bool IsBlue(const TextRun& run) { return run.format.color == kBlue; }

// A row is blue when any of its non-empty runs is blue.
bool IsBlueRow(const Paragraph& row) {
  return std::any_of(row.runs.begin(), row.runs.end(), [](const TextRun& run) {
    return !run.text.empty() && IsBlue(run);
  });
}

// A display row read back: the typed text without the prefix, and the
// running count at its end.
struct ReadRow {
  std::string text;
  std::optional<int> count;
  bool missing_line = false;
};

// Reads the row one character at a time across its runs, with the column counted from the row's
// start. Green digits form the running count, and stars in the symbol font mark left-out
// characters, which are not added to the text.
ReadRow ReadDisplayRow(const Paragraph& row) {
  ReadRow read;
  std::string count;
  std::string shown;  // the row as printed, stars included
  int column = 0;
  bool after_missing = false;
  for (const TextRun& run : row.runs) {
    const bool symbol = run.format.font == kSymbolFont;
    for (const char c : run.text) {
      ++column;
      const bool star =
          symbol && static_cast<unsigned char>(c) == kSymbolFontStar;
      // Keeps the row as printed, with each symbol-font star as '*'; this copy is used only for
      // the missing-line test.
      shown += star ? '*' : c;
      if (column <= kPrefixLength) continue;
      if (run.format.color == kGreen) {
        // Green characters other than digits are dropped.
        if (c >= '0' && c <= '9') count += c;
        continue;
      }
      if (star) {  // a left-out character
        after_missing = true;
        continue;
      }
      // A left-out word is shown as its stars and a space of its own.
      const bool shown_space = after_missing && c == ' ' &&
                               !run.format.underline &&
                               (read.text.empty() || read.text.back() == ' ');
      after_missing = false;
      if (shown_space) continue;
      // An underlined '_' is read back as a space.
      read.text += (c == '_' && run.format.underline) ? ' ' : c;
    }
  }
  int value = 0;
  const auto [stop, error] =
      std::from_chars(count.data(), count.data() + count.size(), value);
  // An empty count, or one that overflows an int, leaves the row without a count.
  if (!count.empty() && error == std::errc()) read.count = value;
  std::string_view body = std::string_view(shown).substr(
      std::min<std::size_t>(shown.size(), kPrefixLength));
  while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
  read.missing_line = body == kMissingLine && !read.count;
  while (!read.text.empty() && read.text.back() == ' ') read.text.pop_back();
  // The "#" of a line broken early stands in the padding after the text.
  const std::size_t hash = read.text.size();
  // A '#' with a space before it is padding and is cut along with the spaces before it, so "abc
  // #" reads as "abc"; a '#' right after the text stays.
  if (hash >= 2 && read.text[hash - 1] == '#' && read.text[hash - 2] == ' ') {
    read.text.pop_back();
    while (!read.text.empty() && read.text.back() == ' ') read.text.pop_back();
  }
  return read;
}

// The rows of evaluation `index`: from after the previous evaluation's
// summary (its per-minute rows included) to before the closing row.
std::pair<std::size_t, std::size_t> WorkRows(
    const StyledDocument& day, const std::vector<std::string>& rows,
    const std::vector<DailyEvaluation>& evaluations, std::size_t index) {
  // The previous work's rows end at its grade row, so a previous keystroke row at 10 starts this
  // work at row 15; the first work starts at row 0.
  std::size_t first =
      index == 0 ? 0 : evaluations[index - 1].row + kGradeRowAfter + 1;
  // The work ends two rows above its keystroke row; a keystroke row below 2 gives an end of 0.
  const std::size_t end =
      static_cast<std::size_t>(evaluations[index].row) >= kClosingRowBefore
          ? static_cast<std::size_t>(evaluations[index].row) - kClosingRowBefore
          : 0;
  // Skips blank rows and blue per-minute rows that are left from the previous summary.
  while (first < end && (rows[first].empty() ||
                         (IsBlueRow(day.paragraphs[first]) &&
                          rows[first].find(kMinuteRow) != std::string::npos))) {
    ++first;
  }
  // When skipping moves `first` past `end`, the range is empty.
  return {first, std::max(first, end)};
}

// Rebuilds the work's text from the header lines and the read rows. Each counted row is given
// trailing spaces to fill the gap between its count and the previous one: with previous 20, count
// 32 and 10 keystrokes due, two spaces are added.
std::string Reading(const std::vector<std::string>& header,
                    const std::vector<ReadRow>& rows, bool enter_use) {
  std::vector<std::string> lines = header;
  int previous = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ReadRow& row = rows[i];
    // A left-out line adds no line and leaves the previous count as it is.
    if (row.missing_line) continue;
    std::string line = row.text;
    if (row.count) {
      const bool last = i + 1 == rows.size();
      int due = CountEvaluationKeystrokes(line);
      // Every row but the last owes one more keystroke for an Enter when Enter is used, and an
      // empty row owes two when it is not.
      if (!last && enter_use) due += 1;
      if (!last && !enter_use && line.empty()) due += 2;
      const int spaces = *row.count - previous - due;
      // The last row is never padded.
      if (spaces > 0 && !last) line.append(spaces, ' ');
      previous = *row.count;
    }
    lines.push_back(std::move(line));
  }
  return JoinCrLf(lines);
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

std::string WithSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The etalon file the summary names: the path itself, or for a shortened
// path the one file under the etalon folders whose path ends as it does.
Expected<std::string> FindEtalon(const std::string& named,
                                 const std::vector<std::string>& folders) {
  // A path that names an existing file is used as it is, without a search.
  if (IsExistingFile(named)) return named;
  // A shortened path has ".." after its first three characters: "C:\..\ETALON\A.TXT" leaves the
  // tail "/ETALON/A.TXT" to match against the end of full paths.
  const bool shortened =
      named.size() > kShortenedHead + kShortening.size() &&
      named.compare(kShortenedHead, kShortening.size(), kShortening) == 0;
  const std::string tail = WithSlashes(
      shortened ? named.substr(kShortenedHead + kShortening.size()) : named);
  const std::string name = FileNameOf(named);
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    std::error_code error;
    auto it = std::filesystem::recursive_directory_iterator(
        NativePath(folder),
        std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator();
         it.increment(error)) {
      // Directories four or more levels below the folder are not entered.
      if (it.depth() >= kEtalonSearchDepth) it.disable_recursion_pending();
      if (!it->is_regular_file(error)) continue;
      const std::string path = PathText(it->path().string());
      // For a full path, only files with the same name are checked; for a shortened one, any file
      // whose path ends in the tail matches.
      if (FileNameOf(path) != name && !shortened) continue;
      if (WithSlashes(path).ends_with(tail)) found.push_back(path);
    }
  }
  std::sort(found.begin(), found.end());
  // The same file can be found through overlapping folders, so duplicate paths count once.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // Only a single match is accepted. Both no match and several matches fail with kNotFound, which
  // StudentPeriodKeyErrors counts as an etalon cause.
  if (found.size() == 1) return found.front();
  return Expected<std::string>::Failure(
      ErrorKind::kNotFound,
      found.empty() ? "the etalon is not found: " + Cp1250ToUtf8(named)
                    : "more than one etalon fits the shortened path " +
                          Cp1250ToUtf8(named));
}

Expected<std::string> ReadEtalonText(const std::string& path) {
  Expected<std::string> bytes = ReadWholeFile(NativePath(path));
  if (!bytes) return bytes;
  // A file that begins "{\rtf" is read as RTF, and any other file as plain text.
  if (bytes->starts_with("{\\rtf")) return ReadRtfText(*bytes);
  std::string text = NormalizeLineEnds(*bytes);
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
  // Non-ASCII text that is valid UTF-8 is converted to CP1250; ASCII text and any other bytes are
  // returned as they are.
  return !ascii && IsValidUtf8(text) ? Utf8ToCp1250(text) : text;
}

}  // namespace

std::vector<RecordedWork> RecordedWorkReadings(
    const StyledDocument& day, const std::vector<DailyEvaluation>& evaluations,
    std::size_t index) {
  // An index past the last evaluation gives no readings.
  if (index >= evaluations.size()) return {};
  const std::vector<std::string> rows =
      SplitParagraphs(NormalizeLineEnds(PlainTextWithStars(day)));
  // A row index is used both for the plain rows and for the styled paragraphs, so the two must
  // correspond one to one; if they do not, there are no readings.
  if (rows.size() != day.paragraphs.size()) return {};
  const auto [first, end] = WorkRows(day, rows, evaluations, index);
  std::vector<std::string> header;
  std::size_t r = first;
  // The blank and blue rows that open the work are copied as header lines, unchanged; the display
  // rows start at the first other row.
  for (; r < end && (rows[r].empty() || IsBlueRow(day.paragraphs[r])); ++r) {
    header.push_back(rows[r]);
  }
  std::vector<ReadRow> read;
  for (; r < end; ++r) read.push_back(ReadDisplayRow(day.paragraphs[r]));
  // A work with no display rows gives no readings, which ComparedAgain reports as rows not found.
  if (read.empty()) return {};
  // The same rows read twice: first without Enter at line ends, then with it.
  return {{Reading(header, read, false), false},
          {Reading(header, read, true), true}};
}

namespace {

using Evaluate = std::function<Evaluation(const std::string& work_text,
                                          const StoredEvaluationOptions&)>;

Expected<KeyErrorMap> ComparedAgain(
    const StyledDocument& day, const std::vector<DailyEvaluation>& evaluations,
    std::size_t index, bool etalon_uses_enter, int typing_width,
    const Evaluate& evaluate) {
  std::vector<RecordedWork> readings =
      RecordedWorkReadings(day, evaluations, index);
  if (readings.empty()) {
    return Expected<KeyErrorMap>::Failure(ErrorKind::kInvalid,
                                          "the work's rows are not found");
  }
  // The running counts tell an Enter at a line end from a space before a
  // wrap only by the etalon: a work is read as copied the way its etalon is
  // laid out first, as the evaluation reads a work that cannot tell.
  std::stable_partition(readings.begin(), readings.end(),
                        [&](const RecordedWork& reading) {
                          return reading.enter_use == etalon_uses_enter;
                        });
  const DailyEvaluation& recorded = evaluations[index];
  std::string found;
  for (const RecordedWork& reading : readings) {
    int longest = 0;
    for (const std::string& line : SplitParagraphs(reading.text)) {
      longest = std::max<int>(longest, line.size());
    }
    StoredEvaluationOptions options;
    // The width is the typing width, raised to the longest line read and capped at kMaxLineLength:
    // a width of 60 with a longest line of 72 gives 72.
    options.width = std::min(std::max(typing_width, longest), kMaxLineLength);
    options.enter_use = reading.enter_use;
    const Evaluation evaluation = evaluate(reading.text, options);
    // A reading that could not be evaluated is skipped.
    if (!evaluation.evaluated) continue;
    // Both figures must match the recorded ones, and the first reading that matches gives the map.
    if (evaluation.score.keystrokes == recorded.keystrokes &&
        evaluation.tables.total_errors == recorded.errors) {
      return MapKeyErrors(evaluation.tables);
    }
    // The first reading's figures that do not match are kept as "keystrokes/errors" for the
    // failure message.
    if (found.empty()) {
      found = std::to_string(evaluation.score.keystrokes) + "/" +
              std::to_string(evaluation.tables.total_errors);
    }
  }
  return Expected<KeyErrorMap>::Failure(
      ErrorKind::kInvalid,
      "compared again, the work does not give its recorded figures (" +
          std::to_string(recorded.keystrokes) + "/" +
          std::to_string(recorded.errors) + ", now " +
          (found.empty() ? std::string("none") : found) + ")");
}

Expected<KeyErrorMap> ExerciseComparedAgain(
    const StyledDocument& day, const std::vector<DailyEvaluation>& evaluations,
    std::size_t index, std::string_view series_text, int short_task_repeats) {
  const std::vector<std::string> rows =
      SplitParagraphs(NormalizeLineEnds(PlainTextWithStars(day)));
  // The exercise's label is read from the keystroke row, in rows split the same way
  // RecordedWorkReadings splits them.
  const std::string label = SeriesExerciseOfRow(rows[evaluations[index].row]);
  EtalonSettings settings;
  settings.short_task_repeats = short_task_repeats;
  settings.plain_text = true;
  const EtalonScan scan = ScanEtalon(series_text, settings);
  // Only the lines of the exercise with this label are used as the etalon, not the whole series.
  const std::vector<std::string> lines = ExerciseLines(
      SeriesLineTable(scan.display_lines, scan.line_count), label);
  if (label.empty() || lines.empty()) {
    return Expected<KeyErrorMap>::Failure(
        ErrorKind::kNotFound,
        "the exercise is not in its series: " + Cp1250ToUtf8(label));
  }
  const EtalonAnalysis exercise = ExerciseEtalon(lines);
  // Exercises take kTypingWidth as the base width, instead of a width measured from an etalon.
  return ComparedAgain(
      day, evaluations, index, exercise.uses_enter, kTypingWidth,
      [&](const std::string& text, const StoredEvaluationOptions& options) {
        return EvaluateStoredWorkOn(text, exercise, options);
      });
}

}  // namespace

Expected<KeyErrorMap> RecordedWorkKeyErrors(
    const StyledDocument& day, const std::vector<DailyEvaluation>& evaluations,
    std::size_t index, std::string_view etalon_text, bool etalon_plain_text,
    int short_task_repeats) {
  if (index >= evaluations.size()) {
    return Expected<KeyErrorMap>::Failure(ErrorKind::kNotFound,
                                          "no such evaluation");
  }
  EtalonSettings settings;
  settings.short_task_repeats = short_task_repeats;
  settings.plain_text = etalon_plain_text;
  // Whether the etalon uses Enter decides which of the two readings is tried first.
  const bool etalon_uses_enter =
      AnalyseEtalon(etalon_text, settings).uses_enter;
  return ComparedAgain(
      day, evaluations, index, etalon_uses_enter,
      EtalonTypingWidth(etalon_text, settings),
      [&](const std::string& text, StoredEvaluationOptions options) {
        options.short_task_repeats = short_task_repeats;
        options.etalon_plain_text = etalon_plain_text;
        return EvaluateStoredWork(text, etalon_text, options);
      });
}

PeriodKeyErrors StudentPeriodKeyErrors(const PeriodKeyErrorsInput& input) {
  PeriodKeyErrors result;
  const std::string base = WithTrailingSeparator(input.folder);
  // Progress names are listed only when the period asks for a series, since they are used only by
  // that filter.
  const std::vector<std::string> progress_names =
      input.period.series.empty() ? std::vector<std::string>{}
                                  : ProgressNames(input.folder);
  struct DayFile {
    CalendarDay day;
    std::string name;
  };
  std::vector<DayFile> files;
  for (const std::string& name :
       FolderFileNames(input.folder, kDayFileExtension)) {
    const std::optional<MonthDay> date = DayFileMonthDay(name, input.monogram);
    if (!date) continue;
    const CalendarDay day = DayNotAfter(*date, input.today);
    // A period with no days takes every daily file.
    if (input.period.days &&
        (day < input.period.days->first || input.period.days->last < day)) {
      continue;
    }
    files.push_back({day, name});
  }
  // A year's turn puts December's files after January's in the folder.
  std::stable_sort(
      files.begin(), files.end(),
      [](const DayFile& a, const DayFile& b) { return a.day < b.day; });

  for (const DayFile& file : files) {
    // Records a work or file that could not be used, together with the current file's day and
    // name.
    const auto unread = [&](UnreadCause cause, int number, std::string etalon,
                            std::string reason) {
      result.unread.push_back({cause, file.day, file.name, number,
                               std::move(etalon), std::move(reason)});
    };
    const Expected<std::string> bytes =
        ReadWholeFile(NativePath(base + file.name));
    // A read failure is passed on as the document's error, so both failures are reported the same
    // way.
    Expected<StyledDocument> day =
        bytes ? ReadRtf(*bytes)
              : Expected<StyledDocument>::Failure(bytes.error());
    if (!day) {
      unread(UnreadCause::kDayFile, 0, {},
             "the daily file cannot be read: " + day.error());
      continue;
    }
    // Evaluations are read from the same starred plain text that RecordedWorkReadings splits, so
    // their row indexes agree.
    const std::vector<DailyEvaluation> evaluations =
        ReadDailyEvaluations(PlainTextWithStars(*day));
    for (std::size_t i = 0; i < evaluations.size(); ++i) {
      const DailyEvaluation& evaluation = evaluations[i];
      // Works are numbered from 1 within their file.
      const int number = static_cast<int>(i) + 1;
      // With a series asked for, only task-series works whose etalon path names that series are
      // counted.
      if (!input.period.series.empty() &&
          (!evaluation.task_series ||
           SeriesNameOfEtalon(evaluation.etalon_path, progress_names) !=
               input.period.series)) {
        continue;
      }
      const Expected<std::string> etalon_path =
          FindEtalon(evaluation.etalon_path, input.etalon_folders);
      if (!etalon_path) {
        unread(UnreadCause::kEtalon, number, evaluation.etalon_path,
               etalon_path.error());
        continue;
      }
      const Expected<std::string> etalon = ReadEtalonText(*etalon_path);
      if (!etalon) {
        unread(UnreadCause::kEtalon, number, evaluation.etalon_path,
               "the etalon cannot be read: " + etalon.error());
        continue;
      }
      // An exercise was typed over its few lines of the series.
      const Expected<KeyErrorMap> map =
          evaluation.task_series
              ? ExerciseComparedAgain(*day, evaluations, i, *etalon,
                                      input.short_task_repeats)
              : RecordedWorkKeyErrors(*day, evaluations, i, *etalon,
                                      IsPlainTextEtalon(*etalon_path),
                                      input.short_task_repeats);
      if (!map) {
        // A kNotFound failure, such as an exercise missing from its series, counts as an etalon
        // cause; any other failure means the figures did not match.
        unread(map.error_kind() == ErrorKind::kNotFound ? UnreadCause::kEtalon
                                                        : UnreadCause::kFigures,
               number, evaluation.etalon_path, map.error());
        continue;
      }
      AddKeyErrors(result.map, *map);
      // Counts only the works whose maps were added.
      ++result.works;
    }
  }
  return result;
}

}  // namespace billora
