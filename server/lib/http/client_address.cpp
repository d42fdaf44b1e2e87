#include "http/client_address.h"

#include <algorithm>

namespace billora {

TrustedProxies::TrustedProxies(std::vector<std::string> addresses)
    : addresses_(std::move(addresses)) {}

bool TrustedProxies::Trusts(std::string_view peer) const {
  return std::find(addresses_.begin(), addresses_.end(), peer) !=
         addresses_.end();
}

std::string ClientAddress(std::string_view peer,
                          std::string_view forwarded_for,
                          const TrustedProxies& proxies) {
  if (forwarded_for.empty() || !proxies.Trusts(peer)) return std::string(peer);
  const std::size_t comma = forwarded_for.rfind(',');
  std::string_view last = comma == std::string_view::npos
                              ? forwarded_for
                              : forwarded_for.substr(comma + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  return last.empty() ? std::string(peer) : std::string(last);
}

}  // namespace billora
