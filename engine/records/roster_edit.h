#pragma once
// The teacher's editing of the class list: the check of every line after a
// save, and the class and student folders the list asks for. Texts are
// CP1250; folders are path texts with "/" (shell/storage_paths.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

enum class RosterLineKind {
  kSkipped,       // empty or a single space
  kClass,         // begins and ends with "-"
  kStudent,       // "Name, MN"
  kLeadingSpace,  // faulty: begins with a space
  kShort,         // faulty: at most 5 characters
  kNoMonogram,    // faulty: no ", " with at least 2 characters after it
};

struct RosterLine {
  RosterLineKind kind = RosterLineKind::kSkipped;
  std::string text;  // the line without one trailing space
};

// One line of the edited list, judged as the editing dialog does.
RosterLine CheckRosterLine(std::string_view line);

// The warning for a faulty line; nullopt for a good or skipped one.
std::optional<std::string> RosterLineMessage(const RosterLine& line);

// A student line whose monogram another student of the same class already
// has: two such students cannot be told apart by their file names.
std::string DuplicateMonogramMessage(std::string_view line);

// A student line whose folder name a classmate listed earlier already has:
// the student's folder gets a number instead (records/class_list.h).
std::string SharedFolderNameMessage(std::string_view line,
                                    std::string_view shared,
                                    std::string_view folder);

// Every warning of the check, in line order: the faulty lines, the student
// lines repeating a monogram of their class, and the students whose folder
// name had to be made unique.
std::vector<std::string> RosterWarnings(const std::vector<std::string>& lines,
                                        bool long_names);

// The edited text split as the list is saved: one line per line of the
// text, a final line end not making an empty last line.
std::vector<std::string> RosterTextLines(std::string_view text);

// A folder the list asks for.
struct RosterFolder {
  bool is_class = false;
  std::string name;    // the class, or the student's name
  std::string folder;  // the class folder, or the student folder (with "/")
};

// What "Mappák létrehozása" goes through, in order: every class folder,
// then every student under the class line above it. Faulty lines are in
// `warnings` in line order, as the student pass meets them; a good student
// line with no class line above it has no folder.
struct RosterFolderPlan {
  std::vector<RosterFolder> classes;
  // Student folders and the faulty lines' warnings, interleaved.
  struct Step {
    std::optional<RosterFolder> student;
    std::string warning;
  };
  std::vector<Step> students;
};

RosterFolderPlan PlanRosterFolders(const std::vector<std::string>& lines,
                                   std::string_view data_root, bool long_names);

// The question before a folder is made.
std::string ClassFolderQuestion(const RosterFolder& folder);
std::string StudentFolderQuestion(const RosterFolder& folder);
// A folder that could not be made.
std::string FolderNotCreatedWarning(std::string_view folder);

inline constexpr char kRosterFolderRightsNote[] =
    "A l\xE9tes\xEDtett tanul\xF3i mapp\xE1khoz a rendszergazd\xE1nak teljes "
    "jog\xFA\r\nhozz\xE1"
    "f\xE9r\xE9st (\xEDr\xE1s-olvas\xE1s) kell a  "
    "biztos\xEDtania!";
inline constexpr char kRosterHelpText[] =
    "Az oszt\xE1lynevet \"-\" (k\xF6t\xF5jelek) k\xF6z\xE9 kell tenni!\r\n\r\n"
    "A tanul\xF3 nev\xE9t vessz\xF5 + sz\xF3k\xF6z + 2-3 bet\xFBs monogram "
    "k\xF6vesse.";

// The save failed.
std::string RosterAccessError(std::string_view path);
// The list is there but could not be read: it is not edited, as saving it
// would drop the lines not read.
std::string RosterUnreadableError(std::string_view path,
                                  std::string_view reason);

}  // namespace billora
