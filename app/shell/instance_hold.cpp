#include "app/shell/instance_hold.h"

#include "app/shell/qt_text.h"

namespace billora {

bool InstanceHold::Take(const std::string& path) {
  lock_ = std::make_unique<QLockFile>(ToQString(path));
  lock_->setStaleLockTime(0);  // a crashed copy's lock is taken over by its pid
  if (lock_->tryLock(0)) return true;
  lock_.reset();
  return false;
}

void InstanceHold::Release() { lock_.reset(); }

}  // namespace billora
