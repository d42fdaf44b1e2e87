/*
 * Formats and inspects the hosts a server is started with, taking each host with or without IPv6
 * brackets. Loopback is recognised by the name "localhost" or by parsing the host as numeric IPv4,
 * then IPv6.
 */
#include "server/lib/http/server_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace billora {
namespace {

// Strips one enclosing pair only: "[::1]" gives "::1"; a lone "[" is left as it is.
std::string WithoutBrackets(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return std::string(host);
}

}  // namespace

std::string DefaultPublicBase(std::string_view host, int port) {
  const std::string bare = WithoutBrackets(host);
  const std::string shown =
      bare.find(':') != std::string::npos ? "[" + bare + "]" : bare;
  return "http://" + shown + ":" + std::to_string(port);
}

std::string UrlHost(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "";
  std::string_view rest = url.substr(scheme + 3);
  // The authority ends at the first "/", "?" or "#"; user info ends at its last "@".
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
    rest = rest.substr(at + 1);
  }
  // A bracketed host with no closing bracket yields the empty string.
  if (rest.starts_with("[")) {
    const std::size_t close = rest.find(']');
    return close == std::string_view::npos
               ? ""
               : std::string(rest.substr(1, close - 1));
  }
  return std::string(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(std::string_view host) {
  std::string bare = WithoutBrackets(host);
  std::transform(bare.begin(), bare.end(), bare.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (bare == "localhost") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, bare.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, bare.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    // An IPv4-mapped address (::ffff:a.b.c.d) keeps the IPv4 bytes in 12..15, so byte 12 is its
    // first octet.
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace billora
