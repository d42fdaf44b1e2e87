#pragma once
// The bodies the download loop waits for, counted in the bytes their heads
// announce: the server's whole allowance, and each client address's share
// of it, so that a few addresses sending slowly cannot take the room every
// other client's upload needs. Shared by the loop's threads.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace billora {

class WaitingBodies {
 public:
  WaitingBodies(std::size_t total, std::size_t per_address);

  // Reserves `bytes` for a body from `address` (empty: counted in the
  // whole only, as a trusted proxy's bodies are); false when they do not
  // fit.
  bool TryReserve(const std::string& address, std::size_t bytes);
  void Release(const std::string& address, std::size_t bytes);

 private:
  const std::size_t total_;
  const std::size_t per_address_;
  std::mutex mutex_;
  std::size_t reserved_ = 0;
  std::unordered_map<std::string, std::size_t> per_address_reserved_;
};

}  // namespace billora
