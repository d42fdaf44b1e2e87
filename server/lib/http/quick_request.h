#pragma once
// The plainest of requests, recognised from its raw bytes without the
// library: "GET <path> HTTP/1.1" with ordinary headers and no body. These
// are the package and list downloads that a competition start brings by
// the hundred; they are answered from ready bytes. Everything else (or
// anything unusual about such a request) is left to the full server, which
// is never wrong to ask.

#include <cstddef>
#include <optional>
#include <string_view>

namespace billora {

enum class QuickRequestKind {
  kIncomplete,  // the head has not arrived whole yet
  kQuick,       // a plain GET, described by the fields below
  kOther,       // for the full server
  // A line of the head ends in a bare LF: httplib waits for CR LF, so it
  // would hold a thread for the rest of such a head; refused instead.
  kBareLineFeed,
};

struct QuickRequest {
  QuickRequestKind kind = QuickRequestKind::kIncomplete;
  std::string_view path;           // without the query
  bool close = false;              // "Connection: close"
  std::string_view forwarded_for;  // "X-Forwarded-For", when present
  // Bytes of the head, CR LF CR LF included (kQuick and kOther).
  std::size_t head_length = 0;
};

// Reads the request at the start of `bytes`.
QuickRequest ReadQuickRequest(std::string_view bytes);

// The body that the whole head at the start of `bytes` (CR LF or bare LF
// line ends) announces with one plain Content-Length. Nothing when the head
// is not whole, announces no length, or has anything else that changes how
// its body is read (Transfer-Encoding, Expect, two lengths): the full
// server reads or refuses those itself.
struct AnnouncedLength {
  std::size_t head_length = 0;
  std::size_t body_length = 0;
};
std::optional<AnnouncedLength> ReadAnnouncedLength(std::string_view bytes);

}  // namespace billora
