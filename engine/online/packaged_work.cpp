#include "engine/online/packaged_work.h"

#include <algorithm>

#include "engine/measures/keystrokes.h"
#include "engine/online/copy_text_texts.h"
#include "engine/records/work_header.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

using Result = Expected<PackagedWork>;

constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;
constexpr std::string_view kMinuteLabel = ". perc: ";

Result Unreadable(std::string message) {
  return Result::Failure(ErrorKind::kInvalid, std::move(message));
}

bool Empty(const std::string& line) { return line.empty(); }

// "    3. perc: 412 leütés…": the count of minute rows, nothing otherwise.
std::optional<int> MinuteCount(std::string_view row) {
  const std::size_t first = row.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  row.remove_prefix(first);
  const std::size_t digits = row.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos ||
      !row.substr(digits).starts_with(kMinuteLabel)) {
    return std::nullopt;
  }
  row.remove_prefix(digits + kMinuteLabel.size());
  while (row.starts_with(' ')) row.remove_prefix(1);
  int count = 0;
  std::size_t length = 0;
  while (length < row.size() && length < 9 && row[length] >= '0' &&
         row[length] <= '9') {
    count = count * 10 + (row[length++] - '0');
  }
  if (length == 0) return std::nullopt;
  return count;
}

}  // namespace

Expected<PackagedWork> ReadPackagedWork(const std::vector<std::string>& lines) {
  PackagedWork work;
  // An empty line, the preliminary result, the work text file (at least
  // its first header line, two empty lines and a typed line), two empty
  // lines, the evaluation document, the marks line and the name line.
  if (lines.size() < 10 || lines[2].empty()) {
    return Unreadable("the package holds no work");
  }
  std::size_t end = lines.size() - 2;  // the marks line
  if (IsServedTextLine(lines[end - 1])) {
    work.served_text = ParseServedTextLine(lines[end - 1]);
    if (!work.served_text) return Unreadable("the served-text line is broken");
    --end;
  }
  // The evaluation document begins, after two empty lines, with the header
  // line the work text file begins with, or its first part where the
  // typing width broke it.
  std::size_t document = 0;
  for (std::size_t j = 5; j < end; ++j) {
    if (lines[j - 1].empty() && lines[j - 2].empty() && !lines[j].empty() &&
        lines[2].starts_with(lines[j])) {
      document = j;
      break;
    }
  }
  if (document == 0) return Unreadable("the package holds no evaluation");

  // The work text file: header lines up to the first empty line, a second
  // empty line, then the typed paragraphs.
  const auto text_begin = lines.begin() + 2;
  const auto text_end = lines.begin() + static_cast<long>(document) - 2;
  const auto blank = std::find_if(text_begin, text_end, Empty);
  if (blank == text_end || blank + 1 == text_end || !(blank + 1)->empty()) {
    return Unreadable("the package's work has no header");
  }
  bool clock_changed = false;
  for (auto line = text_begin; line != blank; ++line) {
    if (*line == kClockChangedLine) {
      clock_changed = true;
    } else {
      work.header_lines.push_back(*line);
    }
  }
  work.typed_text = JoinCrLf(std::vector<std::string>(blank + 2, text_end));

  // The times the work text file leaves out stand in the evaluated header.
  std::string download_line;
  std::string finish_line;
  std::size_t row = document;
  for (; row < end && !lines[row].empty(); ++row) {
    if (download_line.empty() && lines[row].starts_with(kDownloadTimePrefix)) {
      download_line = lines[row];
    } else if (finish_line.empty() && lines[row].starts_with(kWorkEndedLabel)) {
      finish_line = lines[row];
    }
  }
  if (download_line.empty() || finish_line.empty()) {
    return Unreadable("the package's evaluation has no times");
  }
  work.header_lines.push_back(download_line);
  work.header_lines.push_back(finish_line);
  if (clock_changed) work.header_lines.emplace_back(kClockChangedLine);

  for (; row < end; ++row) {
    if (const std::optional<int> count = MinuteCount(lines[row])) {
      work.minute_counts.push_back(*count);
    }
  }
  return work;
}

int KeystrokeCapacity(std::string_view typed_text) {
  int capacity = 0;
  for (const char c : typed_text) {
    if (c == '\n') {
      capacity += 2;
    } else if (c != '\r') {
      capacity += EvaluationKeystrokeWeight(static_cast<unsigned char>(c));
    }
  }
  return capacity;
}

Evaluation EvaluatePackagedWork(const PackagedWork& work,
                                std::string_view etalon_editor_text,
                                std::string_view etalon_stream,
                                const PackagedEvaluationSettings& settings) {
  // The header block as the evaluation put it before the typed text.
  const std::string editor_text = JoinCrLf(work.header_lines) +
                                  std::string(kCrLf) + std::string(kCrLf) +
                                  std::string(kCrLf) + work.typed_text;
  FreshWorkInput input;
  input.editor_text = editor_text;
  input.width = settings.width;
  input.header_lines = static_cast<int>(work.header_lines.size());
  input.etalon_editor_text = etalon_editor_text;
  input.etalon_stream = etalon_stream;
  input.etalon_uses_enter = false;
  input.scoring.work_duration_days =
      static_cast<double>(settings.writing_ms) / kMillisecondsPerDay;
  input.scoring.timed_writing = true;
  input.scoring.correction_device = settings.correction_device;
  input.scoring.competition = settings.competition;
  input.scoring.online_text = true;
  input.scoring.language = settings.language;
  return EvaluateFreshWork(input);
}

}  // namespace billora
