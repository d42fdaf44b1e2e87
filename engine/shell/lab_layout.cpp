/*
 * Builds, checks and reports the shared lab folders. SetUpLabLayout walks the folder table,
 * parents first, and makes, verifies, chowns and chmods each folder. It then brings the class and
 * student entries already under the work folder in line. LabLayoutProblems compares the same table
 * with the disk for the start check, and LabLayoutError turns its lines into a message. The
 * remaining helpers set modes only on folders the running user owns.
 */
#include "engine/shell/lab_layout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// One row of the layout: the path below the data root and the full mode, special bits included,
// that set-up gives and the check expects.
struct LabFolder {
  const char* relative;  // "" for the data folder itself
  mode_t mode;
};

// The folders every lab has, parents first.
constexpr LabFolder kLabFolders[] = {
    {"", 02775},
    {kEtalonFolderName, 02775},
    {kExportFolderName, 02770},
    {kRosterRequestFolderName, 03773},
    {kWorkFolderName, 03775},
    {"DOLGOZAT/Noname", kLabClassFolderMode},
};

std::string FolderPath(std::string_view data_root, const char* relative) {
  return WithTrailingSeparator(data_root) + relative;
}

// The error of a failed step, the path as the file system spells it.
Expected<void> Failure(const std::string& path, const char* step) {
  // errno must still hold the failed call's error here, since strerror reads it.
  return Expected<void>::Failure(NativePath(path).string() + ": " + step +
                                 ": " + std::strerror(errno));
}

}  // namespace

Expected<void> SetUpLabLayout(std::string_view data_root,
                              const LabOwners& owners) {
  for (const LabFolder& folder : kLabFolders) {
    const std::string path = FolderPath(data_root, folder.relative);
    const fs::path native = NativePath(path);
    // The folder is made with 0700, so it stays closed until chown and chmod below give it its
    // owner and mode; an existing folder is accepted as it is.
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) {
      // Only the data folder itself may lack parents, which create_directories then makes; every
      // other row's parent is an earlier row.
      if (*folder.relative == '\0' && errno == ENOENT) {
        std::error_code made;
        fs::create_directories(native, made);
        if (made) return Failure(path, "mkdir");
      } else {
        return Failure(path, "mkdir");
      }
    }
    struct stat info {};
    // lstat does not follow links, so a symlink in a folder's place fails as not a folder; errno
    // is set so that the message says so.
    if (::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      errno = ENOTDIR;
      return Failure(path, "lstat");
    }
    if (::lchown(native.c_str(), owners.owner, owners.teachers) != 0)
      return Failure(path, "chown");
    // chmod after chown: chown clears the setgid bit.
    if (::chmod(native.c_str(), folder.mode) != 0)
      return Failure(path, "chmod");
  }
  // What an earlier data folder already holds below the work folder: class
  // folders keep their owner, student folders their student.
  std::error_code error;
  const fs::path works = NativePath(FolderPath(data_root, kWorkFolderName));
  for (const fs::directory_entry& klass :
       fs::directory_iterator(works, error)) {
    if (!klass.is_directory(error) || klass.is_symlink(error)) continue;
    const fs::path class_path = klass.path();
    // A uid of -1 keeps each class folder's owner; only the group and mode change.
    if (::lchown(class_path.c_str(), static_cast<uid_t>(-1), owners.teachers) !=
            0 ||
        ::chmod(class_path.c_str(), kLabClassFolderMode) != 0) {
      return Failure(PathText(class_path.string()), "chmod");
    }
    for (auto it = fs::recursive_directory_iterator(class_path, error);
         !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      const fs::path entry = it->path();
      struct stat info {};
      if (::lstat(entry.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
      // Files keep only the owner's write bit and become readable by owner and group alone: 0666
      // gives 0640, and 0444 gives 0440.
      const mode_t mode = S_ISDIR(info.st_mode)
                              ? kLabStudentFolderMode
                              : (info.st_mode & S_IWUSR) | S_IRUSR | S_IRGRP;
      if (::lchown(entry.c_str(), static_cast<uid_t>(-1), owners.teachers) !=
              0 ||
          ::chmod(entry.c_str(), mode) != 0) {
        return Failure(PathText(entry.string()), "chmod");
      }
    }
  }
  // An error still left in `error` after the walk, such as an unlistable work folder, ends set-up
  // as a read failure.
  if (error) return Failure(PathText(works.string()), "read");
  return {};
}

std::vector<std::string> LabLayoutProblems(std::string_view data_root,
                                           const LabOwners& owners) {
  std::vector<std::string> problems;
  for (const LabFolder& folder : kLabFolders) {
    const std::string path = FolderPath(data_root, folder.relative);
    struct stat info {};
    // A missing folder or a non-folder is reported once and skipped; otherwise owner, group and
    // mode are checked separately, so one folder can add three lines.
    if (::lstat(NativePath(path).c_str(), &info) != 0) {
      problems.push_back(path + ": nem l\xE9tezik");
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      problems.push_back(path + ": nem mappa");
      continue;
    }
    if (info.st_uid != owners.owner)
      problems.push_back(path + ": tulajdonosa nem a rendszergazda");
    if (info.st_gid != owners.teachers)
      problems.push_back(path + ": csoportja nem a tan\xE1rok csoportja");
    // Special bits count: 0775 where 02775 is expected is reported as "0775" against "2775".
    const mode_t mode = info.st_mode & 07777;
    if (mode != folder.mode) {
      char text[80];
      std::snprintf(text, sizeof text, ": jogosults\xE1gai %04o, helyesen %04o",
                    static_cast<unsigned>(mode),
                    static_cast<unsigned>(folder.mode));
      problems.push_back(path + text);
    }
  }
  return problems;
}

ShellMessage LabLayoutError(std::string_view data_root,
                            const std::vector<std::string>& problems) {
  // Lines are joined with CR LF: the data root, then a blank line, then each problem on its own
  // line.
  std::string text =
      "\r\nA tantermi adatmappa be\xE1ll\xEDt\xE1sa hib\xE1s:\r\n\r\n" +
      std::string(data_root) + "\r\n";
  for (const std::string& problem : problems) text += "\r\n" + problem;
  text +=
      "\r\n\r\nA rendszergazda a \"billora-station lab\" paranccsal "
      "\xE1ll\xEDthatja helyre.";
  return {MessageKind::kError, text};
}

ShellMessage LabGroupError(std::string_view group) {
  return {MessageKind::kError,
          "\r\nA tantermi adatmappa tan\xE1rcsoportja nem l\xE9tezik: " +
              std::string(group)};
}

void ApplyLabFolderMode(std::string_view folder, mode_t mode) {
  const fs::path native = NativePath(folder);
  struct stat info {};
  // Links, missing paths, non-folders and other users' folders are skipped; chmod runs only when
  // the mode differs, and its result is not checked.
  if (::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  if (info.st_uid != ::geteuid()) return;
  if ((info.st_mode & 07777) != mode) ::chmod(native.c_str(), mode);
}

bool CreateLabClassFolder(std::string_view folder) {
  // This returns true even when the mode could not be applied.
  if (!CreateFolders(folder)) return false;
  ApplyLabFolderMode(folder, kLabClassFolderMode);
  return true;
}

void MakePrivateFolder(std::string_view folder) {
  ApplyLabFolderMode(folder, 0700);
}

bool IsInstalledProgramFolder(std::string_view folder) {
  struct stat info {};
  if (::stat(NativePath(folder).c_str(), &info) != 0) return false;
  // stat follows links here; a folder the running user owns never counts, whatever its mode.
  if (!S_ISDIR(info.st_mode) || info.st_uid == ::geteuid()) return false;
  // access tests with the real user and group, not the effective ones.
  return ::access(NativePath(folder).c_str(), W_OK) != 0;
}

ShellMessage PrivateDataNotice(std::string_view data_root) {
  return {MessageKind::kInformation,
          "Az adatok helye: " + std::string(data_root) +
              " (a g\xE9pen nincs tantermi adatmappa be\xE1ll\xEDtva, "
              "ez\xE9rt minden felhaszn\xE1l\xF3 a saj\xE1t adatmapp\xE1"
              "j\xE1t haszn\xE1lja)"};
}

}  // namespace billora
