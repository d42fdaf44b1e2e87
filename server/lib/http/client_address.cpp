#include "server/lib/http/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace billora {
namespace {

// A numeric address as 16 bytes, IPv4 mapped into IPv6, so that each
// address has one form whichever way it was written ("::ffff:127.0.0.1" as
// a dual-stack socket reports it, "127.0.0.1", upper or lower case IPv6,
// shortened or not).
struct Address {
  in6_addr bytes{};
  bool spelled_canonically = false;  // the text it came from is Spelling()

  bool IsV4() const { return IN6_IS_ADDR_V4MAPPED(&bytes); }
  std::string_view Key() const {
    return {reinterpret_cast<const char*>(bytes.s6_addr), 16};
  }

  // IPv4 dotted, IPv6 in inet_ntop's form (lower case, the longest run of
  // zero groups shortened).
  std::string Spelling() const {
    char text[INET6_ADDRSTRLEN];
    if (!IsV4()) return ::inet_ntop(AF_INET6, &bytes, text, sizeof text);
    char* end = text;
    for (int i = 12; i < 16; ++i) {
      end = std::to_chars(end, text + sizeof text, bytes.s6_addr[i]).ptr;
      if (i < 15) *end++ = '.';
    }
    return std::string(text, end);
  }
};

// Nothing for a host name, an address with a port or a zone, or garbage.
bool Parse(std::string_view text, Address& address) {
  const bool bracketed =
      text.size() >= 2 && text.front() == '[' && text.back() == ']';
  if (bracketed) text = text.substr(1, text.size() - 2);
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
  char terminated[INET6_ADDRSTRLEN];
  std::memcpy(terminated, text.data(), text.size());
  terminated[text.size()] = '\0';
  in_addr v4{};
  // inet_pton takes only plain dotted decimal without leading zeros, which
  // is the spelling given back.
  if (::inet_pton(AF_INET, terminated, &v4) == 1) {
    address.bytes = in6_addr{};
    address.bytes.s6_addr[10] = 0xff;
    address.bytes.s6_addr[11] = 0xff;
    std::memcpy(address.bytes.s6_addr + 12, &v4, 4);
    address.spelled_canonically = !bracketed;
    return true;
  }
  address.spelled_canonically = false;
  return ::inet_pton(AF_INET6, terminated, &address.bytes) == 1;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool Contains(const std::vector<std::string>& keys, const Address& address) {
  return std::find(keys.begin(), keys.end(), address.Key()) != keys.end();
}

}  // namespace

// The addresses are kept in their 16-byte form.
TrustedProxies::TrustedProxies(std::vector<std::string> addresses) {
  for (const std::string& text : addresses) {
    Address address;
    if (Parse(text, address)) addresses_.emplace_back(address.Key());
  }
}

bool TrustedProxies::Trusts(std::string_view peer) const {
  Address address;
  return !addresses_.empty() && Parse(peer, address) &&
         Contains(addresses_, address);
}

// Each proxy appends the address it was reached from, so only the right end
// of the header is written by proxies the server trusts; whatever stands
// further left came from the client, who can write anything there.
std::string ClientAddress(std::string_view peer, std::string_view forwarded_for,
                          const TrustedProxies& proxies) {
  Address peer_address;
  if (!Parse(peer, peer_address)) return std::string(peer);
  const auto spelled = [](const Address& address, std::string_view text) {
    return address.spelled_canonically ? std::string(text) : address.Spelling();
  };
  if (forwarded_for.empty() || !proxies.Trusts(peer)) {
    return spelled(peer_address, peer);
  }
  std::string_view rest = forwarded_for;
  while (true) {
    const std::size_t comma = rest.rfind(',');
    const std::string_view entry = Trimmed(
        comma == std::string_view::npos ? rest : rest.substr(comma + 1));
    Address address;
    if (!Parse(entry, address)) return spelled(peer_address, peer);
    if (!proxies.Trusts(entry) || comma == std::string_view::npos) {
      return spelled(address, entry);
    }
    rest = rest.substr(0, comma);
  }
}

}  // namespace billora
