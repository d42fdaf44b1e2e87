/*
 * Takes a lock on a shared list by creating "<list>.lock" exclusively and writing "<host> <pid>"
 * into it, then polls until the file can be made, the wait runs out or the present lock is judged
 * stale. A waiter keeps a snapshot of the lock (inode, modification time, content) and restarts
 * its staleness clock whenever that snapshot changes. A stale lock is renamed aside before it is
 * removed, so that waiters racing on it do not delete a fresh lock. The returned SharedListLock
 * owns the file and unlinks it when destroyed; a moved-from one owns nothing.
 */
#include "engine/records/shared_list_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

#include "engine/records/durable_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string HostName() {
  char name[256] = {};
  // One byte is held back so the zero-filled buffer stays terminated even when a long name is cut.
  if (::gethostname(name, sizeof name - 1) != 0) return "?";
  return name;
}

// What a waiter sees of a lock; two looks alike mean it has not moved.
struct LockLook {
  ino_t inode = 0;
  struct timespec modified {};
  std::string content;
  bool operator==(const LockLook& other) const {
    return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec &&
           content == other.content;
  }
};

std::optional<LockLook> Look(const fs::path& lock) {
  struct stat info {};
  if (::stat(lock.c_str(), &info) != 0) return std::nullopt;
  LockLook look;
  look.inode = info.st_ino;
  look.modified = info.st_mtim;
  const Expected<std::string> content = ReadWholeFile(lock);
  // An unreadable lock keeps empty content and still compares by inode and time.
  if (content) look.content = *content;
  return look;
}

// The lock names this host and a process that is gone.
bool HolderIsGone(const std::string& content) {
  std::istringstream fields(content);
  std::string host;
  long pid = 0;
  // Content that does not parse, or has no positive pid, is never taken for abandoned here; only
  // the unchanged-time rule can clear such a lock.
  if (!(fields >> host >> pid) || pid <= 0) return false;
  if (host != HostName()) return false;
  // Signal 0 only probes: ESRCH means no such process, while EPERM means one runs under another
  // user, so it counts as alive.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Moves the stale lock `seen` out of the way. Renaming is atomic, so of
// several waiters only one moves it; one that moved a fresh lock taken in
// the meantime puts it back.
void RemoveStaleLock(const fs::path& lock, const LockLook& seen) {
  const fs::path aside =
      lock.string() + ".stale." + HostName() + "." + std::to_string(::getpid());
  // Failing here means another waiter moved the lock first or its holder removed it.
  if (::rename(lock.c_str(), aside.c_str()) != 0) return;
  const std::optional<LockLook> moved = Look(aside);
  // A different inode means the lock was released and retaken after `seen` was looked at; linking
  // restores it unless yet another lock already stands at the path.
  if (moved && moved->inode != seen.inode) {
    if (::link(aside.c_str(), lock.c_str()) != 0) {
      // Someone made a lock of their own meanwhile; theirs stands.
    }
  }
  ::unlink(aside.c_str());
}

}  // namespace

fs::path SharedListLock::LockPathOf(const fs::path& list) {
  return list.string() + ".lock";
}

Expected<SharedListLock> SharedListLock::Take(
    const fs::path& list, const SharedListLockTiming& timing) {
  const fs::path lock = LockPathOf(list);
  const std::string mark = HostName() + " " + std::to_string(::getpid()) + "\n";
  const Clock::time_point give_up = Clock::now() + timing.wait;
  std::optional<LockLook> watched;
  Clock::time_point watched_since{};
  for (;;) {
    const int fd =
        ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const bool written = ::write(fd, mark.data(), mark.size()) ==
                           static_cast<ssize_t>(mark.size());
      ::close(fd);
      // A partly written lock would name no holder, so it is removed before reporting.
      if (!written) {
        ::unlink(lock.c_str());
        return Error{ErrorKind::kCannotWrite,
                     "cannot write the lock " + lock.string()};
      }
      return SharedListLock(lock);
    }
    if (errno != EEXIST) {
      return Error{ErrorKind::kCannotWrite, "cannot make the lock " +
                                                lock.string() + ": " +
                                                std::strerror(errno)};
    }
    const std::optional<LockLook> look = Look(lock);
    if (!look) continue;  // released between the two calls
    const Clock::time_point now = Clock::now();
    // Any change of inode, time or content restarts the timer: with stale_after at 10000 ms, a
    // lock rewritten every second is never taken over by age.
    if (!watched || !(*watched == *look)) {
      watched = look;
      watched_since = now;
    }
    if (HolderIsGone(look->content) ||
        now - watched_since >= timing.stale_after) {
      RemoveStaleLock(lock, *look);
      // The next lock seen is timed from scratch.
      watched.reset();
      continue;
    }
    // Checked after the staleness test, so a lock that turns stale at the deadline is removed
    // rather than reported as held.
    if (now >= give_up) {
      std::string holder = look->content;
      while (!holder.empty() && holder.back() == '\n') holder.pop_back();
      return Error{ErrorKind::kTimedOut,
                   lock.string() + " is held by " + holder};
    }
    std::this_thread::sleep_for(timing.poll);
  }
}

SharedListLock::SharedListLock(SharedListLock&& other) noexcept
    : lock_(std::move(other.lock_)) {
  // Keeps the moved-from object's destructor from unlinking the lock.
  other.lock_.clear();
}

SharedListLock::~SharedListLock() {
  if (!lock_.empty()) ::unlink(lock_.c_str());
}

}  // namespace billora
