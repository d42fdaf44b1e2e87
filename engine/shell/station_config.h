#pragma once
// Where a station keeps "BQSETUP.DAT": the classroom start and the teacher
// password's hash must be out of the students' reach, so the file lives in
// a system folder that only the administrator writes (billora-station run
// as the administrator), never in a data folder a student may own.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace billora {

// The system folder, ending with "/"; fixed when the program is built.
std::string DefaultStationConfigFolder();

// Why `user` could change the file at `path` (CP1250): it or its folder
// belongs to the user, or either can be written by everyone or by a group
// of the user's. Empty when the file is out of the user's reach, and always
// for the administrator. A missing file is judged by its folder.
std::string StationConfigExposure(std::string_view path, uid_t user);

}  // namespace billora
