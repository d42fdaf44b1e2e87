#pragma once
// The day's results register: one TAB-separated line per exported result
// (name, workplace, year of birth, gross keystrokes, errors, net
// keystrokes), read by spreadsheets, with a snapshot copy after every
// export. Texts are CP1250.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/durable_file.h"

namespace billora {

inline constexpr std::size_t kRegisterNameCap = 50;
inline constexpr std::size_t kRegisterWorkplaceCap = 50;
inline constexpr std::size_t kRegisterBirthYearCap = 20;
inline constexpr std::size_t kRegisterFigureCap = 10;
inline constexpr std::string_view kRegisterUnknown = "-";

// The six fields as the dialog holds them: texts, since the teacher may
// type anything into them.
struct RegisterEntry {
  std::string name;
  std::string workplace;
  std::string birth_year;
  std::string gross;
  std::string errors;
  std::string net;
  friend bool operator==(const RegisterEntry&, const RegisterEntry&) = default;
};

// What the dialog starts with: the work's file name without its
// three-letter extension (cut to 50), "-" for workplace and year of birth,
// the evaluation's figures and their net keystrokes. When the previous
// export had the same name, its workplace and year of birth are taken over.
// When it was of the same stored work (`previous_work`, empty for a freshly
// typed one), its name is taken over too: the teacher names a person, and a
// "Kiss Anna.docx" renamed "Kiss Anna" is still the same person's line.
RegisterEntry PrefillRegisterEntry(std::string_view work_path, int keystrokes,
                                   int errors,
                                   const std::optional<RegisterEntry>& previous,
                                   std::string_view previous_work = {});

// The net field after the gross or error field was edited: gross − 100 ×
// errors, never below 0 as on the evaluation; nothing when either field is
// not a whole number (the field then stays as it is).
std::optional<std::string> RecomputeNet(std::string_view gross,
                                        std::string_view errors);

// Every field cut to its cap (50, 50, 20, 10, 10, 10 characters).
RegisterEntry CapRegisterEntry(RegisterEntry entry);

// The capped fields joined by TABs, without a line end. A TAB or line break
// inside a field becomes a space, so the line keeps its six columns.
std::string RegisterLine(const RegisterEntry& entry);

// "Tárolva: " (or "Frissítve: " for a replaced line) + name + " - " +
// gross + " - " + errors + " - " + net.
std::string RegisterExportTitle(const RegisterEntry& entry, bool replaced);

// <data folder>/EXPORT/<short date without its last character>_E.TXT.
// Folder separators and colons of the date text become "-".
std::filesystem::path RegisterPath(const std::filesystem::path& data_root,
                                   std::string_view short_date);

// The register's name with "_" + hour + "." + minute (no leading zeros)
// put before "_E.TXT", in the same folder.
std::filesystem::path RegisterSnapshotPath(
    const std::filesystem::path& register_path, int hour, int minute);

// Creates the register (and its folder) empty when missing and checks that
// it can be written.
Expected<void> EnsureRegisterFile(const std::filesystem::path& path);

// Empties the register.
Expected<void> ClearRegisterFile(const std::filesystem::path& path);

// The register's lines, a last line without its line end included.
Expected<std::vector<std::string>> ReadRegisterLines(
    const std::filesystem::path& path);

// The lines as the register view lists them: number, ".", TAB, line.
std::vector<std::string> NumberedRegisterLines(
    const std::vector<std::string>& lines);

// A stored line; its snapshot copy may still have failed.
struct RegisterExport {
  bool replaced = false;
  Expected<void> snapshot;
};

// Stores one exported result and takes the snapshot copy at hour:minute.
// When `previous` (the result exported just before) has the same name, its
// line is replaced instead of adding another; it is only removed when it is
// still the register's last line, so a line somebody else added is never
// lost. An error: the line was not stored.
Expected<RegisterExport> ExportRegisterEntry(
    const std::filesystem::path& path, const RegisterEntry& entry,
    const std::optional<RegisterEntry>& previous, int hour, int minute);

// The recording of a teacher's examination, program-wide while it runs.
struct RegisterRecording {
  bool recording = false;
  int exported_count = 0;
  // The result exported last: a new export of the same name replaces it.
  std::optional<RegisterEntry> previous;
  // The stored work it was exported from; empty for a freshly typed work.
  std::string previous_work;
  // Set: the next work command chooses a work. Cleared once a work is
  // chosen, so that the command after its evaluation exports it first.
  bool work_choice = true;
};

// Whether the work command exports the evaluation on display instead of
// choosing a work; `evaluation_shown` is status panel 2 showing "Javítás".
// Updates the work-choice flag for the command that follows.
bool ExportsBeforeWorkChoice(RegisterRecording& recording,
                             bool evaluation_shown);

// What the dialog lists of the evaluated work: its lines before the typed
// text (`work_lines` is 1-based, element 0 unused), blank lines left out;
// "Nincs dolgozat fejléc" alone when there are none.
std::vector<std::string> RegisterMemoLines(
    const std::vector<std::string>& work_lines, int work_text_start);

}  // namespace billora
