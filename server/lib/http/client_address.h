#pragma once
// Who a request comes from. Behind a reverse proxy every connection comes
// from the proxy, which names the client in X-Forwarded-For; that header is
// believed only from a proxy the server was told to trust, as anyone else
// could write any address there.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

class TrustedProxies {
 public:
  TrustedProxies() = default;
  explicit TrustedProxies(std::vector<std::string> addresses);

  bool Trusts(std::string_view peer) const;
  bool empty() const { return addresses_.empty(); }

 private:
  std::vector<std::string> addresses_;
};

// The client's address, in one spelling per address: the peer's own, or,
// when the peer is a trusted proxy, the right-most X-Forwarded-For entry
// that is not itself a trusted proxy. A header that is not a list of
// numeric addresses where it is read gives the peer.
std::string ClientAddress(std::string_view peer, std::string_view forwarded_for,
                          const TrustedProxies& proxies);

}  // namespace billora
