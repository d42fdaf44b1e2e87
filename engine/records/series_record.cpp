#include "engine/records/series_record.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/records/durable_file.h"
#include "engine/records/work_code.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// Shorter record texts cannot hold every field.
constexpr std::size_t kShortestRecord = 23;
constexpr std::size_t kLabelLength = 5;
// A progress line shorter than this is no record (an empty line, a stray
// line end).
constexpr std::size_t kShortestLine = 3;
constexpr int kNoSeriesNumber = 99;
constexpr std::string_view kDailyExtension = ".RTF";

std::optional<int> Number(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// The number in text[from, to); 0 when the range is missing or no number.
int NumberBetween(std::string_view text, std::size_t from, std::size_t to) {
  if (from == std::string_view::npos || to == std::string_view::npos ||
      to < from || to > text.size()) {
    return 0;
  }
  return Number(text.substr(from, to - from)).value_or(0);
}

bool HasRecordShape(std::string_view text) {
  if (text.size() <= kShortestRecord) return false;
  for (std::string_view part : {"_", "=", "*", ".", ".RTF="}) {
    if (text.find(part) == std::string_view::npos) return false;
  }
  return true;
}

// "0315KJ.RTF" is dated 03.15.
std::string DateOf(std::string_view day_file) {
  if (day_file.size() < 4) return {};
  return std::string(day_file.substr(0, 2)) + "." +
         std::string(day_file.substr(2, 2)) + ".";
}

}  // namespace

std::string SeriesRecordText(const ScoreResult& score,
                             const ScoringContext& context,
                             const DailyEntry& entry) {
  std::string text = score.exercise_passed ? "" : "-";
  text += score.task_result;
  text += entry.file_name;
  text +=
      "=" + std::to_string(entry.start) + "*" + std::to_string(entry.end) + "*";
  // A work chosen from a file counts as written with the correction keys:
  // nobody can tell how it was typed.
  text += context.correction_device || !context.fresh_work ? "J" : "N";
  return text;
}

SeriesRecord ParseSeriesRecord(std::string_view text) {
  if (!HasRecordShape(text)) return {};
  SeriesRecord record;
  std::string_view body = text;
  record.passed = body.front() != '-';
  if (!record.passed) body.remove_prefix(1);

  // Each field is looked for after the one before it, so that a "-" or a
  // "(" in a label or a monogram cannot be taken for a separator.
  const std::size_t underscore = body.find('_');
  const std::size_t equals = underscore == std::string_view::npos
                                 ? underscore
                                 : body.find('=', underscore);
  if (equals == std::string_view::npos) return {};
  std::size_t position = equals + 1;
  if (position < body.size() && body[position] == '(') {
    const std::size_t close = body.find(')', position);
    if (close != std::string_view::npos) {
      record.speed = NumberBetween(body, position + 1, close);
      position = close + 1;
    }
  }
  const std::size_t extension = body.find(".RTF=", position);
  if (extension == std::string_view::npos) return {};

  record.empty = false;
  record.label =
      std::string(body.substr(0, std::min(underscore, kLabelLength)));
  const std::string_view counts =
      body.substr(underscore + 1, equals - underscore - 1);
  const std::size_t dash = counts.find('-');
  const std::size_t slash = counts.find('/');
  std::size_t keystrokes_from = 0;
  if (slash != std::string_view::npos && slash < dash) {
    record.required = NumberBetween(counts, 0, slash);
    keystrokes_from = slash + 1;
  }
  const std::size_t keystrokes_to =
      dash == std::string_view::npos ? counts.size() : dash;
  record.keystrokes = NumberBetween(counts, keystrokes_from, keystrokes_to);
  if (dash != std::string_view::npos) {
    record.errors = NumberBetween(counts, dash + 1, counts.size());
  }

  const std::size_t name_end = extension + kDailyExtension.size();
  record.day_file = std::string(body.substr(position, name_end - position));
  // The day file is looked for in the student's own folder: a record that
  // names a folder (an edited file) must not lead to another student's.
  if (const std::size_t folder_end = record.day_file.find_last_of("\\/");
      folder_end != std::string::npos) {
    record.day_file.erase(0, folder_end + 1);
  }
  record.date = DateOf(record.day_file);
  const std::size_t first_star = body.find('*', name_end + 1);
  record.start = NumberBetween(body, name_end + 1, first_star);
  if (first_star != std::string_view::npos) {
    record.end =
        NumberBetween(body, first_star + 1, body.find('*', first_star + 1));
  }
  record.correction_device = text.back() == 'J';
  return record;
}

int SeriesNumber(const std::vector<std::string>& texts) {
  for (std::string_view text : texts) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    if (dot >= 1 && dot <= 3) {
      return Number(text.substr(0, dot)).value_or(kNoSeriesNumber);
    }
  }
  return kNoSeriesNumber;
}

ProgressFile ParseProgressFile(std::string_view bytes) {
  ProgressFile file;
  // Records are only ever added by replacing the whole file
  // (AppendLineDurably), so a last line without its line end is no crash
  // remnant: another program wrote it without the final line end, and it
  // counts.
  for (const std::string& line : AllLines(bytes)) {
    if (line.size() < kShortestLine) continue;
    file.texts.push_back(DecodeWorkCode(line));
    file.records.push_back(ParseSeriesRecord(file.texts.back()));
  }
  file.series_number = SeriesNumber(file.texts);
  return file;
}

Expected<ProgressFile> ReadProgressFile(const std::filesystem::path& path) {
  const Expected<std::string> read = ReadWholeFile(path);
  if (!read) return read.failure();
  return ParseProgressFile(*read);
}

std::string ProgressFileName(std::string_view name) {
  const std::size_t folder_end = name.find_last_of("\\/");
  const std::size_t dot = name.rfind('.');
  const bool has_extension =
      dot != std::string_view::npos &&
      (folder_end == std::string_view::npos || dot > folder_end);
  std::string file_name(name);
  if (!has_extension) file_name += kSeriesProgressExtension;
  return file_name;
}

SeriesAppendResult AppendSeriesRecord(const std::filesystem::path& working,
                                      const std::filesystem::path& shared,
                                      std::string_view record_text) {
  SeriesAppendResult result;
  if (record_text.size() > kSeriesRecordMaxLength) {
    result.written = Expected<void>::Failure(
        ErrorKind::kTooLarge, "Az eredm\xE9nysor hosszabb " +
                                  std::to_string(kSeriesRecordMaxLength) +
                                  " karaktern\xE9l.");
    return result;
  }
  std::error_code ignored;
  const bool use_shared = !shared.empty() && shared != working;
  if (use_shared && !std::filesystem::exists(working, ignored) &&
      std::filesystem::exists(shared, ignored)) {
    // Starting a fresh working copy here would later be copied over the
    // kept copy and wipe out the earlier results.
    const Expected<void> restored = CopyFileDurably(shared, working);
    if (!restored.ok()) {
      result.written = restored.failure();
      return result;
    }
    result.restored_from_shared = true;
  }
  const std::string line = EncodeWorkCode(record_text);
  if (line.find_first_of("\r\n") != std::string::npos) {
    result.written = Expected<void>::Failure(
        ErrorKind::kInvalid,
        "the result record holds a character that ends a line");
    return result;
  }
  // The kept copy may hold records this station's copy lacks (another
  // station, a copy that once failed, a copy taken over from elsewhere):
  // they are merged in before the kept copy is replaced.
  bool shared_readable = true;
  if (use_shared && !result.restored_from_shared &&
      std::filesystem::exists(shared, ignored)) {
    const Expected<std::string> kept = ReadWholeFile(shared);
    const Expected<std::string> own = ReadWholeFile(working);
    shared_readable = kept.has_value();
    if (kept && own) {
      const std::vector<std::string> kept_lines = AllLines(*kept);
      std::vector<std::string> own_lines = AllLines(*own);
      const bool behind =
          kept_lines.size() <= own_lines.size() &&
          std::equal(kept_lines.begin(), kept_lines.end(), own_lines.begin());
      if (!behind) {
        std::vector<std::string> merged = kept_lines;
        std::vector<std::string> unmatched = kept_lines;
        for (std::string& own_line : own_lines) {
          const auto found =
              std::find(unmatched.begin(), unmatched.end(), own_line);
          if (found != unmatched.end()) {
            unmatched.erase(found);
          } else {
            merged.push_back(std::move(own_line));
          }
        }
        std::string content;
        for (const std::string& merged_line : merged) {
          if (merged_line.empty()) continue;
          content += merged_line + "\r\n";
        }
        result.written = ReplaceFileDurably(working, content);
        if (!result.written) return result;
      }
    }
  }
  result.written = AppendLineDurably(working, line);
  if (!result.written) return result;
  if (use_shared && !shared_readable) {
    // A kept copy that cannot be read is not replaced blind.
    result.shared_copy = Expected<void>::Failure(
        ErrorKind::kCannotRead,
        "A f\xE1jl nem olvashat\xF3: " + PathText(shared.string()));
    return result;
  }
  if (use_shared) result.shared_copy = CopyFileDurably(working, shared);
  return result;
}

}  // namespace billora
