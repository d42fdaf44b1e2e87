#include "http/ready_answer_loop.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "http/quick_request.h"

namespace billora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReceiveChunk = 16384;
// Answers queued for one connection before its requests wait for them to
// leave.
constexpr std::size_t kMaxQueuedAnswerBytes = 256u * 1024u;
constexpr int kSweepMilliseconds = 500;

struct Connection {
  int fd = -1;
  std::string in;
  std::string out;
  std::size_t out_sent = 0;
  std::size_t answered = 0;
  bool closing = false;       // close once the answers have left
  bool for_full_server = false;  // hand off once the answers have left
  bool peer_done = false;
  std::uint32_t interest = 0;
  Clock::time_point progress = Clock::now();

  bool AnswersQueued() const { return out_sent < out.size(); }
};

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

  void Adopt(int sock) {
    {
      std::lock_guard lock(mutex_);
      if (!stopping_) {
        adopted_.push_back(sock);
        sock = -1;
      }
    }
    if (sock >= 0) {
      ::close(sock);
      return;
    }
    Wake();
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
        } else {
          Serve(*connection, events[i].events);
        }
      }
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
    std::vector<int> adopted;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        adopted.swap(adopted_);
        for (int sock : adopted) ::close(sock);
        return false;
      }
      adopted.swap(adopted_);
    }
    for (int sock : adopted) {
      SetBlocking(sock, false);
      auto connection = std::make_unique<Connection>();
      connection->fd = sock;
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
      connection.in.append(chunk.data(), static_cast<std::size_t>(got));
      connection.progress = Clock::now();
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
      const QuickRequest request = ReadQuickRequest(connection.in);
      if (request.kind == QuickRequestKind::kIncomplete) {
        if (connection.in.size() > options_.max_quick_head) {
          connection.for_full_server = true;
        } else if (connection.peer_done) {
          connection.closing = true;
        }
        break;
      }
      if (request.kind == QuickRequestKind::kOther) {
        connection.for_full_server = true;
        break;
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
      connection.out += last ? found->second.closing : found->second.keep_alive;
      connection.in.erase(0, request.head_length);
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
    const int sock = connection.fd;
    std::string read_ahead = std::move(connection.in);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
    connections_.erase(sock);
    SetBlocking(sock, true);
    hand_off_(sock, std::move(read_ahead));
  }

  void Close(Connection& connection) {
    const int sock = connection.fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
    connections_.erase(sock);
    ::close(sock);
  }

  // Closes connections that stalled: an answer not leaving, a head not
  // arriving, or an idle keep-alive past its time.
  void Sweep(Clock::time_point now) {
    std::vector<Connection*> stalled;
    for (auto& [sock, connection] : connections_) {
      const auto quiet = now - connection->progress;
      const bool over =
          connection->AnswersQueued() ? quiet > options_.write_timeout
          : !connection->in.empty()   ? quiet > options_.read_timeout
                                      : quiet > options_.keep_alive.idle;
      if (over) stalled.push_back(connection.get());
    }
    for (Connection* connection : stalled) Close(*connection);
  }

  void CloseAll() {
    for (auto& [sock, connection] : connections_) ::close(sock);
    connections_.clear();
  }

  ReadyAnswers& answers_;
  const ConnectionHandOff& hand_off_;
  const ReadyAnswerLoopOptions& options_;
  int epoll_ = -1;
  int wake_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<int> adopted_;
  bool stopping_ = false;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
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

void ReadyAnswerLoop::Adopt(int sock) {
  const std::size_t at = next_worker_.fetch_add(1) % workers_.size();
  workers_[at]->Adopt(sock);
}

void ReadyAnswerLoop::Stop() {
  for (auto& worker : workers_) worker->Stop();
}

}  // namespace billora
