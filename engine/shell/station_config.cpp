#include "shell/station_config.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "shell/storage_paths.h"

#ifndef BILLORA_STATION_CONFIG_DIR
#define BILLORA_STATION_CONFIG_DIR "/etc/billora/"
#endif

namespace billora {
namespace {

std::vector<gid_t> GroupsOf(uid_t user) {
  const passwd* entry = ::getpwuid(user);
  if (entry == nullptr) return {};
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) < 0) {
      return {entry->pw_gid};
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
  return {};
}

}  // namespace

std::string DefaultStationConfigFolder() {
  return WithTrailingSeparator(BILLORA_STATION_CONFIG_DIR);
}

std::string StationConfigExposure(std::string_view path, uid_t user) {
  if (user == 0) return {};
  const std::filesystem::path file = NativePath(path);
  const std::vector<gid_t> groups = GroupsOf(user);
  // The folder counts as well: whoever writes it can put another file in
  // the file's place.
  std::string why = Exposure(file.parent_path(), user, groups);
  if (why.empty()) why = Exposure(file, user, groups);
  return why;
}

}  // namespace billora
