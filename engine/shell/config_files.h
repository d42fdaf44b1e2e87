#pragma once
// The two plain-text settings files the program reads and never writes:
// "BQSETUP.DAT" in the data folder and "TANULO.DAT" in the student's folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/shell/station_setup.h"

namespace billora {

inline constexpr char kSetupFileName[] = "BQSETUP.DAT";
inline constexpr char kStudentSettingsFileName[] = "TANULO.DAT";

// Line 1 of "BQSETUP.DAT": this text immediately followed by a digit 1..5.
inline constexpr char kShortTaskRepeatsLabel[] =
    "A r\xF6vid (1-5 soros) feladatokat ennyiszer kell meg\xEDrni: >";
// Line 2: this text followed by "igen", "Igen" or "IGEN".
inline constexpr char kLongNamesLabel[] =
    "Hossz\xFA f\xE1jlnevek enged\xE9lyezve: >";
// Line 3 of "TANULO.DAT" asking for the built-in key sound.
inline constexpr char kDefaultSoundWord[] = "Alap\xE9rtelmezett";
// Line 4 of "TANULO.DAT" hiding spaces and paragraph marks.
inline constexpr char kHideMarksWord[] = "Rejt";

inline constexpr int kDefaultShortTaskRepeats = 3;
inline constexpr size_t kMaxKeySoundPathLength = 255;

struct SetupSettings {
  int short_task_repeats = kDefaultShortTaskRepeats;  // ShortTaskRepeats, 1..5
  bool long_names_enabled = false;                    // LongNamesEnabled
  friend bool operator==(const SetupSettings&, const SetupSettings&) = default;
};

struct StudentSettings {
  std::string key_sound_file;  // KeySoundFile; empty: the built-in sound
  bool plain_beep = true;      // PlainBeep: the system beep as key sound
  bool show_all_marks = true;  // ShowAllMarks
  friend bool operator==(const StudentSettings&,
                         const StudentSettings&) = default;
};

// The lines of a settings file. A file in UTF-8 is taken as such, anything
// else as CP1250; lines end at CR LF, LF or CR. When the file cannot be read
// to its end, `lines` holds the lines read completely before the failure.
struct ConfigFileText {
  std::vector<std::string> lines;  // CP1250
  Expected<void> readable;         // an error: CP1250, one line
};

ConfigFileText ReadConfigLines(std::string_view path_text);

// Settings from the lines of "BQSETUP.DAT"; only the first two count.
SetupSettings ParseSetupLines(const std::vector<std::string>& lines);

struct SetupFileResult {
  SetupSettings settings;
  StationSetup station;  // the station's own lines of the same file
  Expected<void> read;   // an error: the file exists but cannot be read
};

// A missing file gives the defaults without an error; an unreadable one the
// defaults and the error.
SetupFileResult ReadSetupFile(std::string_view path_text);

// What the first four lines of "TANULO.DAT" hold; later lines are ignored.
struct StudentFileContent {
  std::optional<std::string> last_work_path;    // line 1
  std::optional<std::string> last_etalon_path;  // line 2
  std::string sound_line;                       // line 3; empty when missing
  std::string marks_line;                       // line 4; empty when missing
};

StudentFileContent ParseStudentLines(const std::vector<std::string>& lines);

// Applies line 3 of "TANULO.DAT". `file_exists` tells whether the line names
// an existing file; a path that does not exist switches to the plain beep and
// leaves `key_sound_file` as it was.
void ApplySoundLine(std::string_view sound_line, bool file_exists,
                    StudentSettings& settings);

// Line 4 of "TANULO.DAT": everything but "Rejt" shows the marks.
bool ShowAllMarksFor(std::string_view marks_line);

}  // namespace billora
