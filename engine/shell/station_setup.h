#pragma once
// The station's own settings in "BQSETUP.DAT", after the two lines every
// installation has: whether the station starts as a classroom machine
// (identification and teacher tools instead of the online start), and the
// teacher password. The password is kept only as a salted argon2id hash.
// The program reads these lines; `billora-station` writes them. The hash
// is made and checked by password_hash.h; an empty one matches nothing, so
// without a password set the teacher tools stay off.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

inline constexpr char kClassroomStartLabel[] = "Tantermi ind\xEDt\xE1s: >";
inline constexpr char kTeacherPasswordLabel[] =
    "Tan\xE1ri jelsz\xF3 (argon2id): >";
// A classroom lab's shared data folder and the group of its teachers
// (lab_layout.h); both are set together by `billora-station lab`.
inline constexpr char kLabDataRootLabel[] = "Tantermi adatmappa: >";
inline constexpr char kLabTeachersGroupLabel[] = "Tan\xE1rok csoportja: >";

struct StationSetup {
  bool classroom_start = false;
  std::string teacher_password_hash;  // empty: no teacher password is set
  std::string lab_data_root;          // empty: no lab layout
  std::string lab_teachers_group;
  friend bool operator==(const StationSetup&, const StationSetup&) = default;
};

// Lines 3 on of the setup file: the classroom line ends in "igen", "Igen"
// or "IGEN"; the password line carries the hash after its label.
StationSetup ParseStationSetup(const std::vector<std::string>& lines);

// The setup file's lines with the station's two lines set: lines 1 and 2
// are kept (filled with the defaults when missing), an existing classroom or
// password line is replaced in place, a missing one appended. The lab lines
// are written the same way once a lab data folder is set.
std::vector<std::string> WithStationSetup(std::vector<std::string> lines,
                                          const StationSetup& setup);

}  // namespace billora
