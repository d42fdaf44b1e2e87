#include "http/ready_answer_loop.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "http/client_address.h"
#include "http/connection_gate.h"
#include "http/quick_request.h"
#include "http/request_log.h"
#include "http/upload_limits.h"

namespace billora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReceiveChunk = 16384;
// Answers queued for one connection before its requests wait for them to
// leave.
constexpr std::size_t kMaxQueuedAnswerBytes = 256u * 1024u;
constexpr int kSweepMilliseconds = 500;
// How long a caller waits for a loop to give up an idle connection.
constexpr auto kShedWait = std::chrono::milliseconds(50);
constexpr std::string_view kBodyTimedOut =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\n"
    "Content-Length: 0\r\n\r\n";

// Browsers and the program end the lines of a head with CR LF.
constexpr std::string_view kBareLineFeedRefused =
    "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n"
    "Content-Length: 0\r\n\r\n";

struct Connection {
  int fd = -1;
  std::string client;
  std::string in;
  std::string out;
  std::size_t out_sent = 0;
  std::size_t answered = 0;
  bool closing = false;       // close once the answers have left
  bool for_full_server = false;  // hand off once the answers have left
  bool peer_done = false;
  std::uint32_t interest = 0;
  Clock::time_point accepted = Clock::now();
  Clock::time_point progress = accepted;
  Clock::time_point head_started = accepted;  // when `in` was last empty
  // A body being waited for: the bytes of head and body, what it reserved
  // of the loop's budget, and its address's reader.
  std::size_t body_wanted = 0;
  std::size_t body_reserved = 0;
  Clock::time_point body_started;
  std::string reader_address;

  bool AnswersQueued() const { return out_sent < out.size(); }
};

// Bytes of an answer's body: what follows its head.
std::size_t BodyBytes(const std::string& answer) {
  const std::size_t head_end = answer.find("\r\n\r\n");
  return head_end == std::string::npos ? 0 : answer.size() - head_end - 4;
}

int Status(const std::string& answer) {
  // "HTTP/1.1 200 ..."
  if (answer.size() < 12) return 0;
  return (answer[9] - '0') * 100 + (answer[10] - '0') * 10 + (answer[11] - '0');
}

void SetBlocking(int sock, bool blocking) {
  const int flags = ::fcntl(sock, F_GETFL, 0);
  if (flags < 0) return;
  ::fcntl(sock, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

}  // namespace

class ReadyAnswerLoop::Worker {
 public:
  Worker(ReadyAnswers& answers, const ConnectionHandOff& hand_off,
         const ReadyAnswerLoopOptions& options)
      : answers_(answers), hand_off_(hand_off), options_(options) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    thread_ = std::thread([this] { Run(); });
  }

  ~Worker() {
    Stop();
    ::close(wake_);
    ::close(epoll_);
  }

  void Adopt(int sock, std::string client) {
    {
      std::lock_guard lock(mutex_);
      if (!stopping_) {
        adopted_.push_back({sock, std::move(client)});
        sock = -1;
      }
    }
    if (sock >= 0) {
      if (options_.closing) options_.closing(sock);
      ::close(sock);
      return;
    }
    Wake();
  }

  bool ShedIdle() {
    std::future<bool> shed;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return false;
      shed_requests_.emplace_back();
      shed = shed_requests_.back().get_future();
    }
    Wake();
    return shed.wait_for(kShedWait) == std::future_status::ready && shed.get();
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
  }

  void Run() {
    std::array<epoll_event, 256> events;
    Clock::time_point swept = Clock::now();
    for (;;) {
      const int ready = ::epoll_wait(epoll_, events.data(),
                                     static_cast<int>(events.size()),
                                     kSweepMilliseconds);
      for (int i = 0; i < ready; ++i) {
        auto* connection = static_cast<Connection*>(events[i].data.ptr);
        if (connection == nullptr) {
          if (!TakeAdopted()) {
            CloseAll();
            return;
          }
        } else if (connection->fd >= 0) {
          Serve(*connection, events[i].events);
        }
      }
      // Events later in the batch may name a connection closed earlier in
      // it: it is freed only now.
      retired_.clear();
      const Clock::time_point now = Clock::now();
      if (now - swept >= std::chrono::milliseconds(kSweepMilliseconds)) {
        Sweep(now);
        swept = now;
      }
    }
  }

  // False when the loop is to end.
  bool TakeAdopted() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
    std::vector<Adopted> adopted;
    std::vector<std::promise<bool>> shed_requests;
    {
      std::lock_guard lock(mutex_);
      adopted.swap(adopted_);
      shed_requests.swap(shed_requests_);
      if (stopping_) {
        for (const Adopted& a : adopted) {
          if (options_.closing) options_.closing(a.sock);
          ::close(a.sock);
        }
        for (auto& request : shed_requests) request.set_value(false);
        return false;
      }
    }
    for (auto& request : shed_requests) request.set_value(ShedNewestIdle());
    for (Adopted& a : adopted) {
      const int sock = a.sock;
      SetBlocking(sock, false);
      auto connection = std::make_unique<Connection>();
      connection->fd = sock;
      connection->client = std::move(a.client);
      Connection* raw = connection.get();
      connections_.emplace(sock, std::move(connection));
      raw->interest = EPOLLIN;
      epoll_event event{};
      event.events = raw->interest;
      event.data.ptr = raw;
      if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, sock, &event) != 0) Close(*raw);
    }
    return true;
  }

  void Serve(Connection& connection, std::uint32_t events) {
    if ((events & EPOLLOUT) != 0 && !Flush(connection)) return;
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 &&
        !connection.AnswersQueued()) {
      if (!Receive(connection)) return;
    }
    Process(connection);
  }

  // False when the connection was closed.
  bool Receive(Connection& connection) {
    std::array<char, kReceiveChunk> chunk;
    const ssize_t got = ::recv(connection.fd, chunk.data(), chunk.size(), 0);
    if (got > 0) {
      const Clock::time_point now = Clock::now();
      if (connection.in.empty()) connection.head_started = now;
      connection.in.append(chunk.data(), static_cast<std::size_t>(got));
      connection.progress = now;
      return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      return true;
    }
    if (got < 0) {
      Close(connection);
      return false;
    }
    connection.peer_done = true;
    return true;
  }

  // Answers what can be answered, sends, and hands off or closes when that
  // is next.
  void Process(Connection& connection) {
    std::shared_ptr<const ReadyAnswerTable> table;
    while (!connection.closing && !connection.for_full_server &&
           connection.out.size() - connection.out_sent < kMaxQueuedAnswerBytes) {
      if (connection.body_wanted > 0) {
        if (connection.in.size() < connection.body_wanted) {
          if (connection.peer_done) connection.closing = true;
          break;
        }
        EndBodyWait(connection);
        connection.for_full_server = true;
        break;
      }
      const QuickRequest request = ReadQuickRequest(connection.in);
      if (request.kind == QuickRequestKind::kIncomplete) {
        if (connection.in.size() > options_.max_quick_head) {
          connection.for_full_server = true;
        } else if (connection.peer_done) {
          connection.closing = true;
        }
        break;
      }
      if (request.kind == QuickRequestKind::kBareLineFeed) {
        connection.out += kBareLineFeedRefused;
        connection.in.clear();
        connection.closing = true;
        break;
      }
      if (request.kind == QuickRequestKind::kOther) {
        if (!StartBodyWait(connection)) connection.for_full_server = true;
        continue;
      }
      if (!table) table = answers_.Current();
      const auto found = table->find(std::string(request.path));
      if (found == table->end() ||
          (found->second.compressible && request.accepts_encoding)) {
        connection.for_full_server = true;
        break;
      }
      ++connection.answered;
      const bool last = request.close ||
                        connection.answered >= options_.keep_alive.requests;
      const std::string& answer =
          last ? found->second.closing : found->second.keep_alive;
      connection.out += answer;
      if (options_.log != nullptr) Log(connection, request, answer);
      connection.in.erase(0, request.head_length);
      if (!connection.in.empty()) connection.head_started = Clock::now();
      connection.closing = last;
    }
    if (connection.AnswersQueued() && !Flush(connection)) return;
    if (connection.AnswersQueued()) {
      Want(connection, EPOLLOUT);
    } else if (connection.for_full_server) {
      HandOff(connection);
    } else if (connection.closing) {
      Close(connection);
    } else {
      Want(connection, EPOLLIN);
    }
  }

  // Sends what it can; false when the connection was closed.
  bool Flush(Connection& connection) {
    while (connection.AnswersQueued()) {
      const ssize_t sent =
          ::send(connection.fd, connection.out.data() + connection.out_sent,
                 connection.out.size() - connection.out_sent,
                 MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) {
        connection.out_sent += static_cast<std::size_t>(sent);
        connection.progress = Clock::now();
        continue;
      }
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      Close(connection);
      return false;
    }
    connection.out.clear();
    connection.out_sent = 0;
    return true;
  }

  void Want(Connection& connection, std::uint32_t interest) {
    if (connection.interest == interest) return;
    connection.interest = interest;
    epoll_event event{};
    event.events = interest;
    event.data.ptr = &connection;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
  }

  void HandOff(Connection& connection) {
    EndBodyWait(connection);
    const int sock = connection.fd;
    std::string read_ahead = std::move(connection.in);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
    Retire(connection);
    SetBlocking(sock, true);
    hand_off_(sock, std::move(read_ahead));
  }

  // True when the connection's body is to be waited for here.
  bool StartBodyWait(Connection& connection) {
    if (options_.max_body == 0) return false;
    const std::optional<AnnouncedLength> announced =
        ReadAnnouncedLength(connection.in);
    if (!announced || announced->body_length == 0 ||
        announced->body_length > options_.max_body ||
        waiting_body_bytes_ + announced->body_length >
            options_.max_waiting_body_bytes /
                static_cast<std::size_t>(std::max(1, options_.threads))) {
      return false;
    }
    // Behind a trusted proxy the address is the proxy's: the full server
    // reads the forwarded one once the body is here.
    if (options_.upload_limits != nullptr &&
        (options_.trusted_proxies == nullptr ||
         !options_.trusted_proxies->Trusts(connection.client))) {
      std::string address = AddressKey(connection.client);
      // An address that holds all its readers is refused by the full
      // server at once.
      if (!options_.upload_limits->TryEnterReader(address)) return false;
      connection.reader_address = std::move(address);
    }
    connection.body_wanted = announced->head_length + announced->body_length;
    connection.body_reserved = announced->body_length;
    connection.body_started = Clock::now();
    waiting_body_bytes_ += connection.body_reserved;
    return true;
  }

  void EndBodyWait(Connection& connection) {
    if (connection.body_wanted == 0) return;
    waiting_body_bytes_ -= connection.body_reserved;
    if (!connection.reader_address.empty()) {
      options_.upload_limits->LeaveReader(connection.reader_address);
      connection.reader_address.clear();
    }
    connection.body_wanted = 0;
    connection.body_reserved = 0;
  }

  void Log(const Connection& connection, const QuickRequest& request,
           const std::string& answer) {
    RequestLogEntry entry;
    std::string forwarded_client;
    entry.client = connection.client;
    if (!request.forwarded_for.empty() && options_.trusted_proxies != nullptr &&
        options_.trusted_proxies->Trusts(connection.client)) {
      forwarded_client = ClientAddress(connection.client, request.forwarded_for,
                                       *options_.trusted_proxies);
      entry.client = forwarded_client;
    }
    entry.method = "GET";
    entry.path = request.path;
    entry.status = Status(answer);
    entry.bytes = BodyBytes(answer);
    entry.duration = Clock::now() - connection.progress;
    options_.log->Record(entry);
  }

  void Close(Connection& connection) {
    EndBodyWait(connection);
    const int sock = connection.fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
    Retire(connection);
    if (options_.closing) options_.closing(sock);
    ::close(sock);
  }

  // Leaves the connection's memory in place until the current batch of
  // events is done; its descriptor may be reused at once.
  void Retire(Connection& connection) {
    const auto found = connections_.find(connection.fd);
    connection.fd = -1;
    if (found == connections_.end()) return;
    retired_.push_back(std::move(found->second));
    connections_.erase(found);
  }

  // Connections waiting for a request (nothing to send, no request whole)
  // that are past their grace; the newest of them is given up first, as
  // the older ones have shown they are there for longer.
  bool ShedNewestIdle() {
    const Clock::time_point now = Clock::now();
    Connection* newest = nullptr;
    for (auto& [sock, connection] : connections_) {
      if (connection->AnswersQueued() || connection->for_full_server ||
          connection->body_wanted > 0 ||
          now - connection->accepted < options_.shed_grace) {
        continue;
      }
      if (newest == nullptr || connection->accepted > newest->accepted) {
        newest = connection.get();
      }
    }
    if (newest == nullptr) return false;
    Close(*newest);
    return true;
  }

  // Closes connections that stalled: an answer not leaving, a head not
  // arriving (or not whole by its deadline), or an idle keep-alive past its
  // time.
  void Sweep(Clock::time_point now) {
    std::vector<Connection*> stalled;
    std::vector<Connection*> body_late;
    for (auto& [sock, connection] : connections_) {
      // Reading earlier answers slowly does not put off the body's
      // deadline.
      if (connection->body_wanted > 0) {
        if (now - connection->body_started > options_.body_deadline) {
          body_late.push_back(connection.get());
        } else if (connection->AnswersQueued() &&
                   now - connection->progress > options_.write_timeout) {
          stalled.push_back(connection.get());
        }
        continue;
      }
      const auto quiet = now - connection->progress;
      const bool over =
          connection->AnswersQueued()
              ? quiet > options_.write_timeout
          : !connection->in.empty()
              ? quiet > options_.read_timeout ||
                    now - connection->head_started > options_.head_deadline
              : quiet > options_.keep_alive.idle;
      if (over) stalled.push_back(connection.get());
    }
    for (Connection* connection : stalled) Close(*connection);
    for (Connection* connection : body_late) {
      [[maybe_unused]] const ssize_t sent =
          ::send(connection->fd, kBodyTimedOut.data(), kBodyTimedOut.size(),
                 MSG_NOSIGNAL | MSG_DONTWAIT);
      if (options_.log != nullptr) LogBodyTimedOut(*connection, now);
      Close(*connection);
    }
  }

  void LogBodyTimedOut(const Connection& connection, Clock::time_point now) {
    // The head is whole: it announced the body being waited for.
    const std::string_view head(connection.in);
    const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
    const std::size_t method_end = std::min(line.find(' '), line.size());
    std::string_view target = line.substr(method_end);
    target.remove_prefix(std::min<std::size_t>(1, target.size()));
    target = target.substr(0, target.find_first_of(" ?"));
    RequestLogEntry entry;
    entry.client = connection.client;
    entry.method = line.substr(0, method_end);
    entry.path = target;
    entry.status = Status(std::string(kBodyTimedOut));
    entry.duration = now - connection.body_started;
    options_.log->Record(entry);
  }

  void CloseAll() {
    for (auto& [sock, connection] : connections_) {
      if (options_.closing) options_.closing(sock);
      ::close(sock);
    }
    connections_.clear();
  }

  struct Adopted {
    int sock;
    std::string client;
  };

  ReadyAnswers& answers_;
  const ConnectionHandOff& hand_off_;
  const ReadyAnswerLoopOptions& options_;
  int epoll_ = -1;
  int wake_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Adopted> adopted_;
  std::vector<std::promise<bool>> shed_requests_;
  bool stopping_ = false;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Connection>> retired_;
  std::size_t waiting_body_bytes_ = 0;
};

ReadyAnswerLoop::ReadyAnswerLoop(ReadyAnswers& answers,
                                 ConnectionHandOff hand_off,
                                 ReadyAnswerLoopOptions options)
    : hand_off_(std::move(hand_off)), options_(options) {
  const int threads = std::max(1, options_.threads);
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<Worker>(answers, hand_off_, options_));
  }
}

ReadyAnswerLoop::~ReadyAnswerLoop() { Stop(); }

void ReadyAnswerLoop::Adopt(int sock, std::string client) {
  const std::size_t at = next_worker_.fetch_add(1) % workers_.size();
  workers_[at]->Adopt(sock, std::move(client));
}

bool ReadyAnswerLoop::ShedIdle() {
  const std::size_t first = next_worker_.load();
  for (std::size_t i = 0; i < workers_.size(); ++i) {
    if (workers_[(first + i) % workers_.size()]->ShedIdle()) return true;
  }
  return false;
}

void ReadyAnswerLoop::Stop() {
  for (auto& worker : workers_) worker->Stop();
}

}  // namespace billora
