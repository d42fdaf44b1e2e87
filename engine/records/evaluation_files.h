#pragma once
// The files an evaluation leaves behind: the saved work and its numbered
// backup copy (both marked as the program's own), the student's daily
// evaluation file with its shared copy, and the plain-text work file of a
// downloaded copy text.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/durable_file.h"
#include "engine/shell/styled_document.h"

namespace billora {

// Writes `document` as a marked work file (the marker is in the bytes before
// they reach the disk, and the file is replaced in one rename).
Expected<void> SaveMarkedDocument(const StyledDocument& document,
                                  const std::filesystem::path& path);

// Positions count characters with one for every paragraph break, as the
// editor counts them.
int DocumentLength(const StyledDocument& document);

struct DailyAppend {
  Expected<void> saved;        // the daily file itself
  int daily_start = 0;         // DailyStart: where this evaluation begins
  int daily_end = 0;           // DailyEnd: its last position
  Expected<void> shared_copy;  // an error: its message is the CP1250 warning
};

// Appends an evaluation document to the daily file (created when missing),
// formatting kept, saves it marked and copies it to the shared daily file.
DailyAppend AppendToDailyFile(const StyledDocument& evaluation,
                              const std::filesystem::path& daily_file,
                              const std::filesystem::path& shared_daily_file,
                              std::string_view student_folder);

// Whether the working copy of today's day file is ahead of the shared copy
// in the student folder: both are readable files of the program's, and the
// working copy holds the shared copy's text and more (the copy of an
// evaluation to the student folder failed, say while it was read-only).
bool WorkingDailyCopyIsAhead(const std::filesystem::path& daily_file,
                             const std::filesystem::path& shared_daily_file);

// The warning shown when a copy to the student folder fails (CP1250).
std::string SharedCopyWarning(std::string_view student_folder);

// The lines of a downloaded copy text's work file: the header-form lines,
// then the work's lines from `text_start` (0-based) on, without the lines
// that carry the download or finish time; all work lines without a header
// form.
std::vector<std::string> WorkTextFileLines(
    const std::vector<std::string>& header_form,
    const std::vector<std::string>& work_lines, size_t text_start);

// The same from the header form as the evaluation leaves it (with the
// download and finish time lines) and the finished work's CR LF text, which
// begins with that header: the header's lines without the time lines, then
// the work after them.
std::vector<std::string> CopyTextWorkFileLines(
    const std::vector<std::string>& header_form, std::string_view work_text);

}  // namespace billora
