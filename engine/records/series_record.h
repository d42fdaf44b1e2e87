#pragma once
// The progress file of a task series (".FSR"): one work-code encoded line per
// evaluated exercise, holding the exercise's figures and where its
// evaluation sits in that day's daily file. The evaluation appends to it,
// the exercise dialog and the summaries read it back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/measures/scoring.h"

namespace billora {

// A record longer than this cannot be encoded whole.
inline constexpr std::size_t kSeriesRecordMaxLength = 60;
// The progress file of a task series: the etalon's name with this extension.
inline constexpr char kSeriesProgressExtension[] = ".FSR";

// Where an evaluation was appended in the student's daily file.
struct DailyEntry {
  std::string file_name;  // "1205KL.RTF", without a folder
  int start = 0;          // DailyStart
  int end = 0;            // DailyEnd
};

// The record text of an evaluated exercise: "-" for a failed one, the
// scoring's task result ("AB1_60/58-1=(55)"), the daily file name, "=",
// start, "*", end, "*", and "J" when the correction keys were enabled or the
// work was chosen from a file, else "N".
std::string SeriesRecordText(const ScoreResult& score,
                             const ScoringContext& context,
                             const DailyEntry& entry);

// One decoded record read back. A text that does not have the shape of a
// record gives an empty record: all numbers 0, texts empty, flags off.
struct SeriesRecord {
  bool empty = true;
  bool passed = false;
  std::string label;  // at most 5 characters
  int required = 0;   // exercise keystroke count; 0 when not given
  int keystrokes = 0;
  int errors = 0;
  int speed = 0;         // keystrokes per minute; 0 when not given
  std::string date;      // "03.15." from a daily file name "0315…"
  std::string day_file;  // "0315KJ.RTF"
  int start = 0;         // position of the work in the daily file
  int end = 0;
  bool correction_device = false;

  // The order of attempts of one exercise: each error costs 100 keystrokes.
  int Score() const { return keystrokes - 100 * errors; }
};

// Reads the fields of a decoded record text. Numbers that are not numbers
// count as 0.
SeriesRecord ParseSeriesRecord(std::string_view text);

// A progress file read back: the decoded texts of its lines (lines of fewer
// than 3 characters skipped) and their records, in file order.
struct ProgressFile {
  std::vector<std::string> texts;
  std::vector<SeriesRecord> records;
  int series_number = 99;
};

// The number in front of the "." of the first record text whose first "."
// (after a leading "-") stands at position 2, 3 or 4; 99 when there is none
// or it is not a number.
int SeriesNumber(const std::vector<std::string>& texts);

// Decodes and parses the lines of a progress file's bytes.
ProgressFile ParseProgressFile(std::string_view bytes);

// Reads and parses a progress file; a file that cannot be read is an error.
Expected<ProgressFile> ReadProgressFile(const std::filesystem::path& path);

// A progress file name as the history view takes it: ".FSR" is added when
// the name has no extension.
std::string ProgressFileName(std::string_view name);

// Whether the record was written, and what appending it did besides.
struct SeriesAppendResult {
  Expected<void> written;
  bool restored_from_shared = false;  // the working copy came back from the
                                      // kept copy before the record
  Expected<void> shared_copy;         // an error: the kept copy is not up to
                                      // date
};

// Appends the encoded record to the working progress file and then copies
// that file over the kept copy in the student folder. A missing working
// copy is first restored from the kept copy. An empty `shared` path skips
// the kept copy. A record longer than kSeriesRecordMaxLength is refused:
// the encoding would cut off its end and leave a record that reads back
// wrong.
SeriesAppendResult AppendSeriesRecord(const std::filesystem::path& working,
                                      const std::filesystem::path& shared,
                                      std::string_view record_text);

}  // namespace billora
