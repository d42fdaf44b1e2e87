#include "engine/records/evaluation_files.h"

#include <optional>
#include <system_error>

#include "engine/records/work_marker.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/styled_document.h"
#include "engine/text/lines.h"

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

Expected<void> SaveMarkedDocument(const StyledDocument& document,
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
  return "\r\nEredm\xE9nytelen ment\xE9s az al\xE1"
         "bbi mapp\xE1"
         "ba:\r\n\r\n" +
         std::string(student_folder);
}

namespace {

// One copy of the day file as read before an append.
struct DailyCopy {
  std::filesystem::path path;
  bool present = false;
  std::string bytes;
  std::optional<StyledDocument> document;  // nothing: damaged
  std::string text;                        // plain text of the document
  bool marked = false;
};

// The first free "<file>.<what>-N" beside `path`.
std::filesystem::path AsideName(const std::filesystem::path& path,
                                std::string_view what) {
  for (int n = 1;; ++n) {
    std::filesystem::path aside = path;
    aside += "." + std::string(what) + "-" + std::to_string(n);
    std::error_code ignored;
    if (!std::filesystem::exists(aside, ignored)) return aside;
  }
}

// Reads a copy; an error only for a file that is there but cannot be read.
Expected<void> ReadCopy(DailyCopy& copy) {
  std::error_code ignored;
  if (copy.path.empty() ||
      (!std::filesystem::exists(copy.path, ignored) && !ignored)) {
    return {};
  }
  Expected<std::string> read = ReadWholeFile(copy.path);
  if (!read) return read.failure();
  copy.present = true;
  copy.bytes = std::move(*read);
  copy.marked = HasWorkMarkerBytes(copy.bytes);
  Expected<StyledDocument> rtf = ReadRtf(copy.bytes);
  if (rtf) {
    copy.text = PlainText(*rtf);
    copy.document = std::move(*rtf);
  }
  return {};
}

}  // namespace

DailyAppend AppendToDailyFile(const StyledDocument& evaluation,
                              const std::filesystem::path& daily_file,
                              const std::filesystem::path& shared_daily_file,
                              std::string_view student_folder) {
  DailyAppend result;
  DailyCopy shared{shared_daily_file};
  DailyCopy working{daily_file};
  for (DailyCopy* copy : {&shared, &working}) {
    // Writing a day file without the entries that could not be read would
    // overwrite them.
    result.saved = ReadCopy(*copy);
    if (!result.saved) return result;
  }
  // Both copies are written below: whatever one of them holds that the
  // day's text will not is kept aside first, never overwritten. A damaged
  // copy is kept as it is.
  auto keep_aside = [](const DailyCopy& copy, std::string_view what) {
    return ReplaceFileDurably(AsideName(copy.path, what), copy.bytes);
  };
  for (DailyCopy* copy : {&shared, &working}) {
    if (copy->present && !copy->document) {
      result.saved = keep_aside(*copy, "damaged");
      if (!result.saved) return result;
    }
  }
  // The copy to go on from: the one that holds the other's text and more
  // (a copy the last write to the student folder missed, or one cut short,
  // is behind); otherwise what the start-up shows, the shared copy first
  // when it carries the program's mark.
  const bool have_shared = shared.document.has_value();
  const bool have_working = working.document.has_value();
  const DailyCopy* source = nullptr;
  if (have_shared && have_working) {
    if (working.text.starts_with(shared.text)) {
      source = &working;
    } else if (shared.text.starts_with(working.text)) {
      source = &shared;
    } else {
      source = shared.marked || !working.marked ? &shared : &working;
    }
  } else if (have_shared) {
    source = &shared;
  } else if (have_working) {
    source = &working;
  }
  for (DailyCopy* copy : {&shared, &working}) {
    if (copy == source || !copy->document) continue;
    if (source != nullptr && source->text.starts_with(copy->text)) continue;
    result.saved = keep_aside(*copy, "kept");
    if (!result.saved) return result;
  }
  StyledDocument daily =
      source != nullptr ? *source->document : StyledDocument{};
  while (!daily.paragraphs.empty() &&
         IsEmptyParagraph(daily.paragraphs.back())) {
    daily.paragraphs.pop_back();
  }
  result.daily_start =
      DocumentLength(daily) + (daily.paragraphs.empty() ? 0 : 1);
  daily.paragraphs.insert(daily.paragraphs.end(), evaluation.paragraphs.begin(),
                          evaluation.paragraphs.end());
  result.daily_end = DocumentLength(daily) - 1;
  result.saved = SaveMarkedDocument(daily, daily_file);
  if (!result.saved.ok()) return result;
  if (!shared_daily_file.empty()) {
    const Expected<void> copied =
        CopyFileDurably(daily_file, shared_daily_file);
    if (!copied) {
      result.shared_copy =
          Error{copied.error_kind(), SharedCopyWarning(student_folder)};
    }
  }
  return result;
}

bool WorkingDailyCopyIsAhead(const std::filesystem::path& daily_file,
                             const std::filesystem::path& shared_daily_file) {
  DailyCopy working{daily_file};
  DailyCopy shared{shared_daily_file};
  if (daily_file.empty() || shared_daily_file.empty()) return false;
  if (!ReadCopy(working) || !ReadCopy(shared)) return false;
  if (!working.document || !shared.document || !working.marked ||
      !shared.marked) {
    return false;
  }
  return working.text.size() > shared.text.size() &&
         working.text.starts_with(shared.text);
}

std::vector<std::string> WorkTextFileLines(
    const std::vector<std::string>& header_form,
    const std::vector<std::string>& work_lines, size_t text_start) {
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

std::vector<std::string> CopyTextWorkFileLines(
    const std::vector<std::string>& header_form, std::string_view work_text) {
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
