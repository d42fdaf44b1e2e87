#include "http/request_log.h"

#include <unistd.h>

#include <string>

namespace billora {

RequestLog::RequestLog(int fd) : fd_(fd) {}

RequestLog::~RequestLog() { Flush(); }

void RequestLog::Record(const RequestLogEntry& entry) {
  std::string line = "billora-server: ";
  line.append(entry.client);
  line += ' ';
  line.append(entry.method);
  line += ' ';
  line.append(entry.path);
  line += ' ' + std::to_string(entry.status) + ' ' +
          std::to_string(entry.bytes) + '\n';
  [[maybe_unused]] const ssize_t written =
      ::write(fd_, line.data(), line.size());
}

void RequestLog::Flush() {}

}  // namespace billora
