#pragma once
// The one copy of the program a user may run at a time: a lock file held for
// the whole run, let go when the window closes.

#include <QLockFile>
#include <memory>
#include <string>

namespace billora {

class InstanceHold {
 public:
  // Takes the lock file at `path` (a CP1250 path text); false when another
  // running copy holds it. A crashed copy's lock is taken over.
  bool Take(const std::string& path);
  // Lets the lock go; nothing when none is held.
  void Release();
  bool held() const { return lock_ != nullptr; }

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace billora
