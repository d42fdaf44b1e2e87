#include "engine/shell/station_config.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/shell/storage_paths.h"

#ifndef BILLORA_STATION_CONFIG_DIR
#define BILLORA_STATION_CONFIG_DIR "/etc/billora/"
#endif

namespace billora {
namespace {

// The groups `user` acts with; nothing when they cannot be told. For the
// user running the program these are the process's own groups (which may
// include groups given at login); for another, the user database's.
std::optional<std::vector<gid_t>> GroupsOf(uid_t user) {
  if (user == ::getuid()) {
    const int count = ::getgroups(0, nullptr);
    if (count < 0) return std::nullopt;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgroups(count, groups.data()) < 0) return std::nullopt;
    groups.push_back(::getgid());
    groups.push_back(::getegid());
    return groups;
  }
  const passwd* entry = ::getpwuid(user);
  if (entry == nullptr) return std::nullopt;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) <
      0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) <
        0) {
      return std::nullopt;
    }
  }
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

// Why `user` can change what is at `path`; empty when nothing.
std::string Exposure(const std::filesystem::path& path, uid_t user,
                     const std::vector<gid_t>& groups) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  if (info.st_uid == user) return path.string() + " belongs to this user";
  if ((info.st_mode & S_IWOTH) != 0) {
    return path.string() + " can be written by everyone";
  }
  if ((info.st_mode & S_IWGRP) != 0 &&
      std::find(groups.begin(), groups.end(), info.st_gid) != groups.end()) {
    return path.string() + " can be written by a group of this user";
  }
  // An access control list may give the user a write right the mode bits do
  // not show; such a file or folder is not trusted.
  if (::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0) {
    return path.string() + " has an access control list";
  }
  return {};
}

// NSFS_MAGIC of linux/magic.h.
constexpr long kNamespaceFileSystem = 0x6e736673;

}  // namespace

UserNamespaceView ReadUserNamespaceView() {
  UserNamespaceView view;
  std::ifstream map("/proc/self/uid_map");
  if (map) {
    std::ostringstream text;
    text << map.rdbuf();
    view.uid_map = text.str();
  } else {
    view.uid_map_missing = errno == ENOENT;
  }
  const char* const namespace_file = "/proc/self/ns/user";
  struct stat info {};
  struct statfs file_system {};
  if (::stat(namespace_file, &info) != 0) {
    view.namespace_missing = errno == ENOENT;
  } else if (::statfs(namespace_file, &file_system) == 0 &&
             file_system.f_type == kNamespaceFileSystem) {
    view.namespace_inode = info.st_ino;
  }
  return view;
}

bool IsInitialUserNamespace(const UserNamespaceView& view) {
  if (view.uid_map_missing && view.namespace_missing) return true;
  std::istringstream lines(view.uid_map);
  std::string first, second, count, more;
  if (!(lines >> first >> second >> count) || lines >> more) return false;
  return first == "0" && second == "0" && count == "4294967295" &&
         view.namespace_inode == kInitialUserNamespaceInode;
}

std::string DefaultStationConfigFolder() {
  return WithTrailingSeparator(BILLORA_STATION_CONFIG_DIR);
}

std::string StationConfigExposure(
    std::string_view path, uid_t user,
    const std::optional<UserNamespaceView>& user_namespace) {
  if (user_namespace && !IsInitialUserNamespace(*user_namespace)) {
    return "the program runs in a user namespace of its own, where its "
           "folders may be anyone's mounts";
  }
  if (user == 0) return {};
  const std::filesystem::path file = NativePath(path);
  const std::optional<std::vector<gid_t>> groups = GroupsOf(user);
  if (!groups) return "the groups of this user cannot be told";
  // The folder counts as well: whoever writes it can put another file in
  // the file's place.
  std::string why = Exposure(file.parent_path(), user, *groups);
  if (why.empty()) why = Exposure(file, user, *groups);
  return why;
}

}  // namespace billora
