/*
 * Replaces a file whole through a private temporary file beside it. The temporary is written,
 * given the wanted owner, group and mode, synced, and then renamed over the target. Wanted takes
 * those values from the existing file, or for a new one uses 0600 or 0644 with the effective user,
 * or the folder's owner when root writes it. On any failure the temporary is unlinked and the
 * target stays as it was.
 */
#include "tools/billora_pack/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace billora {
namespace {

namespace fs = std::filesystem;

// mode keeps only the permission and set-ID bits (07777) of st_mode.
struct Ownership {
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// What the written file is to have: the old file's, or the rule for a new
// one.
Ownership Wanted(const fs::path& file, FileSecrecy secrecy) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    return {static_cast<mode_t>(info.st_mode & 07777), info.st_uid,
            info.st_gid};
  }
  Ownership wanted{
      secrecy == FileSecrecy::kSecret ? mode_t{0600} : mode_t{0644},
      ::geteuid(), ::getegid()};
  const fs::path folder =
      file.has_parent_path() ? file.parent_path() : fs::path(".");
  // Only root can give a file to another user, so only then does a new file take its folder's
  // owner and group.
  if (::geteuid() == 0 && ::stat(folder.c_str(), &info) == 0) {
    wanted.owner = info.st_uid;
    wanted.group = info.st_gid;
  }
  return wanted;
}

Error WriteError(const fs::path& file, const std::string& what) {
  return Error{ErrorKind::kCannotWrite, file.string() + ": " + what};
}

// Repeats write until every byte is out, retrying after EINTR; a write of zero bytes counts as a
// failure, so the loop cannot spin.
bool WriteAll(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Expected<void> ReplaceFile(const fs::path& file, std::string_view text,
                           FileSecrecy secrecy) {
  const Ownership wanted = Wanted(file, secrecy);
  // The temporary has a fixed name; a leftover from an earlier run is unlinked so that O_EXCL can
  // create it again.
  const fs::path temporary = file.string() + ".new";
  ::unlink(temporary.c_str());
  // Private from its first byte: a secret is never readable by others, not
  // even while it is written.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return WriteError(temporary, std::strerror(errno));
  std::string failure;
  fs::path named = temporary;  // the file the failure is told of
  struct stat made {};
  if (!WriteAll(fd, text)) {
    failure = "cannot be written";
  } else if (::fstat(fd, &made) != 0) {
    failure = std::strerror(errno);
  } else if ((made.st_uid != wanted.owner || made.st_gid != wanted.group) &&
             ::fchown(fd, wanted.owner, wanted.group) != 0) {
    named = file;
    failure = "cannot keep its owner " + std::to_string(wanted.owner) + ":" +
              std::to_string(wanted.group) +
              " (run billora-pack as root or as that user)";
  } else if (::fchmod(fd, wanted.mode) != 0 || ::fsync(fd) != 0) {
    failure = std::strerror(errno);
  }
  ::close(fd);
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return WriteError(named, failure);
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  if (error) {
    ::unlink(temporary.c_str());
    return WriteError(file, error.message());
  }
  return {};
}

}  // namespace billora
