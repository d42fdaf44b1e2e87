/*
 * Both counts change under one mutex: a body either fits the whole allowance and its address's
 * share and is added to both, or it changes nothing.
 */
#include "server/lib/http/waiting_bodies.h"

#include <algorithm>

namespace billora {

WaitingBodies::WaitingBodies(std::size_t total, std::size_t per_address)
    : total_(total), per_address_(per_address) {}

bool WaitingBodies::TryReserve(const std::string& address, std::size_t bytes) {
  std::lock_guard lock(mutex_);
  // reserved_ grows only within total_, so this subtraction cannot wrap.
  if (bytes > total_ - reserved_) return false;
  if (!address.empty()) {
    std::size_t& share = per_address_reserved_[address];
    if (bytes > per_address_ - std::min(share, per_address_)) {
      // operator[] created the entry, so a refused newcomer leaves none behind.
      if (share == 0) per_address_reserved_.erase(address);
      return false;
    }
    share += bytes;
  }
  reserved_ += bytes;
  return true;
}

void WaitingBodies::Release(const std::string& address, std::size_t bytes) {
  std::lock_guard lock(mutex_);
  // Clamped, like the share below, so releasing more than is held ends at zero.
  reserved_ -= std::min(bytes, reserved_);
  if (address.empty()) return;
  const auto found = per_address_reserved_.find(address);
  if (found == per_address_reserved_.end()) return;
  if (found->second <= bytes) {
    per_address_reserved_.erase(found);
  } else {
    found->second -= bytes;
  }
}

}  // namespace billora
