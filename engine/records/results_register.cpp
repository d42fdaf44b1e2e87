/*
 * Builds, stores and reads the day's TAB-separated results register. A dialog entry is prefilled
 * from the work's path and its evaluation figures. RegisterLine caps the entry and flattens it
 * into one line. ExportRegisterEntry then takes the shared list lock on the register and either
 * rewrites the last line or appends a new one; the last line is rewritten only when the previous
 * export had the same capped name and its line is still last. After that it copies the register to
 * a time-stamped snapshot. ExportsBeforeWorkChoice flips RegisterRecording's work_choice flag, so
 * that the work command alternates between choosing a work and exporting its evaluation.
 */
#include "engine/records/results_register.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "engine/base/system_error_text.h"
#include "engine/measures/grade.h"
#include "engine/records/register_messages.h"
#include "engine/records/shared_list_lock.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// The register name's ending; RegisterSnapshotPath puts the time stamp just before it.
constexpr std::string_view kRegisterSuffix = "_E.TXT";
// Only an extension of exactly this length, dot included, is stripped: "Kiss.rtf" gives "Kiss",
// while in "Kiss Anna.docx" the fourth byte from the end is 'd', so the name stays whole.
constexpr std::size_t kExtensionLength = 4;  // ".rtf"

// Cuts by bytes; CP1250 has one byte per character, so the caps count characters.
std::string Cut(std::string text, std::size_t cap) {
  if (text.size() > cap) text.resize(cap);
  return text;
}

// TAB, CR and LF become spaces, so a field can neither add a column nor split the line.
std::string OneColumn(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// Only a whole non-negative decimal is accepted: "", "12a", "-3" and values beyond long long all
// give nullopt.
std::optional<long long> WholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

std::string NameOfWork(std::string_view work_path) {
  // Both separators are accepted, so a path with backslashes still yields only the file name.
  const std::size_t folder_end = work_path.find_last_of("\\/");
  std::string_view name = folder_end == std::string_view::npos
                              ? work_path
                              : work_path.substr(folder_end + 1);
  if (name.size() >= kExtensionLength &&
      name[name.size() - kExtensionLength] == '.') {
    name.remove_suffix(kExtensionLength);
  }
  return std::string(name);
}

// The register's lines from its bytes; a last line without its line end is
// still a line a person may want to see.
std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines = SplitParagraphs(NormalizeLineEnds(bytes));
  // An empty last element is dropped, so neither the numbered view nor the last-line check sees a
  // blank line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Every line, the last included, gets CRLF, so a later append starts on a fresh line.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += kCrLf;
  }
  return content;
}

// Rewrites the register without its last line and with `line` at the end,
// in one replacement, so that a crash leaves either the old line or the new.
// False when the last line is not `old_line`.
std::optional<Expected<void>> ReplaceLastLine(const std::filesystem::path& path,
                                              const std::string& old_line,
                                              const std::string& line) {
  const Expected<std::string> read = ReadWholeFile(path);
  // An unreadable register also gives nullopt, and the caller then appends instead.
  if (!read) return std::nullopt;
  std::vector<std::string> lines = LinesOf(*read);
  if (lines.empty() || lines.back() != old_line) return std::nullopt;
  lines.back() = line;
  // The inner Expected reports whether the rewrite itself succeeded.
  return ReplaceFileDurably(path, JoinLines(lines));
}

}  // namespace

RegisterEntry PrefillRegisterEntry(std::string_view work_path, int keystrokes,
                                   int errors,
                                   const std::optional<RegisterEntry>& previous,
                                   std::string_view previous_work) {
  RegisterEntry entry;
  entry.name = Cut(NameOfWork(work_path), kRegisterNameCap);
  entry.workplace = kRegisterUnknown;
  entry.birth_year = kRegisterUnknown;
  entry.gross = std::to_string(keystrokes);
  entry.errors = std::to_string(errors);
  entry.net = std::to_string(NetKeystrokes(keystrokes, errors));
  if (!previous) return entry;
  // An empty previous_work never matches, so two freshly typed works are not taken for the same
  // one.
  const bool same_work = !previous_work.empty() && previous_work == work_path;
  if (same_work) entry.name = previous->name;
  // Example: the previous export is "Kiss Anna" with workplace "X", and the path ends in "Kiss
  // Anna.rtf"; the names match, so "X" and the year of birth are taken over.
  if (same_work || previous->name == entry.name) {
    entry.workplace = previous->workplace;
    entry.birth_year = previous->birth_year;
  }
  return entry;
}

std::optional<std::string> RecomputeNet(std::string_view gross,
                                        std::string_view errors) {
  const auto gross_value = WholeNumber(gross);
  const auto error_value = WholeNumber(errors);
  if (!gross_value || !error_value) return std::nullopt;
  // Compared before multiplying, so that no typed figure can overflow.
  if (*error_value > *gross_value / 100) return "0";
  return std::to_string(*gross_value - 100 * *error_value);
}

RegisterEntry CapRegisterEntry(RegisterEntry entry) {
  entry.name = Cut(std::move(entry.name), kRegisterNameCap);
  entry.workplace = Cut(std::move(entry.workplace), kRegisterWorkplaceCap);
  entry.birth_year = Cut(std::move(entry.birth_year), kRegisterBirthYearCap);
  entry.gross = Cut(std::move(entry.gross), kRegisterFigureCap);
  entry.errors = Cut(std::move(entry.errors), kRegisterFigureCap);
  entry.net = Cut(std::move(entry.net), kRegisterFigureCap);
  return entry;
}

std::string RegisterLine(const RegisterEntry& entry) {
  // Capping comes before flattening, so the stored line never exceeds the caps even when the
  // dialog's texts are longer.
  const RegisterEntry capped = CapRegisterEntry(entry);
  return OneColumn(capped.name) + "\t" + OneColumn(capped.workplace) + "\t" +
         OneColumn(capped.birth_year) + "\t" + OneColumn(capped.gross) + "\t" +
         OneColumn(capped.errors) + "\t" + OneColumn(capped.net);
}

std::string RegisterExportTitle(const RegisterEntry& entry, bool replaced) {
  const RegisterEntry capped = CapRegisterEntry(entry);
  return std::string(replaced ? "Friss\xEDtve: " : "T\xE1rolva: ") +
         capped.name + " - " + capped.gross + " - " + capped.errors + " - " +
         capped.net;
}

std::filesystem::path RegisterPath(const std::filesystem::path& data_root,
                                   std::string_view short_date) {
  return data_root / "EXPORT" / ExportFileName(short_date);
}

std::filesystem::path RegisterSnapshotPath(
    const std::filesystem::path& register_path, int hour, int minute) {
  // Example: "A_E.TXT" at 9:05 becomes "A_9.5_E.TXT"; "list.txt" becomes "list_9.5.txt".
  std::string name = register_path.filename().string();
  const std::string stamp =
      "_" + std::to_string(hour) + "." + std::to_string(minute);
  // When there is no suffix and no dot, the stamp goes at the end of the name.
  std::size_t at = name.size();
  if (name.size() >= kRegisterSuffix.size() &&
      name.compare(name.size() - kRegisterSuffix.size(), kRegisterSuffix.size(),
                   kRegisterSuffix) == 0) {
    at = name.size() - kRegisterSuffix.size();
  } else if (const std::size_t dot = name.rfind('.');
             dot != std::string::npos) {
    at = dot;
  }
  name.insert(at, stamp);
  return register_path.parent_path() / name;
}

Expected<void> EnsureRegisterFile(const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) {
    // The error is not checked here; a folder that could not be made shows up as the open's
    // failure below.
    std::filesystem::create_directories(path.parent_path(), error);
  }
  // O_APPEND without O_TRUNC leaves existing lines alone; the descriptor only proves the register
  // can be written and is closed at once.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    return Error{ErrorKind::kCannotWrite,
                 "A f\xE1jl nem \xEDrhat\xF3: " + PathText(path.string()) +
                     " (" + SystemErrorText(errno) + ")"};
  }
  ::close(fd);
  return {};
}

Expected<void> ClearRegisterFile(const std::filesystem::path& path) {
  // The lock is held until return, so emptying cannot interleave with an export's read and
  // rewrite.
  const Expected<SharedListLock> lock = SharedListLock::Take(path);
  if (!lock) return lock.failure();
  return ReplaceFileDurably(path, "");
}

Expected<std::vector<std::string>> ReadRegisterLines(
    const std::filesystem::path& path) {
  const Expected<std::string> read = ReadWholeFile(path);
  if (!read) return read.failure();
  return LinesOf(*read);
}

std::vector<std::string> NumberedRegisterLines(
    const std::vector<std::string>& lines) {
  std::vector<std::string> numbered;
  numbered.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Numbering starts at 1: the first line becomes "1.\t" followed by the line.
    numbered.push_back(std::to_string(i + 1) + ".\t" + lines[i]);
  }
  return numbered;
}

Expected<RegisterExport> ExportRegisterEntry(
    const std::filesystem::path& path, const RegisterEntry& entry,
    const std::optional<RegisterEntry>& previous, int hour, int minute) {
  RegisterExport result;
  const std::string line = RegisterLine(entry);
  // Several stations may export into one register at once: each rewrite
  // reads the register again under its lock, so no line is lost.
  const Expected<SharedListLock> lock = SharedListLock::Take(path);
  if (!lock) return lock.failure();
  std::optional<Expected<void>> written;
  // Names are compared capped because the stored line holds capped fields.
  if (previous &&
      CapRegisterEntry(*previous).name == CapRegisterEntry(entry).name) {
    // RegisterLine is deterministic, so it rebuilds exactly the line that was stored for the
    // previous entry.
    written = ReplaceLastLine(path, RegisterLine(*previous), line);
    // replaced is set once the rewrite was attempted; if that write failed, the failure is
    // returned below anyway.
    result.replaced = written.has_value();
  }
  // A nullopt from ReplaceLastLine means the last line is somebody else's or unreadable, so the
  // new line is appended.
  if (!written) written = AppendLineDurably(path, line);
  if (!written->ok()) return written->failure();
  // A failed snapshot is kept in the result, not returned, because the line is already stored.
  result.snapshot =
      CopyFileDurably(path, RegisterSnapshotPath(path, hour, minute));
  return result;
}

bool ExportsBeforeWorkChoice(RegisterRecording& recording,
                             bool evaluation_shown) {
  // Not recording: no export, and the flag is left untouched.
  if (!recording.recording) return false;
  // With the flag set, or no evaluation shown, the command chooses a work, and the flag is cleared
  // so that the next command exports.
  if (recording.work_choice || !evaluation_shown) {
    recording.work_choice = false;
    return false;
  }
  return true;
}

std::vector<std::string> RegisterMemoLines(
    const std::vector<std::string>& work_lines, int work_text_start) {
  std::vector<std::string> header;
  // The end is clamped to the vector's size; index 0 is skipped because the lines are 1-based.
  const int end = std::min<int>(work_text_start, work_lines.size());
  for (int i = 1; i < end; ++i) {
    const std::string& line = work_lines[i];
    // A line made only of spaces and the other character in this set counts as blank.
    if (line.find_first_not_of(" \xB6") == std::string::npos) continue;
    header.push_back(line);
  }
  if (header.empty()) header.push_back(kRegisterNoHeader);
  return header;
}

}  // namespace billora
