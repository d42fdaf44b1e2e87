#include "engine/shell/program_file_trust.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <system_error>

#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// What is wrong with one file or folder; empty when nothing. A link is
// judged by the folder that holds it, which comes next on the way up.
std::string EntryExposure(const fs::path& entry, uid_t user) {
  struct stat info {};
  if (::lstat(entry.c_str(), &info) != 0) {
    return PathText(entry.string()) + ": nem vizsg\xE1lhat\xF3";
  }
  if (S_ISLNK(info.st_mode)) return {};
  const std::string name = PathText(entry.string());
  if (info.st_uid != 0 && info.st_uid != user) {
    return name + ": m\xE1s felhaszn\xE1l\xF3 (" + std::to_string(info.st_uid) +
           ") tulajdona";
  }
  const bool folder = S_ISDIR(info.st_mode);
  const bool sticky = (info.st_mode & S_ISVTX) != 0;
  if ((info.st_mode & S_IWOTH) != 0 && !(folder && sticky)) {
    return name + ": b\xE1rki \xEDrhatja";
  }
  if ((info.st_mode & S_IWGRP) != 0 && !(folder && sticky)) {
    return name + ": a csoportja is \xEDrhatja";
  }
  if (::lgetxattr(entry.c_str(), "system.posix_acl_access", nullptr, 0) > 0) {
    return name +
           ": hozz\xE1"
           "f\xE9r\xE9si list\xE1ja van";
  }
  return {};
}

// The first fault on the way from `file` up to "/".
std::string ChainExposure(const fs::path& file, uid_t user) {
  fs::path entry = file;
  for (;;) {
    std::string why = EntryExposure(entry, user);
    if (!why.empty()) return why;
    if (!entry.has_relative_path()) return {};
    entry = entry.parent_path();
  }
}

}  // namespace

std::string ProgramFileExposure(std::string_view path, uid_t user) {
  std::error_code ec;
  const fs::path given = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return PathText(path) + ": nem vizsg\xE1lhat\xF3";
  // The path as given: a folder on the way that others may write lets them
  // swap a link or a folder; the resolved path: where the bytes really are.
  std::string why = ChainExposure(given, user);
  if (!why.empty()) return why;
  const fs::path real = fs::canonical(given, ec);
  if (ec) return PathText(path) + ": nem vizsg\xE1lhat\xF3";
  return ChainExposure(real, user);
}

}  // namespace billora
