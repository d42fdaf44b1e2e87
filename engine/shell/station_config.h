#pragma once
// Where a station keeps "BQSETUP.DAT": the classroom start and the teacher
// password's hash must be out of the students' reach, so the file lives in
// a system folder that only the administrator writes (billora-station run
// as the administrator), never in a data folder a student may own.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace billora {

// The system folder, ending with "/"; fixed when the program is built.
std::string DefaultStationConfigFolder();

// What the kernel says about the process's user namespace. Inside a user
// namespace of their own (unshare -Urm) a student is uid 0 and may
// bind-mount a folder of their own over the station's system folder, so
// uid 0 is the administrator only in the initial namespace.
struct UserNamespaceView {
  std::string uid_map;           // the text of /proc/self/uid_map
  bool uid_map_missing = false;  // no such file: a kernel without namespaces
  // The inode of /proc/self/ns/user when it is a namespace file; 0 when it
  // is not (or is missing).
  unsigned long long namespace_inode = 0;
  bool namespace_missing = false;
};

// The inode the kernel gives the initial user namespace (PROC_USER_INIT_INO).
inline constexpr unsigned long long kInitialUserNamespaceInode = 0xEFFFFFFDu;

UserNamespaceView ReadUserNamespaceView();

// True only when both readings say the initial namespace: the uid map is the
// single line "0 0 4294967295" (in any spacing) and the namespace file is
// the initial one's, or neither exists (no user namespaces at all). The map
// alone is not enough: a process may be started with a file of the user's
// own mounted over its /proc/PID/uid_map, which cannot be done with a
// namespace file of the initial namespace.
bool IsInitialUserNamespace(const UserNamespaceView& view);

// Why `user` could change the file at `path` (CP1250): it or its folder
// belongs to the user, or either can be written by everyone or by a group
// of the user's, or the program runs in a user namespace of its own, where
// the folders may be anyone's mounts. Empty when the file is out of the
// user's reach, and always for the administrator in the initial namespace.
// A missing file is judged by its folder. `user_namespace` nothing: the
// namespace is not looked at.
std::string StationConfigExposure(
    std::string_view path, uid_t user,
    const std::optional<UserNamespaceView>& user_namespace);

}  // namespace billora
