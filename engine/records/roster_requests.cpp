/*
 * Handles students' requests to be added to the class list. Each request is a small text file,
 * named after the student's account, in a shared request folder. A station writes or withdraws its
 * own request. The teacher's side lists the folder, reads each regular file without following
 * links, parses it and checks that both its file name and its owner match the account it names;
 * the pending requests are then sorted by time. Taking a request over adds the student to the
 * class list and makes the folders, refusing one does not, and both end in Dismiss. Dismiss
 * deletes the file, or, when deletion is denied, records it in the handled list, whose entries
 * ReadRosterRequests passes over.
 */
#include "engine/records/roster_requests.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <tuple>

#include "engine/base/system_error_text.h"
#include "engine/records/class_list.h"
#include "engine/records/durable_file.h"
#include "engine/records/roster_edit.h"
#include "engine/records/work_names.h"
#include "engine/shell/lab_layout.h"
#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// The first line of every request; a file that does not start with it is rejected as not a
// request.
constexpr char kHeader[] = "BILLORA N\xC9VSOR-K\xC9RELEM";
constexpr char kClassLabel[] = "Oszt\xE1ly: ";
constexpr char kNameLabel[] = "N\xE9v: ";
constexpr char kMonogramLabel[] = "Monogram: ";
constexpr char kAccountLabel[] = "Felhaszn\xE1l\xF3: ";
constexpr char kTimeLabel[] = "Id\xF5pont: ";
constexpr char kExtension[] = ".txt";
// Account names are far shorter; a file name must stay under 255 bytes.
constexpr std::size_t kMaxAccountLength = 64;
// Owner read-write, group read-only, others no access.
constexpr mode_t kRequestMode = 0640;

Error Invalid(std::string reason) {
  return Error{ErrorKind::kInvalid, std::move(reason)};
}

std::string TimeText(const RosterRequestTime& time) {
  // snprintf cuts the text rather than overrunning the buffer when fields are out of range.
  char text[64];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d. %02d:%02d", time.year,
                time.month, time.day, time.hour, time.minute);
  return text;
}

std::optional<RosterRequestTime> ParseTime(std::string_view text) {
  // "2024.03.15. 10:42": digits where the pattern has 9, the rest as is.
  constexpr std::string_view kPattern = "9999.99.99. 99:99";
  // The length must match the pattern exactly, so a missing leading zero fails.
  if (text.size() != kPattern.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == '9' ? !digit : text[i] != kPattern[i]) {
      return std::nullopt;
    }
  }
  // At most four checked digits are read, so the value cannot overflow.
  const auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i)
      value = value * 10 + (text[i] - '0');
    return value;
  };
  const RosterRequestTime time{number(0, 4), number(5, 2), number(8, 2),
                               number(12, 2), number(15, 2)};
  // The day is checked only against 1..31, not against the month.
  if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 ||
      time.hour > 23 || time.minute > 59) {
    return std::nullopt;
  }
  return time;
}

// Why the fields would not make good class list lines; nullopt when they do.
std::optional<std::string> FieldProblem(const RosterRequest& request) {
  // Wrapped in dashes, the class must read as a class line; empty names and TABs are refused.
  if (request.student_class.empty() ||
      CheckRosterLine("-" + request.student_class + "-").kind !=
          RosterLineKind::kClass ||
      request.student_class.find('\t') != std::string::npos) {
    return std::string("hib\xE1s oszt\xE1lyn\xE9v");
  }
  // The monogram must already be in its accepted form, which AcceptedMonogram returns unchanged,
  // and must hold no comma.
  const std::optional<std::string> monogram =
      AcceptedMonogram(request.monogram);
  if (!monogram || *monogram != request.monogram ||
      request.monogram.find(',') != std::string::npos) {
    return std::string("hib\xE1s monogram");
  }
  // Name, ", " and monogram must read as a student line, just as the class list check reads the
  // list.
  const RosterLine line =
      CheckRosterLine(request.student_name + ", " + request.monogram);
  // A comma in the name would move the first ", " that CheckRosterLine finds, so it is refused, as
  // is a name starting with '-'.
  if (request.student_name.empty() ||
      request.student_name.find(',') != std::string::npos ||
      request.student_name.front() == '-' ||
      line.kind != RosterLineKind::kStudent) {
    return std::string("hib\xE1s n\xE9v");
  }
  if (!RosterRequestFileName(request.account)) {
    return std::string("hib\xE1s felhaszn\xE1l\xF3n\xE9v");
  }
  // Bytes below 32 are refused in the class, the name and the account; the monogram is not part of
  // this loop.
  for (const std::string* field :
       {&request.student_class, &request.student_name, &request.account}) {
    for (const char c : *field) {
      if (static_cast<unsigned char>(c) < 32) {
        return std::string(
            "vez\xE9rl\xF5karakter egy mez\xF5"
            "ben");
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> Field(const std::vector<std::string>& lines,
                                 std::size_t index, std::string_view label) {
  if (index >= lines.size()) return std::nullopt;
  const std::string& line = lines[index];
  // A line shorter than the label compares unequal, so it gives nullopt.
  if (line.compare(0, label.size(), label) != 0) return std::nullopt;
  return line.substr(label.size());
}

std::int64_t ModifiedNs(const struct stat& info) {
  // Nanoseconds since the epoch, so any rewrite with a new time gives a different handled line.
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
         info.st_mtim.tv_nsec;
}

// A line of the handled list: the file name, its inode and modification.
std::string HandledLine(const RosterRequestFile& file) {
  // The inode and the modification time are part of the line, so a request that is rewritten or
  // replaced no longer matches and shows again.
  return std::filesystem::path(file.path).filename().string() + "\t" +
         std::to_string(file.inode) + "\t" + std::to_string(file.modified_ns);
}

std::set<std::string> HandledLines(const std::string& handled_file) {
  std::set<std::string> handled;
  const Expected<std::string> bytes = ReadWholeFile(NativePath(handled_file));
  // A missing or unreadable list gives an empty set, so no request is passed over.
  if (!bytes) return handled;
  for (std::string& line : CompleteLines(*bytes)) handled.insert(line);
  return handled;
}

// The file as it is now, for the comparison with the one that was read.
std::optional<RosterRequestFile> FileNow(const std::string& path) {
  struct stat info {};
  // lstat describes a link itself, not its target, just as the O_NOFOLLOW read treats it.
  if (::lstat(NativePath(path).c_str(), &info) != 0) return std::nullopt;
  return RosterRequestFile{path, info.st_ino, ModifiedNs(info)};
}

Error Changed() {
  return Invalid(
      "A k\xE9relem k\xF6zben megv\xE1ltozott vagy visszavont\xE1k: "
      "n\xE9zze meg \xFAjra a k\xE9relmeket.");
}

// The request is dealt with: removed, or where the sticky folder does not
// let this account remove it, listed among the handled ones.
Expected<void> Dismiss(const RosterRequest& request,
                       const RosterRequestPlace& place,
                       const SharedListLockTiming& timing) {
  const std::optional<RosterRequestFile> now = FileNow(request.file.path);
  if (!now) return {};  // withdrawn meanwhile: nothing left to do
  // Another inode or modification time means the student changed the request after it was read, so
  // nothing is done.
  if (!(*now == request.file)) return Changed();
  if (::unlink(NativePath(request.file.path).c_str()) == 0) return {};
  const int error_number = errno;
  if (error_number == ENOENT) return {};
  // Only a denied deletion falls back to the handled list; every other failure is reported.
  if (error_number != EPERM && error_number != EACCES) {
    return Error{ErrorKind::kCannotWrite,
                 "A k\xE9relem nem t\xF6r\xF6lhet\xF5: " + request.file.path +
                     " (" + SystemErrorText(error_number) + ")"};
  }
  const std::filesystem::path handled = NativePath(place.handled_file);
  // The lock makes the read and rewrite of the handled list exclusive, so two stations cannot drop
  // each other's entries.
  const Expected<SharedListLock> lock = SharedListLock::Take(handled, timing);
  if (!lock) return lock.failure();
  // Entries of requests no longer there go, so the list stays short.
  std::vector<std::string> kept;
  for (const std::string& line : HandledLines(place.handled_file)) {
    // The file name is the text before the first TAB.
    const std::string name = line.substr(0, line.find('\t'));
    const std::optional<RosterRequestFile> file = FileNow(place.folder + name);
    // An entry is kept only while its file still exists with the same inode and modification time.
    if (file && HandledLine(*file) == line) kept.push_back(line);
  }
  kept.push_back(HandledLine(request.file));
  return ReplaceFileDurably(handled, JoinCrLf(kept) + "\r\n");
}

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return std::filesystem::is_directory(NativePath(folder), error);
}

}  // namespace

RosterRequestPlace RosterRequestPlaceOf(std::string_view data_root) {
  // Both the request folder and the handled list lie directly under the data root.
  const std::string root = WithTrailingSeparator(data_root);
  return {root + kRosterRequestFolderName + kFolderSeparator,
          root + kHandledRosterRequestsFileName};
}

// The length cap keeps the name at most 64 × 3 + 4 = 196 bytes, even when every byte is escaped.
Expected<std::string> RosterRequestFileName(std::string_view account) {
  if (account.empty() || account.size() > kMaxAccountLength) {
    return Invalid("A felhaszn\xE1l\xF3n\xE9v nem alkalmas a k\xE9relemhez.");
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (const char c : account) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') || c == '-' || c == '_') {
      name += c;
    } else {
      name += '%';
      name += kHex[byte >> 4];
      name += kHex[byte & 15];
    }
  }
  return name + kExtension;
}

std::string RosterRequestText(const RosterRequest& request) {
  // Six lines in the order ParseRosterRequest reads them: the header, then class, name, monogram,
  // account and time.
  return JoinCrLf({kHeader, kClassLabel + request.student_class,
                   kNameLabel + request.student_name,
                   kMonogramLabel + request.monogram,
                   kAccountLabel + request.account,
                   kTimeLabel + TimeText(request.time)}) +
         "\r\n";
}

Expected<RosterRequest> ParseRosterRequest(std::string_view bytes) {
  // The size is checked before the text is split into lines.
  if (bytes.size() > kMaxRosterRequestSize) {
    return Invalid("t\xFAl nagy f\xE1jl");
  }
  const std::vector<std::string> lines = CompleteLines(bytes);
  // The header is checked first, so foreign files are reported as not being requests rather than
  // as having the wrong line count.
  if (lines.empty() || lines[0] != kHeader) {
    return Invalid("nem n\xE9vsor-k\xE9relem");
  }
  if (lines.size() != 6) return Invalid("hi\xE1nyos vagy t\xFAl hossz\xFA");
  RosterRequest request;
  const std::optional<std::string> klass = Field(lines, 1, kClassLabel);
  const std::optional<std::string> name = Field(lines, 2, kNameLabel);
  const std::optional<std::string> monogram = Field(lines, 3, kMonogramLabel);
  const std::optional<std::string> account = Field(lines, 4, kAccountLabel);
  const std::optional<std::string> time_text = Field(lines, 5, kTimeLabel);
  if (!klass || !name || !monogram || !account || !time_text) {
    return Invalid("hi\xE1nyz\xF3 sor");
  }
  const std::optional<RosterRequestTime> time = ParseTime(*time_text);
  if (!time) return Invalid("hib\xE1s id\xF5pont");
  request.student_class = *klass;
  request.student_name = *name;
  request.monogram = *monogram;
  request.account = *account;
  request.time = *time;
  // Parsed requests are held to the same field rules as written ones.
  if (const std::optional<std::string> problem = FieldProblem(request)) {
    return Invalid(*problem);
  }
  return request;
}

Expected<void> WriteRosterRequest(std::string_view folder,
                                  const RosterRequest& request) {
  if (const std::optional<std::string> problem = FieldProblem(request)) {
    return Invalid("A k\xE9relem nem k\xFCldhet\xF5 el: " + *problem);
  }
  const Expected<std::string> name = RosterRequestFileName(request.account);
  if (!name) return name.failure();
  // The file name comes from the account, so a new request from the same account replaces the
  // earlier one.
  return ReplaceFileDurably(NativePath(WithTrailingSeparator(folder) + *name),
                            RosterRequestText(request), kRequestMode);
}

Expected<void> WithdrawRosterRequest(std::string_view folder,
                                     std::string_view account) {
  const Expected<std::string> name = RosterRequestFileName(account);
  if (!name) return name.failure();
  const std::filesystem::path path =
      NativePath(WithTrailingSeparator(folder) + *name);
  // A request that is already gone counts as withdrawn.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return Error{
        ErrorKind::kCannotWrite,
        "A k\xE9relem nem t\xF6r\xF6lhet\xF5: " + PathText(path.string()) +
            " (" + SystemErrorText(errno) + ")"};
  }
  return {};
}

AccountOfOwner SystemAccountOfOwner() {
  // The owner's name comes from the system account database; no entry gives nullopt, and
  // ReadRosterRequests then skips the file.
  return [](uid_t uid) -> std::optional<std::string> {
    const passwd* entry = ::getpwuid(uid);
    if (entry == nullptr || entry->pw_name == nullptr) return std::nullopt;
    return PathText(entry->pw_name);
  };
}

RosterRequests ReadRosterRequests(const RosterRequestPlace& place,
                                  const AccountOfOwner& account_of) {
  RosterRequests requests;
  const std::filesystem::path folder = NativePath(place.folder);
  DIR* listing = ::opendir(folder.c_str());
  // A missing or unreadable folder gives no requests and no skipped entries.
  if (listing == nullptr) return requests;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    // Names starting with '.' are left out, "." and ".." among them.
    if (entry->d_name[0] == '.') continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  // Sorting by name keeps the skipped list in a fixed order; the stable time sort below keeps
  // requests of the same minute in name order.
  std::sort(names.begin(), names.end());
  const std::set<std::string> handled = HandledLines(place.handled_file);

  // The folder descriptor makes openat resolve each name inside this very folder.
  const int folder_fd =
      ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return requests;
  for (const std::string& name : names) {
    auto skip = [&](std::string reason) {
      requests.skipped.push_back({PathText(name), std::move(reason)});
    };
    // Never through a link: a student could point one at a file only the
    // teacher may read.
    const int fd = ::openat(folder_fd, name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NONBLOCK keeps the open from waiting on a FIFO, which is then refused as not regular.
    if (fd < 0) {
      skip("nem olvashat\xF3 (" + SystemErrorText(errno) + ")");
      continue;
    }
    struct stat info {};
    std::string bytes;
    // fstat on the open descriptor describes the very file that is read, not whatever the name
    // points to later.
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular &&
        static_cast<std::size_t>(info.st_size) <= kMaxRosterRequestSize) {
      // One read of up to limit + 1 bytes; a failed read leaves the text empty, and parsing then
      // rejects it.
      bytes.resize(kMaxRosterRequestSize + 1);
      const ssize_t got = ::read(fd, bytes.data(), bytes.size());
      bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    if (!regular) {
      skip("nem szab\xE1lyos f\xE1jl");
      continue;
    }
    const RosterRequestFile file{place.folder + PathText(name), info.st_ino,
                                 ModifiedNs(info)};
    // Requests already on the handled list are passed over silently, not listed as skipped.
    if (handled.count(HandledLine(file)) != 0) continue;
    if (static_cast<std::size_t>(info.st_size) > kMaxRosterRequestSize) {
      skip("t\xFAl nagy f\xE1jl");
      continue;
    }
    Expected<RosterRequest> request = ParseRosterRequest(bytes);
    if (!request) {
      skip(request.error());
      continue;
    }
    const Expected<std::string> own_name =
        RosterRequestFileName(request->account);
    const std::optional<std::string> owner = account_of(info.st_uid);
    // Both the file name and the file's owner must match the named account, so no account can file
    // a request in another's name.
    if (!own_name || *own_name != name || !owner ||
        *owner != request->account) {
      skip("nem a benne megnevezett felhaszn\xE1l\xF3 f\xE1jlja");
      continue;
    }
    request->file = file;
    requests.pending.push_back(std::move(*request));
  }
  ::close(folder_fd);
  // Pending requests are ordered by their written time, down to the minute.
  std::stable_sort(requests.pending.begin(), requests.pending.end(),
                   [](const RosterRequest& a, const RosterRequest& b) {
                     const auto key = [](const RosterRequest& r) {
                       return std::tie(r.time.year, r.time.month, r.time.day,
                                       r.time.hour, r.time.minute);
                     };
                     return key(a) < key(b);
                   });
  return requests;
}

Expected<void> TakeOverRosterRequest(const RosterRequest& request,
                                     const RosterRequestPlace& place,
                                     const RosterTakeOver& station) {
  const std::optional<RosterRequestFile> now = FileNow(request.file.path);
  // The file is checked again before anything changes, so a request altered after reading is not
  // taken over.
  if (!now || !(*now == request.file)) return Changed();
  const std::string class_folder =
      ClassFolderFor(station.data_root, ClassFolderName(request.student_class));
  // A lab station makes the class folder through CreateLabClassFolder, any other station through
  // CreateFolders.
  if (!FolderExists(class_folder) &&
      !(station.lab ? CreateLabClassFolder(class_folder)
                    : CreateFolders(class_folder))) {
    return Error{ErrorKind::kCannotWrite,
                 FolderNotCreatedWarning(class_folder)};
  }
  // The student is added first because the student folder's name is taken from the list as it now
  // stands, with this student in it.
  const Expected<void> added = AddStudentToClassList(
      station.class_list_file, request.student_class, request.student_name,
      request.monogram, station.timing);
  if (!added) return added;
  // A lab station makes no student folder here.
  if (!station.lab) {
    const std::string student_folder = StudentFolderFor(
        station.data_root, ClassFolderName(request.student_class),
        StudentFolderNameInClass(
            ClassListLines(ReadClassListFile(station.class_list_file).lines),
            request.student_class, request.student_name, station.long_names));
    if (!FolderExists(student_folder) && !CreateFolders(student_folder)) {
      return Error{ErrorKind::kCannotWrite,
                   FolderNotCreatedWarning(student_folder)};
    }
  }
  // Dismissal comes last, so a failure at any earlier step leaves the request pending.
  return Dismiss(request, place, station.timing);
}

Expected<void> RefuseRosterRequest(const RosterRequest& request,
                                   const RosterRequestPlace& place,
                                   const SharedListLockTiming& timing) {
  // Refusing changes neither the list nor any folder; the request is only dismissed.
  return Dismiss(request, place, timing);
}

}  // namespace billora
