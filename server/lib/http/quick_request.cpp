/*
 * Decides, from the bytes already received, whether a request is a plain GET that can be answered
 * from a ready table, and reads the announced body length of other requests. ReadQuickRequest
 * first refuses bare line feeds anywhere before the blank line. It then checks the request line
 * and each header strictly: any header that could change the answer, any unexpected character or a
 * second Connection header leaves the request as kOther. ReadAnnouncedLength is looser: it accepts
 * LF or CR LF line ends and reads only Transfer-Encoding, Expect and Content-Length.
 */
#include "server/lib/http/quick_request.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace billora {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsTokenChar(unsigned char c) {
  // With letters and digits, these are the characters HTTP allows in a field name.
  static constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
  return std::isalnum(c) != 0 ||
         kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

// Path characters that the server takes literally: no percent escapes (the
// library decodes them) and nothing a route could read differently.
bool IsPlainPathChar(unsigned char c) {
  return std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_' ||
         c == '~';
}

// True for an LF at offset 0 or one not preceded by CR; for example "GET / HTTP/1.1\nHost: a"
// gives true.
bool HasBareLineFeed(std::string_view bytes) {
  for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
       at = bytes.find('\n', at + 1)) {
    if (at == 0 || bytes[at - 1] != '\r') return true;
  }
  return false;
}

// Printable ASCII without space and DEL, so a space or a raw non-ASCII byte in a query makes the
// request kOther.
bool IsVisible(unsigned char c) { return c > 0x20 && c < 0x7f; }

bool IsFieldValueChar(unsigned char c) {
  // Tab and bytes from 0x20 upward, including bytes of 0x80 and above; other control bytes and DEL
  // are refused.
  return c == '\t' || (c >= 0x20 && c != 0x7f);
}

// `lower` must already be lower case; only `name` is folded, so "Content-Length" matches
// "content-length".
bool NameIs(std::string_view name, std::string_view lower) {
  return name.size() == lower.size() &&
         std::equal(name.begin(), name.end(), lower.begin(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == b;
                    });
}

std::string_view Trimmed(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
    value.remove_prefix(1);
  }
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
    value.remove_suffix(1);
  }
  return value;
}

// Headers after which the answer is no longer the ready one: a body, a
// part of the resource, a protocol switch, an expectation.
bool ChangesTheAnswer(std::string_view name) {
  // A request with any of these names becomes kOther and goes to the slow path.
  static constexpr std::array<std::string_view, 6> kNames = {
      "content-length", "transfer-encoding", "range",
      "expect",         "upgrade",           "if-range"};
  return std::any_of(kNames.begin(), kNames.end(),
                     [name](std::string_view n) { return NameIs(name, n); });
}

bool ReadRequestLine(std::string_view line, QuickRequest& request) {
  constexpr std::string_view kMethod = "GET ";
  constexpr std::string_view kVersion = " HTTP/1.1";
  // Only GET over HTTP/1.1 qualifies; HEAD or HTTP/1.0 gives kOther.
  if (!line.starts_with(kMethod) || !line.ends_with(kVersion)) return false;
  line.remove_prefix(kMethod.size());
  line.remove_suffix(kVersion.size());
  if (line.empty() || line.front() != '/') return false;
  const std::size_t query = line.find('?');
  // The query is not part of the path, so "/a?x=1" is looked up as "/a".
  const std::string_view path = line.substr(0, query);
  if (!std::all_of(path.begin(), path.end(), [](char c) {
        return IsPlainPathChar(static_cast<unsigned char>(c));
      })) {
    return false;
  }
  if (query != std::string_view::npos &&
      !std::all_of(
          line.begin() + static_cast<std::ptrdiff_t>(query), line.end(),
          [](char c) { return IsVisible(static_cast<unsigned char>(c)); })) {
    return false;
  }
  // A view into the caller's bytes, valid only while that buffer is unchanged.
  request.path = path;
  return true;
}

bool ReadHeader(std::string_view line, QuickRequest& request,
                bool& connection_seen) {
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, colon);
  const std::string_view value = line.substr(colon + 1);
  if (!std::all_of(
          name.begin(), name.end(),
          [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); }) ||
      !std::all_of(value.begin(), value.end(), [](char c) {
        return IsFieldValueChar(static_cast<unsigned char>(c));
      })) {
    return false;
  }
  if (ChangesTheAnswer(name)) return false;
  if (NameIs(name, "connection")) {
    // The full server closes on exactly this value and keeps the
    // connection on any other; so does the quick answer.
    if (connection_seen) return false;  // two of them: not plain any more
    connection_seen = true;
    // Case-sensitive and exact after trimming: "Close" keeps the connection open.
    request.close = Trimmed(value) == "close";
  } else if (NameIs(name, "x-forwarded-for")) {
    // A repeated X-Forwarded-For replaces the earlier value.
    request.forwarded_for = Trimmed(value);
  }
  return true;
}

}  // namespace

QuickRequest ReadQuickRequest(std::string_view bytes) {
  QuickRequest request;
  const std::size_t head_end = bytes.find("\r\n\r\n");
  // With no blank line yet, substr takes the whole buffer, so a bare LF is refused before the head
  // is complete.
  if (HasBareLineFeed(bytes.substr(0, head_end))) {
    request.kind = QuickRequestKind::kBareLineFeed;
    return request;
  }
  if (head_end == std::string_view::npos) return request;
  // Keeps the CR LF of the last header but not the blank line, so every line in the loop ends in
  // CR LF. For "GET / HTTP/1.1\r\nHost: a\r\n\r\n", head_end is 23, the view holds 25 bytes and
  // head_length is 27.
  std::string_view head = bytes.substr(0, head_end + kLineEnd.size());
  // From here every early return is kOther with head_length set, which tells the caller how large
  // the head is.
  request.kind = QuickRequestKind::kOther;
  request.head_length = head_end + 2 * kLineEnd.size();
  bool first = true;
  bool connection_seen = false;
  while (!head.empty()) {
    const std::size_t end = head.find(kLineEnd);
    const std::string_view line = head.substr(0, end);
    head.remove_prefix(end + kLineEnd.size());
    // A CR inside a line, not followed by LF, is not plain either.
    if (line.find('\n') != std::string_view::npos ||
        line.find('\r') != std::string_view::npos) {
      return request;
    }
    const bool read = first ? ReadRequestLine(line, request)
                            : ReadHeader(line, request, connection_seen);
    if (!read) return request;
    first = false;
  }
  request.kind = QuickRequestKind::kQuick;
  return request;
}

std::optional<AnnouncedLength> ReadAnnouncedLength(std::string_view bytes) {
  std::size_t head_length = std::string_view::npos;
  // The earliest terminator of the three forms decides the head; for example "\n\n" found at 40
  // gives a head_length of 42.
  for (const std::string_view end : {"\r\n\r\n", "\n\n", "\n\r\n"}) {
    const std::size_t at = bytes.find(end);
    if (at != std::string_view::npos) {
      head_length = std::min(head_length, at + end.size());
    }
  }
  if (head_length == std::string_view::npos) return std::nullopt;
  std::string_view head = bytes.substr(0, head_length);
  std::optional<std::size_t> length;
  bool first = true;
  while (!head.empty()) {
    const std::size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skips the request line and the empty closing line.
    if (first || line.empty()) {
      first = false;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    if (NameIs(name, "transfer-encoding") || NameIs(name, "expect")) {
      // The body length then does not come from Content-Length, so no length is returned.
      return std::nullopt;
    }
    if (!NameIs(name, "content-length")) continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    constexpr std::size_t kMostDigits = 15;
    // Refuses a second Content-Length and any value that is not plain digits. At most 15 digits
    // keeps the number below 10^15, well inside a 64-bit size_t.
    if (length || value.empty() || value.size() > kMostDigits ||
        !std::all_of(value.begin(), value.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    std::size_t number = 0;
    for (const char c : value)
      number = number * 10 + static_cast<std::size_t>(c - '0');
    length = number;
  }
  // A head without Content-Length gives no length; a zero is returned, and the caller rejects it.
  if (!length) return std::nullopt;
  return AnnouncedLength{head_length, *length};
}

}  // namespace billora
