/*
 * Writes one log line into a caller's fixed buffer without allocating. The UTC time comes first,
 * then the client, method and path escaped and cut to their limits, then the status, body bytes
 * and duration. Each text field is bounded by its maximum and each number by its digits, which
 * keeps the line within kRequestLogLineCapacity. The date part of the time is cached per thread
 * and recomputed only when the second changes.
 */
#include "server/lib/http/request_log_line.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <string_view>

namespace billora {
namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kCut = "...";

// Any byte not kept as is takes four bytes as \xNN.
bool LoggedAsIs(unsigned char byte) {
  return byte > 0x20 && byte < 0x7f && byte != '"' && byte != '\\';
}

// `text` escaped into `out`, at most `max` bytes; a cut text ends in "...".
std::size_t AppendEscaped(std::string_view text, std::size_t max, char* out) {
  if (text.empty()) {
    *out = '-';
    return 1;
  }
  // The first pass only measures the escaped length, stopping once it passes `max`. This shows
  // whether the text must be cut before anything is written.
  std::size_t full = 0;
  for (const char c : text) {
    full += LoggedAsIs(static_cast<unsigned char>(c)) ? 1 : 4;
    if (full > max) break;
  }
  // A cut reserves three bytes for "...". For example, a 40-letter method with max 32 gets room
  // 29, so 29 letters plus "..." make exactly 32.
  const std::size_t room = full > max ? max - kCut.size() : max;
  std::size_t n = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t piece = LoggedAsIs(byte) ? 1 : 4;
    // An escape is never split. A cut text may therefore stop up to three bytes short of `room`.
    if (n + piece > room) break;
    if (piece == 1) {
      out[n++] = c;
    } else {
      out[n++] = '\\';
      out[n++] = 'x';
      out[n++] = kHex[byte >> 4];
      out[n++] = kHex[byte & 15];
    }
  }
  if (full > max) {
    std::memcpy(out + n, kCut.data(), kCut.size());
    n += kCut.size();
  }
  return n;
}

template <typename T>
std::size_t AppendNumber(T value, char* out) {
  // The 24-byte bound holds any 64-bit number in decimal, including a sign.
  return static_cast<std::size_t>(std::to_chars(out, out + 24, value).ptr -
                                  out);
}

void TwoDigits(int value, char* out) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::size_t FormatLogTime(std::chrono::system_clock::time_point when,
                          char* out) {
  using std::chrono::milliseconds;
  const long long ms_since_epoch =
      std::chrono::floor<milliseconds>(when.time_since_epoch()).count();
  // Times before the epoch: -1 ms gives seconds 0 and ms -1 after the division. This step turns
  // that into second -1 and ms 999, matching the floored milliseconds.
  long long seconds = ms_since_epoch / 1000;
  int ms = static_cast<int>(ms_since_epoch % 1000);
  if (ms < 0) {
    ms += 1000;
    --seconds;
  }
  // The date and time of day change once a second; each thread keeps the
  // last one it wrote.
  thread_local long long cached_second = -1;
  thread_local char cached[20];
  // Because the cache is thread_local, no lock is needed. The cached text ends with the '.' before
  // the milliseconds.
  if (seconds != cached_second) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    const int year = parts.tm_year + 1900;
    // The year is written as two pairs: 2026 becomes "20" and "26".
    TwoDigits(year / 100, cached);
    TwoDigits(year % 100, cached + 2);
    cached[4] = '-';
    TwoDigits(parts.tm_mon + 1, cached + 5);
    cached[7] = '-';
    TwoDigits(parts.tm_mday, cached + 8);
    cached[10] = 'T';
    TwoDigits(parts.tm_hour, cached + 11);
    cached[13] = ':';
    TwoDigits(parts.tm_min, cached + 14);
    cached[16] = ':';
    TwoDigits(parts.tm_sec, cached + 17);
    cached[19] = '.';
    cached_second = seconds;
  }
  std::memcpy(out, cached, 20);
  // For example, 412 ms writes '4' and then "12".
  out[20] = static_cast<char>('0' + ms / 100);
  TwoDigits(ms % 100, out + 21);
  out[23] = 'Z';
  return 24;
}

std::size_t FormatRequestLogLine(const RequestLogEntry& entry,
                                 std::chrono::system_clock::time_point when,
                                 char* out) {
  std::size_t n = FormatLogTime(when, out);
  out[n++] = ' ';
  n += AppendEscaped(entry.client, kMaxLoggedClient, out + n);
  out[n++] = ' ';
  n += AppendEscaped(entry.method, kMaxLoggedMethod, out + n);
  out[n++] = ' ';
  n += AppendEscaped(entry.path, kMaxLoggedPath, out + n);
  out[n++] = ' ';
  n += AppendNumber(entry.status, out + n);
  out[n++] = ' ';
  n += AppendNumber(static_cast<unsigned long long>(entry.bytes), out + n);
  out[n++] = ' ';
  // Tenths of a millisecond, rounded.
  const long long micros =
      std::chrono::duration_cast<std::chrono::microseconds>(entry.duration)
          .count();
  // Rounded to tenths of a millisecond: 3149 µs gives 31, written "3.1ms", while 3150 µs gives 32,
  // written "3.2ms". Zero or negative durations give "0.0ms".
  const long long tenths = micros <= 0 ? 0 : (micros + 50) / 100;
  n += AppendNumber(tenths / 10, out + n);
  out[n++] = '.';
  out[n++] = static_cast<char>('0' + tenths % 10);
  out[n++] = 'm';
  out[n++] = 's';
  out[n++] = '\n';
  return n;
}

}  // namespace billora
