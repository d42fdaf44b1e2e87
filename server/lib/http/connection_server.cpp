#include "server/lib/http/connection_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace billora {
namespace {

using Clock = std::chrono::steady_clock;

// What a handler may learn of, or ask of, the request it answers.
struct RequestState {
  int sock = -1;
  bool close_after_answer = false;
  bool deadline_passed = false;
  bool body_in_hand = false;
  Clock::time_point start = Clock::now();
};

// The request a handler on this thread is answering: httplib runs a
// connection, its requests and their handlers on one pool thread.
thread_local RequestState* current_request = nullptr;

// True when `sock` is ready for `events` (or has been closed) within `ms`.
bool WaitFor(int sock, short events, int ms) {
  pollfd entry{sock, events, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, ms);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

int Milliseconds(time_t sec, time_t usec) {
  return static_cast<int>(sec * 1000 + usec / 1000);
}

void Address(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got =
      peer
          ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
          : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  if (got != 0) return;
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> service{};
  if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(),
                    host.size(), service.data(), service.size(),
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host.data();
    port = std::atoi(service.data());
  }
}

constexpr std::size_t kReadChunk = 4096;

// Bytes read from the connection and not yet handed out: they outlive the
// request they were read for, as the next request may be among them.
struct ReadBuffer {
  std::string bytes;
  size_t begin = 0;
  size_t end = 0;
};

// One request's view of the connection. Reads are buffered, as the library
// reads the head a byte at a time; until the head is complete no more than
// kMaxRequestHeadBytes are handed out.
class ConnectionStream : public httplib::Stream {
 public:
  struct Deadlines {
    std::chrono::milliseconds head;
    std::chrono::milliseconds body;
  };

  ConnectionStream(int sock, ReadBuffer& buffer, int read_timeout_ms,
                   int write_timeout_ms, Deadlines deadlines,
                   RequestState& state)
      : sock_(sock),
        buffer_(buffer),
        read_timeout_ms_(read_timeout_ms),
        write_timeout_ms_(write_timeout_ms),
        deadlines_(deadlines),
        state_(state),
        due_(state.start + deadlines.head) {}

  using httplib::Stream::write;

  void HeadComplete() {
    head_complete_ = true;
    state_.start = Clock::now();
    due_ = state_.start + deadlines_.body;
  }
  bool head_complete() const { return head_complete_; }
  // Bytes read and not yet handed out.
  std::size_t buffered() const { return buffer_.end - buffer_.begin; }
  bool anything_read() const { return head_bytes_ > 0; }
  // The head went beyond kMaxRequestHeadBytes and was not read to its end.
  bool HeadCutOff() const {
    return !head_complete_ && head_bytes_ >= kMaxRequestHeadBytes;
  }

  bool is_readable() const override {
    return buffer_.begin < buffer_.end || WaitReadable();
  }
  bool is_writable() const override {
    return WaitFor(sock_, POLLOUT, write_timeout_ms_);
  }

  ssize_t read(char* ptr, size_t size) override {
    if (!head_complete_) {
      if (head_bytes_ >= kMaxRequestHeadBytes) return -1;
      size = std::min(size, kMaxRequestHeadBytes - head_bytes_);
    }
    const ssize_t got = ReadBuffered(ptr, size);
    if (got > 0 && !head_complete_) head_bytes_ += static_cast<size_t>(got);
    return got;
  }

  // The socket carries its own send timeout (SetTimeouts), so a write needs
  // no poll of its own: one system call per write under load.
  ssize_t write(const char* ptr, size_t size) override {
    ssize_t sent = 0;
    do {
      sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Address(sock_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Address(sock_, false, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  // Waits for the socket within the read timeout and the request's
  // deadline.
  bool WaitReadable() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          due_ - Clock::now())
                          .count();
    if (left <= 0) {
      state_.deadline_passed = true;
      return false;
    }
    const bool deadline_first = left <= read_timeout_ms_;
    if (WaitFor(
            sock_, POLLIN,
            static_cast<int>(std::min<long long>(left, read_timeout_ms_)))) {
      return true;
    }
    if (deadline_first) state_.deadline_passed = true;
    return false;
  }

  ssize_t ReadBuffered(char* ptr, size_t size) {
    if (buffer_.begin == buffer_.end) {
      if (!WaitReadable()) return -1;
      // A receive timeout on the socket bounds the wait (SetTimeouts).
      if (size >= kReadChunk) return Receive(ptr, size);
      buffer_.bytes.resize(kReadChunk);
      const ssize_t got = Receive(buffer_.bytes.data(), buffer_.bytes.size());
      if (got <= 0) return got;
      buffer_.begin = 0;
      buffer_.end = static_cast<size_t>(got);
    }
    const size_t taken = std::min(size, buffer_.end - buffer_.begin);
    std::memcpy(ptr, buffer_.bytes.data() + buffer_.begin, taken);
    buffer_.begin += taken;
    return static_cast<ssize_t>(taken);
  }

  ssize_t Receive(char* ptr, size_t size) {
    ssize_t got = 0;
    do {
      got = ::recv(sock_, ptr, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
  }

  int sock_;
  ReadBuffer& buffer_;
  int read_timeout_ms_;
  int write_timeout_ms_;
  Deadlines deadlines_;
  RequestState& state_;
  Clock::time_point due_;
  bool head_complete_ = false;
  size_t head_bytes_ = 0;
};

// A body of one plain Content-Length whose bytes are all in the buffer.
bool BodyInHand(const httplib::Request& req, std::size_t buffered) {
  if (req.has_header("Transfer-Encoding") ||
      req.get_header_value_count("Content-Length") != 1) {
    return false;
  }
  const std::string text = req.get_header_value("Content-Length");
  std::size_t length = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), length);
  return error == std::errc() && end == text.data() + text.size() &&
         length <= buffered;
}

void SetTimeout(int sock, int option, int ms) {
  timeval value{};
  value.tv_sec = ms / 1000;
  value.tv_usec = (ms % 1000) * 1000;
  ::setsockopt(sock, SOL_SOCKET, option, &value, sizeof value);
}

// Reads and drops what the client still sends, until it stops, a moment
// passes or enough has come.
void Linger(int sock) {
  ::shutdown(sock, SHUT_WR);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(kLingerMilliseconds);
  std::array<char, 16384> sink;
  std::size_t dropped = 0;
  while (dropped < kLingerBytes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 ||
        !WaitFor(sock, POLLIN, static_cast<int>(left.count()))) {
      break;
    }
    const ssize_t got = ::recv(sock, sink.data(), sink.size(), 0);
    if (got <= 0) break;
    dropped += static_cast<std::size_t>(got);
  }
}

}  // namespace

void ConnectionServer::SetAdopter(std::function<void(socket_t sock)> adopt) {
  adopt_ = std::move(adopt);
}

void ConnectionServer::SetCloseHook(
    std::function<void(socket_t sock)> closing) {
  closing_ = std::move(closing);
}

void ConnectionServer::SetIdleReturn(
    std::function<void(socket_t sock, std::string read_ahead)> wait_for_next) {
  wait_for_next_ = std::move(wait_for_next);
}

void ConnectionServer::SetLingerHandOff(
    std::function<void(socket_t sock)> linger) {
  linger_ = std::move(linger);
}

void ConnectionServer::SetDeadlines(std::chrono::milliseconds head,
                                    std::chrono::milliseconds body) {
  head_deadline_ = head;
  body_deadline_ = body;
}

void ConnectionServer::SetRequestSetup(
    std::function<void(httplib::Request& req)> setup) {
  request_setup_ = std::move(setup);
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
  if (adopt_) {
    adopt_(sock);
    return true;
  }
  return ServeHandedOff(sock, {});
}

bool ConnectionServer::ServeHandedOff(socket_t sock, std::string read_ahead) {
  bool ret = false;
  const int keep_alive_ms = Milliseconds(keep_alive_timeout_sec_, 0);
  SetTimeout(sock, SO_RCVTIMEO,
             Milliseconds(read_timeout_sec_, read_timeout_usec_));
  SetTimeout(sock, SO_SNDTIMEO,
             Milliseconds(write_timeout_sec_, write_timeout_usec_));
  ReadBuffer buffer;
  buffer.end = read_ahead.size();
  buffer.bytes = std::move(read_ahead);
  for (std::size_t count = keep_alive_max_count_;
       count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
    // The next request, polled in slices so that a stopping server does
    // not wait for idle connections.
    bool readable = buffer.begin < buffer.end;
    for (int waited = 0;
         waited < keep_alive_ms && !readable && svr_sock_ != INVALID_SOCKET;
         waited += 100) {
      readable = WaitFor(sock, POLLIN, 100);
    }
    if (!readable) break;

    RequestState state;
    state.sock = sock;
    ConnectionStream stream(
        sock, buffer, Milliseconds(read_timeout_sec_, read_timeout_usec_),
        Milliseconds(write_timeout_sec_, write_timeout_usec_),
        {head_deadline_, body_deadline_}, state);
    bool connection_closed = false;
    current_request = &state;
    ret = process_request(stream, count == 1, connection_closed,
                          [this, &stream, &state](httplib::Request& req) {
                            stream.HeadComplete();
                            state.body_in_hand =
                                BodyInHand(req, stream.buffered());
                            if (request_setup_) request_setup_(req);
                          });
    current_request = nullptr;
    // A head the library refused (or never got whole) leaves the rest of
    // the connection unread: whatever follows is not a request.
    const bool broken_head = !stream.head_complete() && stream.anything_read();
    if (state.close_after_answer || broken_head || stream.HeadCutOff()) {
      if (state.deadline_passed) break;
      if (linger_) {
        ::shutdown(sock, SHUT_WR);
        linger_(sock);
        return ret;
      }
      Linger(sock);
      break;
    }
    if (!ret || connection_closed) break;
    if (wait_for_next_ && count > 1 && svr_sock_ != INVALID_SOCKET) {
      wait_for_next_(
          sock, buffer.bytes.substr(buffer.begin, buffer.end - buffer.begin));
      return ret;
    }
  }
  if (closing_) closing_(sock);
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ret;
}

void CloseConnectionAfterAnswer(httplib::Response& res) {
  res.set_header("Connection", "close");
  if (current_request != nullptr) current_request->close_after_answer = true;
}

std::string ForwardedFor(const httplib::Request& req) {
  const std::size_t lines = req.get_header_value_count("X-Forwarded-For");
  return lines == 0 ? std::string()
                    : req.get_header_value("X-Forwarded-For", lines - 1);
}

bool RequestBodyInHand() {
  return current_request != nullptr && current_request->body_in_hand;
}

bool RequestDeadlinePassed() {
  return current_request != nullptr && current_request->deadline_passed;
}

Clock::time_point RequestStart() {
  return current_request != nullptr ? current_request->start : Clock::now();
}

std::string RequestPeerAddress() {
  std::string ip;
  int port = 0;
  if (current_request != nullptr)
    Address(current_request->sock, true, ip, port);
  return ip;
}

}  // namespace billora
