#pragma once
// The lock held while a list that several programs write (the class list,
// the results register) is read again and written back, so that two
// students adding themselves at the same moment both stay on it.
//
// The lock is a file beside the list, "<list>.lock", made with O_EXCL: that
// works on a network share, where flock and fcntl locks may be ignored. It
// holds "<host> <pid>". A lock left behind by a program that crashed or lost
// its share is taken over when it is stale:
// - at once, when it names this host and a process that no longer runs;
// - otherwise when the waiter has seen it unchanged (same file, same
//   content, same modification time) for `stale_after`. Holders keep the
//   lock for one read and one write of a small file, far less than that.
// No wall clock is compared with a time written on another machine, so
// clocks that disagree across the network do not matter.

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/base/expected.h"

namespace billora {

struct SharedListLockTiming {
  std::chrono::milliseconds wait{20000};         // give up after this
  std::chrono::milliseconds stale_after{10000};  // an unchanged lock's age
  std::chrono::milliseconds poll{25};
};

class SharedListLock {
 public:
  // Takes the lock of `list`, waiting for another holder as `timing` says.
  // kTimedOut when it is still held at the end; kCannotWrite when no lock
  // file can be made (the folder is not writable).
  static Expected<SharedListLock> Take(const std::filesystem::path& list,
                                       const SharedListLockTiming& timing = {});
  SharedListLock(SharedListLock&& other) noexcept;
  SharedListLock& operator=(SharedListLock&&) = delete;
  SharedListLock(const SharedListLock&) = delete;
  ~SharedListLock();  // removes the lock file

  static std::filesystem::path LockPathOf(const std::filesystem::path& list);

 private:
  explicit SharedListLock(std::filesystem::path lock)
      : lock_(std::move(lock)) {}
  std::filesystem::path lock_;  // empty once moved from
};

}  // namespace billora
