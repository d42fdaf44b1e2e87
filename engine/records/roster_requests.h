#pragma once
// Requests to be put on the class list. In a lab only the teachers write
// the class list, so a student who is not on it leaves a request in the
// lab's request folder (shell/lab_layout.h) for the teacher's roster editor
// to take over or refuse.
//
// One small CP1250 file per account, named after the account, so that a
// second request of the same student replaces the first. It is made 0640:
// the folder's setgid bit gives it the teachers' group, so the teachers read
// it and other students do not. The folder's sticky bit keeps students from
// removing or replacing each other's requests, and also keeps a teacher
// who is not root from removing them: a request a teacher has dealt with but
// cannot remove is listed in a teachers' file beside the class list and no
// longer shown. Texts are CP1250; folders are path texts ending with "/".

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/shared_list_lock.h"

namespace billora {

// The teachers' list of requests dealt with, in the data folder.
inline constexpr char kHandledRosterRequestsFileName[] = "KERELMEK.DAT";
// Larger files are not requests.
inline constexpr std::size_t kMaxRosterRequestSize = 4096;

struct RosterRequestTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  friend bool operator==(const RosterRequestTime&,
                         const RosterRequestTime&) = default;
};

// Which file a listed request was read from: a newer request of the same
// account is a new file, which a decision on the older one must not touch.
struct RosterRequestFile {
  std::string path;  // path text
  ino_t inode = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const RosterRequestFile&,
                         const RosterRequestFile&) = default;
};

struct RosterRequest {
  std::string student_class;
  std::string student_name;
  std::string monogram;
  std::string account;  // the Linux user name of the student
  RosterRequestTime time;
  RosterRequestFile file;  // set when read from the folder
};

// Where the requests of a lab's data folder lie.
struct RosterRequestPlace {
  std::string folder;        // "KERELMEK/" of the data folder
  std::string handled_file;  // kHandledRosterRequestsFileName beside it
};
RosterRequestPlace RosterRequestPlaceOf(std::string_view data_root);

// The request file's name for `account`: letters, digits, "-" and "_" as
// they are, every other byte as "%" and two hex digits, then ".txt"; so no
// account name can reach outside the folder or take another's name. kInvalid
// for an empty or overlong account name.
Expected<std::string> RosterRequestFileName(std::string_view account);

// The file's content, CR LF line ends.
std::string RosterRequestText(const RosterRequest& request);

// A file's content back; kInvalid with the reason when it is not a request
// (every field must also make a good class list line).
Expected<RosterRequest> ParseRosterRequest(std::string_view bytes);

// Writes the request of `request.account` into `folder` (made 0640 through
// a temporary file and a rename), replacing an earlier one of the account.
Expected<void> WriteRosterRequest(std::string_view folder,
                                  const RosterRequest& request);

// Removes the account's own request, if there is one: its student is on the
// list now.
Expected<void> WithdrawRosterRequest(std::string_view folder,
                                     std::string_view account);

// The account name of a file owner; nullopt when the system knows none.
using AccountOfOwner = std::function<std::optional<std::string>(uid_t)>;
AccountOfOwner SystemAccountOfOwner();

struct SkippedRosterRequest {
  std::string file;    // the file name
  std::string reason;  // one line
};

struct RosterRequests {
  std::vector<RosterRequest> pending;  // by time, then account
  std::vector<SkippedRosterRequest> skipped;
};

// The requests not yet dealt with. A file that is not a request, or whose
// owner is not the account it names (a student cannot ask in another's
// name), is skipped with the reason; temporary files of a write in progress
// (names beginning with ".") are passed over.
RosterRequests ReadRosterRequests(const RosterRequestPlace& place,
                                  const AccountOfOwner& account_of);

// What taking a request over needs to know of the station.
struct RosterTakeOver {
  std::string class_list_file;
  std::string data_root;
  bool long_names = false;
  // In a lab each student's folder must be the student's own: the student
  // makes it at the next start, and the take-over makes only the class's.
  bool lab = false;
  SharedListLockTiming timing;
};

// Adds the student to the class list (AddStudentToClassList: read again
// under its lock, refused past the list's limits), makes the class folder
// (and outside a lab the student folder) and removes the request. An error
// (one line) when the request changed since it was read or a step failed;
// the request then stays.
Expected<void> TakeOverRosterRequest(const RosterRequest& request,
                                     const RosterRequestPlace& place,
                                     const RosterTakeOver& station);

// Drops the request without adding anyone.
Expected<void> RefuseRosterRequest(const RosterRequest& request,
                                   const RosterRequestPlace& place,
                                   const SharedListLockTiming& timing = {});

}  // namespace billora
