#pragma once
// The text of one request log line:
//   <UTC time, ms> <client> <method> <path> <status> <bytes> <duration>ms
// e.g. "2026-12-13T14:03:07.412Z 203.0.113.9 GET /bq/g.bin 200 812 3.1ms".
// Whatever a client sent is logged with every byte outside printable ASCII,
// the space, '"' and '\' written as \xNN and cut to a bounded length, so
// that no request can forge a line or break the line's fields; an empty
// field is "-".

#include <chrono>
#include <cstddef>

#include "server/lib/http/request_log.h"

namespace billora {

inline constexpr std::size_t kMaxLoggedClient = 64;
inline constexpr std::size_t kMaxLoggedMethod = 32;
inline constexpr std::size_t kMaxLoggedPath = 512;
// Room for the longest line, its line end included.
inline constexpr std::size_t kRequestLogLineCapacity = 768;

// Writes the line with its "\n" into `out` and returns its length.
std::size_t FormatRequestLogLine(const RequestLogEntry& entry,
                                 std::chrono::system_clock::time_point when,
                                 char* out);

// "2026-12-13T14:03:07.412Z" into `out` (24 bytes); returns the length.
std::size_t FormatLogTime(std::chrono::system_clock::time_point when,
                          char* out);

}  // namespace billora
