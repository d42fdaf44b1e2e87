#include "records/evaluation_files.h"

#include <optional>
#include <system_error>

#include "records/work_marker.h"
#include "shell/rtf_reader.h"
#include "shell/rtf_writer.h"
#include "text/lines.h"

namespace billora {
namespace {

constexpr std::string_view kDownloadTimeLabel = "Let\xF6lt\xE9s id\xF5pontja: ";
constexpr std::string_view kFinishTimeLabel = "Dolgozat befejezve: ";

bool IsEmptyParagraph(const Paragraph& p) {
  for (const TextRun& run : p.runs) {
    if (!run.text.empty()) return false;
  }
  return true;
}

}  // namespace

WriteResult SaveMarkedDocument(const StyledDocument& document,
                               const std::filesystem::path& path) {
  std::string bytes = WriteRtf(document);
  MarkWorkBytes(bytes);
  return ReplaceFileDurably(path, bytes);
}

int DocumentLength(const StyledDocument& document) {
  int length = 0;
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i > 0) ++length;
    for (const TextRun& run : document.paragraphs[i].runs) {
      length += static_cast<int>(run.text.size());
    }
  }
  return length;
}

std::string SharedCopyWarning(std::string_view student_folder) {
  return "\r\nEredm\xE9nytelen ment\xE9s az al\xE1" "bbi mapp\xE1" "ba:\r\n\r\n" +
         std::string(student_folder);
}

namespace {

struct DailySource {
  std::filesystem::path path;  // empty: the day has no file yet
  std::optional<std::string> bytes;
  std::string error;  // a file that is there but cannot be read
};

// The day's evaluations as the start-up shows them: the shared copy when it
// carries the program's mark, else the working copy when it does, else
// whichever of them is there. Starting from the working copy alone would
// drop what another station of the same student wrote to the shared copy.
DailySource ReadDailySource(const std::filesystem::path& daily_file,
                            const std::filesystem::path& shared_daily_file) {
  std::vector<std::filesystem::path> candidates;
  if (!shared_daily_file.empty()) candidates.push_back(shared_daily_file);
  candidates.push_back(daily_file);
  DailySource unmarked;
  for (const std::filesystem::path& path : candidates) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored) && !ignored) continue;
    ReadResult read = ReadWholeFile(path);
    if (!read.bytes) return {path, std::nullopt, read.error};
    if (HasWorkMarkerBytes(*read.bytes)) return {path, std::move(read.bytes), {}};
    if (unmarked.path.empty()) unmarked = {path, std::move(read.bytes), {}};
  }
  return unmarked;
}

}  // namespace

DailyAppend AppendToDailyFile(const StyledDocument& evaluation,
                              const std::filesystem::path& daily_file,
                              const std::filesystem::path& shared_daily_file,
                              std::string_view student_folder) {
  DailyAppend result;
  StyledDocument daily;
  DailySource source = ReadDailySource(daily_file, shared_daily_file);
  if (!source.error.empty()) {
    // Writing a day file without the entries that could not be read would
    // overwrite them.
    result.saved.error = source.error;
    return result;
  }
  if (source.bytes) {
    RtfReadResult read = ReadRtf(*source.bytes);
    if (!read.ok) {
      // A damaged daily file is kept aside rather than overwritten.
      std::filesystem::path aside = source.path;
      aside += ".damaged";
      const WriteResult kept = ReplaceFileDurably(aside, *source.bytes);
      if (!kept.ok()) {
        result.saved = kept;
        return result;
      }
    } else {
      daily = std::move(read.document);
    }
  }
  while (!daily.paragraphs.empty() && IsEmptyParagraph(daily.paragraphs.back())) {
    daily.paragraphs.pop_back();
  }
  result.daily_start = DocumentLength(daily) + (daily.paragraphs.empty() ? 0 : 1);
  daily.paragraphs.insert(daily.paragraphs.end(), evaluation.paragraphs.begin(),
                          evaluation.paragraphs.end());
  result.daily_end = DocumentLength(daily) - 1;
  result.saved = SaveMarkedDocument(daily, daily_file);
  if (!result.saved.ok()) return result;
  if (!shared_daily_file.empty()) {
    WriteResult copied = CopyFileDurably(daily_file, shared_daily_file);
    if (!copied.ok()) {
      result.shared_copy_ok = false;
      result.warning = SharedCopyWarning(student_folder);
    }
  }
  return result;
}

std::vector<std::string> WorkTextFileLines(const std::vector<std::string>& header_form,
                                           const std::vector<std::string>& work_lines,
                                           size_t text_start) {
  if (header_form.empty()) return work_lines;
  std::vector<std::string> lines = header_form;
  for (size_t i = text_start; i < work_lines.size(); ++i) {
    const std::string& line = work_lines[i];
    if (line.find(kDownloadTimeLabel) != std::string::npos ||
        line.find(kFinishTimeLabel) != std::string::npos) {
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> CopyTextWorkFileLines(const std::vector<std::string>& header_form,
                                               std::string_view work_text) {
  std::vector<std::string> header;
  for (const std::string& line : header_form) {
    if (line.find(kDownloadTimeLabel) == std::string::npos &&
        line.find(kFinishTimeLabel) == std::string::npos) {
      header.push_back(line);
    }
  }
  return WorkTextFileLines(header, SplitParagraphs(work_text), header.size());
}

}  // namespace billora
