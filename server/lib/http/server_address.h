#pragma once
// The addresses a server is started with: the one it listens on and the
// public one its clients are given.

#include <string>
#include <string_view>

namespace billora {

// "http://HOST:PORT", an IPv6 host in brackets ("http://[::1]:8077").
std::string DefaultPublicBase(std::string_view host, int port);

// The host of an http:// or https:// address, without brackets, user or
// port; empty when there is none.
std::string UrlHost(std::string_view url);

// True for a host only this machine reaches: "localhost", 127.0.0.0/8,
// ::1 and ::ffff:127.0.0.0/104 (brackets allowed).
bool IsLoopbackHost(std::string_view host);

}  // namespace billora
