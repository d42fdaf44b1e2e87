#pragma once
// One line per request on standard error (journald keeps it): the time,
// the client, the method, the path, the status, the bytes of the answer and
// how long the answer took. Lines are collected and written in batches, so
// that a download answered in microseconds is not held up by its line.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

namespace billora {

struct RequestLogEntry {
  std::string_view client;  // the client's address (see ClientAddress)
  std::string_view method;
  std::string_view path;
  int status = 0;
  std::size_t bytes = 0;  // of the answer's body
  std::chrono::steady_clock::duration duration{};
};

class RequestLog {
 public:
  explicit RequestLog(int fd = 2);
  ~RequestLog();  // writes what is still collected
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // From any thread.
  void Record(const RequestLogEntry& entry);
  // With the time the caller already read: an event loop reads the clock
  // once for a whole batch of answers.
  void Record(const RequestLogEntry& entry,
              std::chrono::system_clock::time_point when);
  // Writes what has been collected.
  void Flush();

 private:
  struct Batches;
  std::unique_ptr<Batches> batches_;
};

}  // namespace billora
