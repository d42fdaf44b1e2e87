/*
 * Admits, counts and releases the server's open connections, both in total and per client address,
 * and sizes the connection cap from the process's open-file limit. Admit records under a mutex the
 * address key each descriptor was counted under, so that Release, called with only the descriptor,
 * can take back the same per-address count. PeerAddress gives the numeric text that AddressKey
 * folds into the key the per-address count uses. RaiseOpenFileLimit is called first, and its
 * result goes into ConnectionCap.
 */
#include "server/lib/http/connection_gate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <limits>

namespace billora {
namespace {

// Descriptors the server needs besides its connections: the database and
// its journal, the content files while they load, the listening socket,
// the event loops, the standard streams.
constexpr int kReservedDescriptors = 64;
// ConnectionCap never returns less than this, even when the reserve leaves nothing or less.
constexpr int kMinimumConnections = 16;

}  // namespace

ConnectionGate::ConnectionGate(int max_connections, int per_address,
                               TrustedProxies proxies)
    : max_connections_(max_connections),
      per_address_(per_address),
      proxies_(std::move(proxies)) {}

// A negative descriptor is refused as kServerFull and nothing is counted for it.
Admission ConnectionGate::Admit(int fd, const std::string& peer,
                                bool over_cap) {
  if (fd < 0) return Admission::kServerFull;
  // The trust check and key building run before the lock, so the critical section covers only the
  // counters.
  const bool exempt = proxies_.Trusts(peer);
  const std::string key = AddressKey(peer);
  std::lock_guard lock(mutex_);
  if (!over_cap && open_ >= max_connections_) return Admission::kServerFull;
  // operator[] inserts a zero entry for a new key; the erase below removes it again when a
  // per_address_ of 0 or less refuses even the first connection.
  int& from_peer = per_peer_[key];
  if (!exempt && from_peer >= per_address_) {
    if (from_peer == 0) per_peer_.erase(key);
    return Admission::kAddressFull;
  }
  ++from_peer;
  ++open_;
  if (static_cast<std::size_t>(fd) >= peers_.size()) {
    // This grows 1024 slots past the descriptor, so a run of rising descriptors does not resize on
    // every admission.
    peers_.resize(static_cast<std::size_t>(fd) + 1024);
  }
  // An empty slot means "not counted", so an empty key is stored as "?" and Release maps it back
  // to "".
  peers_[static_cast<std::size_t>(fd)] = key.empty() ? "?" : key;
  return Admission::kAdmitted;
}

void ConnectionGate::Release(int fd) {
  std::lock_guard lock(mutex_);
  if (fd < 0 || static_cast<std::size_t>(fd) >= peers_.size()) return;
  std::string& peer = peers_[static_cast<std::size_t>(fd)];
  // A descriptor that was never admitted, or was already released, changes nothing, so a second
  // Release is harmless.
  if (peer.empty()) return;
  const auto found = per_peer_.find(peer == "?" ? std::string() : peer);
  if (found != per_peer_.end() && --found->second <= 0) per_peer_.erase(found);
  peer.clear();
  --open_;
}

int ConnectionGate::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::string PeerAddress(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return {};
  }
  std::array<char, INET6_ADDRSTRLEN> text{};
  const void* raw = nullptr;
  if (address.ss_family == AF_INET) {
    raw = &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr;
  } else if (address.ss_family == AF_INET6) {
    raw = &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr;
  } else {
    return {};
  }
  if (::inet_ntop(address.ss_family, raw, text.data(), text.size()) ==
      nullptr) {
    return {};
  }
  return text.data();
}

std::string AddressKey(const std::string& address) {
  if (address.find(':') == std::string::npos) return address;
  in6_addr raw{};
  if (::inet_pton(AF_INET6, address.c_str(), &raw) != 1) return address;
  if (IN6_IS_ADDR_V4MAPPED(&raw)) {
    std::array<char, INET_ADDRSTRLEN> text{};
    if (::inet_ntop(AF_INET, &raw.s6_addr[12], text.data(), text.size())) {
      return text.data();
    }
    return address;
  }
  // This zeroes the low 64 bits, the interface part, so all addresses in one /64 share a key.
  std::fill(raw.s6_addr + 8, raw.s6_addr + 16, 0);
  std::array<char, INET6_ADDRSTRLEN> text{};
  if (::inet_ntop(AF_INET6, &raw, text.data(), text.size()) == nullptr) {
    return address;
  }
  return std::string(text.data()) + "/64";
}

int RaiseOpenFileLimit() {
  rlimit limit{};
  // If the limit cannot be read, this assumes the common default of 1024.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // This clamps an unlimited or huge limit, so the cast to int cannot overflow.
  constexpr rlim_t kLargest = std::numeric_limits<int>::max() / 2;
  return static_cast<int>(std::min(limit.rlim_cur, kLargest));
}

// For example, a limit of 1024 allows 960, so a configured 2000 becomes 960, while a configured 0
// also gives 960. A limit of 50 gives 16.
int ConnectionCap(int configured, int open_file_limit) {
  // A configured cap above what the limit allows would let accept() fail.
  const int allowed =
      std::max(kMinimumConnections, open_file_limit - kReservedDescriptors);
  return configured > 0 ? std::min(configured, allowed) : allowed;
}

}  // namespace billora
