#pragma once
// The connections the server keeps open, counted as a whole and per client
// address. Each one holds a file descriptor, and the process has a limit on
// those: past it accept() fails and nobody is answered any more. One
// address may hold only so many, so that a single host cannot take the
// whole allowance; a trusted proxy, which carries every client behind it,
// is exempt from the per-address count.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/lib/http/client_address.h"

namespace billora {

enum class Admission { kAdmitted, kAddressFull, kServerFull };

class ConnectionGate {
 public:
  ConnectionGate(int max_connections, int per_address, TrustedProxies proxies);

  // Counts `fd`, from `peer`, unless the address or the server is full;
  // `over_cap` admits it beyond the server's cap (an idle connection was
  // shed for it).
  Admission Admit(int fd, const std::string& peer, bool over_cap = false);
  // Before `fd` is closed.
  void Release(int fd);

  int open() const;
  int max_connections() const { return max_connections_; }

 private:
  const int max_connections_;
  const int per_address_;
  const TrustedProxies proxies_;
  mutable std::mutex mutex_;
  int open_ = 0;
  std::vector<std::string> peers_;  // by descriptor; empty: not counted
  std::unordered_map<std::string, int> per_peer_;
};

// The peer's numeric address ("" when it cannot be read).
std::string PeerAddress(int fd);

// What the per-address limits count by: an IPv4 address as it is, an IPv6
// address by its /64 prefix (one host commonly has a whole /64 to pick its
// addresses from), an IPv4-mapped IPv6 address as its IPv4 address.
std::string AddressKey(const std::string& address);

// Raises the soft limit of open files to the hard limit; the soft limit in
// force after it.
int RaiseOpenFileLimit();

// The cap on open connections: `configured`, or when 0, what the open-file
// limit leaves after the database, the content files and the log.
int ConnectionCap(int configured, int open_file_limit);

}  // namespace billora
