/*
 * Implements the crash-safe writes and the readers beside them. ReplaceFileDurably writes the
 * content to a new temporary file in the target's folder, sets its mode, syncs and closes it,
 * renames it over the target and syncs the folder; AppendLineDurably and CopyFileDurably read
 * whole files with ReadWholeFile and then go through the same replacement. Failures come back as
 * an Error whose text joins a message opening, the printable path and, for system calls, the
 * system's error text. SplitLines backs both line readers, which differ only in keeping an
 * unterminated last line.
 */
#include "engine/records/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/system_error_text.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// What failed, as the message's opening words.
constexpr char kCannotCreateIn[] =
    "Nem hozhat\xF3 l\xE9tre f\xE1jl ebben a mapp\xE1"
    "ban: ";
constexpr char kCannotWrite[] = "A f\xE1jl nem \xEDrhat\xF3: ";
constexpr char kCannotFlush[] = "A f\xE1jl nem menthet\xF5 a lemezre: ";
constexpr char kCannotReplace[] = "A f\xE1jl nem cser\xE9lhet\xF5 le: ";
constexpr char kNotFound[] = "A f\xE1jl nem tal\xE1lhat\xF3: ";
constexpr char kIsFolder[] = "Ez mappa, nem f\xE1jl: ";
constexpr char kCannotOpen[] = "A f\xE1jl nem nyithat\xF3 meg: ";
constexpr char kCannotRead[] = "A f\xE1jl nem olvashat\xF3: ";

// The path as it may appear inside a one-line message: in the program's
// code page, without control characters.
std::string Printable(const std::filesystem::path& path) {
  std::string out = PathText(path.string());
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return out;
}

// Every failure built here gets kind kCannotWrite; only the opening words tell which step failed.
Error Fail(const char* doing, const std::filesystem::path& path,
           int error_number) {
  return {ErrorKind::kCannotWrite,
          doing + Printable(path) + " (" + SystemErrorText(error_number) + ")"};
}

// Closes the descriptor on every way out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen; errno is left set.
  bool Close() {
    // fd_ is cleared first, so the destructor never closes the number again, even when this close
    // fails.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // A short write continues with the rest, and a call interrupted by a signal is retried.
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A new or renamed directory entry is only durable once its folder is.
void SyncFolder(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened or synced is not reported; the rename has already taken place.
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

Expected<void> AppendLineDurably(const std::filesystem::path& path,
                                 std::string_view line) {
  std::string content;
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) {
    Expected<std::string> existing = ReadWholeFile(path);
    if (!existing) return existing.failure();
    content = std::move(*existing);
    // E.g. "a\r\nb" becomes "a\r\nb\r\n" before the new line; an empty file gets no leading break.
    if (!content.empty() && content.back() != '\n' && content.back() != '\r') {
      content += "\r\n";
    }
  }
  content.append(line);
  content += "\r\n";
  return ReplaceFileDurably(path, content);
}

Expected<void> ReplaceFileDurably(const std::filesystem::path& path,
                                  std::string_view content) {
  // mkstemp leaves the file private; the result keeps the permissions of
  // the file it replaces, or those of any other file the program writes.
  struct stat target {};
  const mode_t mode =
      ::stat(path.c_str(), &target) == 0 ? (target.st_mode & 07777) : 0644;
  return ReplaceFileDurably(path, content, mode);
}

Expected<void> ReplaceFileDurably(const std::filesystem::path& path,
                                  std::string_view content, mode_t mode) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : ".";
  // The dot-named temporary sits in the target's folder so the rename stays on one file system;
  // mkstemp replaces the six X characters, e.g. "data/log.txt" starts as "data/.log.txt.XXXXXX".
  std::string temp_name =
      (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  Descriptor fd(::mkstemp(temp_name.data()));
  // This failure names the folder, not the target.
  if (fd.get() < 0) return Fail(kCannotCreateIn, folder, errno);
  const std::filesystem::path temp_path = temp_name;

  auto abandon = [&](const char* doing) {
    // errno is saved before remove can change it; on every failure path the target keeps its old
    // content.
    const int error_number = errno;
    std::error_code ignored;
    std::filesystem::remove(temp_path, ignored);
    return Fail(doing, path, error_number);
  };
  if (::fchmod(fd.get(), mode) != 0) return abandon(kCannotWrite);
  if (!WriteAll(fd.get(), content)) return abandon(kCannotWrite);
  // Syncing before the rename keeps a crash from leaving the target's name on data that never
  // reached the disk.
  if (::fsync(fd.get()) != 0) return abandon(kCannotFlush);
  // The close is checked because a write error may first be reported there.
  if (!fd.Close()) return abandon(kCannotFlush);
  if (::rename(temp_path.c_str(), path.c_str()) != 0) {
    return abandon(kCannotReplace);
  }
  SyncFolder(path);
  return {};
}

Expected<void> CopyFileDurably(const std::filesystem::path& from,
                               const std::filesystem::path& to) {
  const Expected<std::string> source = ReadWholeFile(from);
  if (!source) return source.failure();
  // The copy gets the mode of the `to` it replaces, or 0644, not the mode of `from`.
  return ReplaceFileDurably(to, *source);
}

Expected<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code status_error;
  const auto status = std::filesystem::status(path, status_error);
  // A status that cannot be read counts as not found.
  if (!std::filesystem::exists(status)) {
    return Error{ErrorKind::kNotFound, kNotFound + Printable(path)};
  }
  if (std::filesystem::is_directory(status)) {
    return Error{ErrorKind::kCannotRead, kIsFolder + Printable(path)};
  }
  // errno is cleared because the stream need not set it; EIO is reported when nothing did.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Error{ErrorKind::kCannotRead,
                 kCannotOpen + Printable(path) + " (" +
                     SystemErrorText(errno != 0 ? errno : EIO) + ")"};
  }
  std::string bytes{std::istreambuf_iterator<char>(in),
                    std::istreambuf_iterator<char>()};
  // Only bad() marks a failure; reading to the end sets eof and fail as usual.
  if (in.bad()) {
    return Error{ErrorKind::kCannotRead, kCannotRead + Printable(path)};
  }
  return bytes;
}

namespace {

// CR LF is one break, a lone CR or LF one each: "a\r\nb\rc" gives "a", "b" and, only when the last
// line is kept, "c"; "\n\r" gives two empty lines, and empty bytes give none.
std::vector<std::string> SplitLines(std::string_view bytes, bool keep_last) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (keep_last && start < bytes.size())
    lines.emplace_back(bytes.substr(start));
  return lines;
}

}  // namespace

std::vector<std::string> CompleteLines(std::string_view bytes) {
  return SplitLines(bytes, false);
}

std::vector<std::string> AllLines(std::string_view bytes) {
  return SplitLines(bytes, true);
}

}  // namespace billora
