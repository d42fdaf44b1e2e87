#pragma once
// A classroom lab: one shared data folder for every account of the station,
// set up by the administrator (`billora-station lab`) and checked by the
// program at every start. What the modes give:
//
//   data folder, ETALON   root:teachers 2775  teachers write the class list,
//                                             the register and the etalons
//   EXPORT                root:teachers 2770  the register: teachers only
//   KERELMEK              root:teachers 3773  students drop a request to be
//                                             put on the class list; they
//                                             cannot list or remove others'
//   DOLGOZAT              root:teachers 3775  teachers make class folders
//   DOLGOZAT/<class>      owner:teachers 3773 each student makes one folder;
//                                             the sticky bit keeps them from
//                                             renaming or removing others'
//   DOLGOZAT/<c>/<student> student:teachers 0750  written by the student
//                                             only, read by the teachers,
//                                             closed to everyone else; its
//                                             files 0644, so readable only
//                                             through the folder
//
// The setgid bit hands the teachers' group down to every folder made below,
// also to the folder a student makes, which its owner could not give it. A
// student's folder does not keep the bit: a chmod by an owner outside the
// group clears it, so its files carry the student's own group and are read
// by the teachers through their 0644. The program sets the modes of what it
// makes itself, so a student's umask does not matter. Students are every
// account that is not in the teachers' group: plain modes cannot tell a
// students' group from the rest, and an access control list would need a file
// system and tools a station may lack.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/shell/shell_messages.h"

namespace billora {

// Student requests to be put on the class list, for the teacher's roster
// editor to take over.
inline constexpr char kRosterRequestFolderName[] = "KERELMEK";
// The anonymous students' class: made by the set-up, as students make no
// class folders.
inline constexpr char kAnonymousClassFolderName[] = "Noname";

inline constexpr mode_t kLabClassFolderMode = 03773;
inline constexpr mode_t kLabStudentFolderMode = 0750;

// Who the shared folders belong to: root and the teachers' group on a
// station; a test without root names its own user.
struct LabOwners {
  uid_t owner = 0;
  gid_t teachers = 0;
};

// Makes the lab's folders under `data_root` (a path text) with their owners
// and modes, and brings an earlier data folder in line: class folders get
// the class mode, student folders the student mode with the teachers' group,
// and no file below the work folder stays open to others. Run as root.
Expected<void> SetUpLabLayout(std::string_view data_root,
                              const LabOwners& owners);

// What differs from the layout, one line per folder (CP1250); empty when the
// lab is as the set-up left it.
std::vector<std::string> LabLayoutProblems(std::string_view data_root,
                                           const LabOwners& owners);

// The message of a lab whose data folder is not as it should be.
ShellMessage LabLayoutError(std::string_view data_root,
                            const std::vector<std::string>& problems);

// The message of a lab whose teachers' group the system does not know.
ShellMessage LabGroupError(std::string_view group);

// Gives a student folder the process has just made (or finds) its mode; a
// class folder likewise when the process owns it. A folder of another user
// is left alone: the write test then tells whether it can be used.
void ApplyLabFolderMode(std::string_view folder, mode_t mode);

// Makes a class folder (with its parents) as a teacher's roster editor
// does in a lab: with the class mode, whatever the teacher's umask. True
// when the folder is there afterwards.
bool CreateLabClassFolder(std::string_view folder);

// Made private to its user: a per-user folder that holds copies of the
// student's works (mode 0700), when the process owns it.
void MakePrivateFolder(std::string_view folder);

// True when `folder` exists, belongs to another user than the running one
// (root, for an installed program) and cannot be written: an installed
// program, whose folder never holds data.
bool IsInstalledProgramFolder(std::string_view folder);

// The one-time notice of a station without a lab: where the user's data goes
// and why.
ShellMessage PrivateDataNotice(std::string_view data_root);

}  // namespace billora
