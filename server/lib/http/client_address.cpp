#include "http/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace billora {
namespace {

// The one spelling of a numeric address: an IPv4 address mapped into IPv6
// ("::ffff:127.0.0.1", as a dual-stack socket reports it) is written as
// IPv4, and IPv6 in inet_ntop's form (lower case, the longest run of zero
// groups shortened). Nothing for anything else, a host name or a port too.
std::optional<std::string> Canonical(std::string_view text) {
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  char terminated[INET6_ADDRSTRLEN];
  std::memcpy(terminated, text.data(), text.size());
  terminated[text.size()] = '\0';
  char spelled[INET6_ADDRSTRLEN];
  in_addr v4{};
  if (::inet_pton(AF_INET, terminated, &v4) == 1) {
    return ::inet_ntop(AF_INET, &v4, spelled, sizeof spelled);
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, terminated, &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    std::memcpy(&v4, v6.s6_addr + 12, 4);
    return ::inet_ntop(AF_INET, &v4, spelled, sizeof spelled);
  }
  return ::inet_ntop(AF_INET6, &v6, spelled, sizeof spelled);
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

TrustedProxies::TrustedProxies(std::vector<std::string> addresses) {
  for (const std::string& address : addresses) {
    if (auto canonical = Canonical(address)) {
      addresses_.push_back(std::move(*canonical));
    }
  }
}

bool TrustedProxies::Trusts(std::string_view peer) const {
  if (addresses_.empty()) return false;
  const std::optional<std::string> canonical = Canonical(peer);
  return canonical && std::find(addresses_.begin(), addresses_.end(),
                                *canonical) != addresses_.end();
}

// Each proxy appends the address it was reached from, so only the right end
// of the header is written by proxies the server trusts; whatever stands
// further left came from the client, who can write anything there.
std::string ClientAddress(std::string_view peer, std::string_view forwarded_for,
                          const TrustedProxies& proxies) {
  std::string peer_address = Canonical(peer).value_or(std::string(peer));
  if (forwarded_for.empty() || !proxies.Trusts(peer_address)) {
    return peer_address;
  }
  std::string client;
  std::string_view rest = forwarded_for;
  while (true) {
    const std::size_t comma = rest.rfind(',');
    const std::string_view entry = Trimmed(
        comma == std::string_view::npos ? rest : rest.substr(comma + 1));
    std::optional<std::string> address = Canonical(entry);
    if (!address) return peer_address;
    client = std::move(*address);
    if (!proxies.Trusts(client) || comma == std::string_view::npos) {
      return client;
    }
    rest = rest.substr(0, comma);
  }
}

}  // namespace billora
