#pragma once
// Requests no well-behaved client sends: written byte by byte to a socket.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace billora::test {

class RawConnection {
 public:
  // From `source`, any loopback address (all of 127/8 reaches the loopback
  // interface), so that a test can play several clients.
  explicit RawConnection(int port, const char* source = nullptr) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (source != nullptr) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      inet_pton(AF_INET, source, &local.sin_addr);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd_);
        fd_ = -1;
        return;
      }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) !=
        0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() { Close(); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }

  bool Send(const std::string& bytes) {
    return fd_ >= 0 && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(bytes.size());
  }

  // Everything the server sends until it closes (or 30 s pass: longer than
  // the server's own read timeout, so its answer to a stalled body arrives).
  std::string ReadAll(int seconds = 30) {
    timeval timeout{seconds, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = recv(fd_, buffer, sizeof buffer, 0)) > 0) {
      answer.append(buffer, static_cast<std::size_t>(got));
    }
    return answer;
  }

  // True when the server has closed the connection within `ms` (what it
  // sent before is dropped).
  bool ClosedWithin(int ms) {
    const auto due =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buffer[4096];
    do {
      pollfd entry{fd_, POLLIN, 0};
      if (poll(&entry, 1, std::min(ms, 50)) > 0) {
        const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) return true;
      }
    } while (std::chrono::steady_clock::now() < due);
    return false;
  }

  int fd() const { return fd_; }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The head of a form POST whose Content-Length says `length`, which need
// not be a number; `extra` holds further header lines, each ending in CR LF.
inline std::string PostHead(const std::string& path, const std::string& length,
                            const std::string& extra = "") {
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " +
         length + "\r\n" + extra + "\r\n";
}

// The same with the body announced as `length` bytes.
inline std::string PostHead(const std::string& path, std::size_t length,
                            const std::string& extra = "") {
  return PostHead(path, std::to_string(length), extra);
}

}  // namespace billora::test
