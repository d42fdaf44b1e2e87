/*
 * Reads a task series etalon: its display lines become a line table, a label line right after an
 * empty line starts each exercise, and an exercise's lines run to the next empty line. Labels are
 * matched against decoded progress records to mark exercises done and give their last counts. An
 * exercise's lines are turned into its own etalon and scoring targets. The remaining functions
 * build the dialog caption and the CP1250 message texts.
 */
#include "engine/records/task_series.h"

#include <algorithm>
#include <cctype>

#include "engine/records/etalon_stream.h"
#include "engine/text/display_lines.h"

namespace billora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsEmptyLine(std::string_view line) {
  // Lines of one or two spaces count as empty, as the etalon line table keeps them.
  return line.empty() || line == " " || line == "  ";
}

}  // namespace

std::vector<std::string> SeriesLineTable(
    const std::vector<std::string>& display_lines, int line_count) {
  std::vector<std::string> table;
  // A negative line_count gives an empty table.
  const std::size_t count = std::min<std::size_t>(
      display_lines.size(), static_cast<std::size_t>(std::max(line_count, 0)));
  for (std::size_t n = 0; n < count; ++n) {
    const std::string& line = display_lines[n];
    table.push_back(IsEmptyLine(line) ? std::string()
                                      : line.substr(0, kEtalonEntryLength));
  }
  return table;
}

bool IsExerciseLabelLine(std::string_view line) {
  const std::size_t dot = line.find('.');
  // 1-based positions 2 and 3.
  if (dot != 1 && dot != 2) return false;
  // The bound test ensures a character follows the dot: "12.3" passes with the dot at 2, "123.4"
  // fails with it at 3.
  return dot + 1 < line.size() && IsDigit(line[dot - 1]) &&
         IsDigit(line[dot + 1]);
}

std::vector<std::string> ExerciseLabels(const std::vector<std::string>& table) {
  std::vector<std::string> labels;
  // Starting at 1 means the first line is never a label, since no empty line stands before it.
  for (std::size_t n = 1; n < table.size() && labels.size() < kMaxExercises;
       ++n) {
    if (!table[n - 1].empty() || !IsExerciseLabelLine(table[n])) continue;
    labels.push_back(table[n].substr(0, kExerciseLabelLength));
  }
  return labels;
}

std::vector<std::string> ExerciseLines(const std::vector<std::string>& table,
                                       std::string_view label) {
  std::string wanted(label);
  if (wanted.empty()) {
    const std::vector<std::string> labels = ExerciseLabels(table);
    if (labels.empty()) return {};
    // An empty label selects the first exercise, and a table without labels gives no lines.
    wanted = labels.front();
  }
  // Only a line that stands where a label may stand is a label line, so an
  // exercise line that happens to start like a label is not taken for one.
  for (std::size_t n = 1; n < table.size(); ++n) {
    if (!table[n - 1].empty() || !IsExerciseLabelLine(table[n]) ||
        table[n].substr(0, kExerciseLabelLength) != wanted) {
      continue;
    }
    std::vector<std::string> lines;
    // The exercise ends at the first empty line or at the table's end.
    for (std::size_t k = n + 1; k < table.size() && !table[k].empty(); ++k) {
      lines.push_back(table[k]);
    }
    return lines;
  }
  return {};
}

int ExerciseKeystrokes(const std::vector<std::string>& lines) {
  if (lines.empty()) return 0;
  // One Enter between lines: "ab" and "cde" give 1 + 2 + 3 = 6.
  int count = static_cast<int>(lines.size()) - 1;
  for (const std::string& line : lines) count += static_cast<int>(line.size());
  return count;
}

std::vector<ExerciseStatus> ExerciseStatuses(
    const std::vector<std::string>& labels,
    const std::vector<std::string>& record_texts) {
  std::vector<ExerciseStatus> statuses;
  for (const std::string& label : labels) {
    ExerciseStatus status;
    status.label = label;
    // The trailing underscore keeps label "1.1" from matching a record of "1.12".
    const std::string passed = label + "_";
    const std::string failed = "-" + label + "_";
    for (std::string_view text : record_texts) {
      std::size_t counts_from = 0;
      if (text.starts_with(passed)) {
        // Every matching record overwrites info, so the last one read wins, while done, once set,
        // is never cleared by a later failed record.
        status.done = true;
        counts_from = passed.size();
      } else if (text.starts_with(failed)) {
        counts_from = failed.size();
      } else {
        continue;
      }
      // The info takes the record text from after the prefix up to its "=", or to the end when
      // there is none.
      const std::size_t equals = text.find('=', counts_from);
      status.info =
          "  Le\xFCt\xE9s-hiba: " +
          std::string(text.substr(counts_from, equals == std::string_view::npos
                                                   ? std::string_view::npos
                                                   : equals - counts_from));
    }
    statuses.push_back(std::move(status));
  }
  return statuses;
}

int FirstExerciseToDo(const std::vector<ExerciseStatus>& statuses) {
  for (std::size_t n = 0; n < statuses.size(); ++n) {
    if (!statuses[n].done) return static_cast<int>(n);
  }
  return -1;
}

ExerciseTargets TargetsOf(std::string_view label,
                          const std::vector<std::string>& lines) {
  // Allowed errors equal the exercise's line count.
  return {std::string(label), ExerciseKeystrokes(lines),
          static_cast<int>(lines.size())};
}

EtalonAnalysis ExerciseEtalon(const std::vector<std::string>& lines) {
  EtalonAnalysis etalon;
  std::string text;
  int longest = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n > 0) text += "\r\n";
    text += lines[n];
    longest = std::max(longest, static_cast<int>(lines[n].size()));
  }
  etalon.scan.text = text;
  etalon.scan.display_lines = lines;
  etalon.scan.line_count = static_cast<int>(lines.size());
  // At least kTypingWidth wide, wider when a line is longer.
  etalon.scan.width = std::max(kTypingWidth, longest);
  etalon.width = etalon.scan.width;
  etalon.text_start_line = 1;
  etalon.line_breaks = std::max(0, static_cast<int>(lines.size()) - 1);
  etalon.uses_enter = true;
  // The "*" start mark leads the editor text and the first display line, and the stream is built
  // from the marked text.
  etalon.editor_text = "*" + text;
  etalon.display_lines = lines;
  // With no lines there is nothing to mark, so start_mark_line and first_line_length keep their
  // defaults.
  if (!etalon.display_lines.empty()) {
    etalon.display_lines.front().insert(0, "*");
    etalon.start_mark_line = 1;
    etalon.first_line_length = static_cast<int>(lines.front().size());
  }
  etalon.start_mark_inserted = true;
  etalon.start_mark_offset = 0;
  etalon.line_table = lines;
  etalon.longest_line = longest;
  etalon.lines_fit = longest < kLinesFitBelow;
  etalon.stream = BuildEtalonStream(etalon.editor_text);
  return etalon;
}

std::string SeriesCaption(std::string_view etalon_path) {
  // Either slash ends the folder part, and the dot is looked for only in the name, so a dot in a
  // folder is ignored: "C:\a.b\set.txt" gives "set".
  const std::size_t slash = etalon_path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos
                              ? etalon_path
                              : etalon_path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string NewerKeptCopyQuestion(std::string_view student_folder) {
  // The folder follows after two CRLF line ends, as in the other messages.
  return "\r\nA kijel\xF6lt feladatsor legutols\xF3 eredm\xE9nyei az "
         "al\xE1"
         "bbi mapp\xE1"
         "ban tal\xE1lhat\xF3k:\r\n\r\n" +
         std::string(student_folder);
}

std::string ProgressRestoredMessage(std::string_view file_name,
                                    std::string_view student_folder) {
  return "\r\n" + std::string(file_name) +
         " f\xE1jl helyre\xE1ll\xEDtva az al\xE1"
         "bbi mapp\xE1"
         "b\xF3l:\r\n\r\n" +
         std::string(student_folder);
}

std::string SeriesSaveFailedMessage(std::string_view folder) {
  return "\r\nEredm\xE9nytelen ment\xE9s az al\xE1"
         "bbi mapp\xE1"
         "ba:\r\n\r\n" +
         std::string(folder);
}

}  // namespace billora
