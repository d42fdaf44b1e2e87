#include "server/lib/http/loop_worker.h"

#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace billora {
namespace {

constexpr int kSweepMilliseconds = 500;

}  // namespace

ReadyAnswerLoop::Worker::Worker(ReadyAnswers& answers,
                                const ConnectionHandOff& hand_off,
                                const ReadyAnswerLoopOptions& options,
                                WaitingBodies& waiting_bodies)
    : answers_(answers),
      hand_off_(hand_off),
      options_(options),
      waiting_bodies_(waiting_bodies) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = nullptr;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  thread_ = std::thread([this] { Run(); });
}

ReadyAnswerLoop::Worker::~Worker() {
  Stop();
  ::close(wake_);
  ::close(epoll_);
}

void ReadyAnswerLoop::Worker::Run() {
  // A request arriving wakes the loop but does not take the core from the
  // thread running there: the loop runs once that thread is done or its
  // time is up, and then finds a batch of requests rather than one. Woken
  // for every request, it spent more on switching than on answering; on an
  // idle core it runs at once all the same.
  sched_param no_priority{};
  ::sched_setscheduler(0, SCHED_BATCH, &no_priority);
  std::array<epoll_event, 256> events;
  Clock::time_point swept = Clock::now();
  for (;;) {
    const int ready =
        ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                     kSweepMilliseconds);
    now_ = Clock::now();
    wall_now_ = std::chrono::system_clock::now();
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
    if (now_ - swept >= std::chrono::milliseconds(kSweepMilliseconds)) {
      Sweep(now_);
      swept = now_;
    }
  }
}

void ReadyAnswerLoop::Worker::Want(Connection& connection,
                                   std::uint32_t interest) {
  if (connection.interest == interest) return;
  connection.interest = interest;
  epoll_event event{};
  // Edge-triggered: an event is not raised again for bytes that stay
  // unread, which saves polling every answered connection once more.
  // Changing the interest looks at the socket afresh.
  event.events = interest | EPOLLET;
  event.data.ptr = &connection;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
}

void ReadyAnswerLoop::Worker::Close(Connection& connection) {
  EndBodyWait(connection);
  const int sock = connection.fd;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
  Retire(connection);
  if (options_.closing) options_.closing(sock);
  ::close(sock);
}

// Leaves the connection's memory in place until the current batch of
// events is done; its descriptor may be reused at once.
void ReadyAnswerLoop::Worker::Retire(Connection& connection) {
  const auto found = connections_.find(connection.fd);
  connection.fd = -1;
  if (found == connections_.end()) return;
  retired_.push_back(std::move(found->second));
  connections_.erase(found);
}

// A lingering connection first: its answer has gone, and only what its
// client still sends is being dropped. Then connections waiting for a
// request (nothing to send, no request whole) that are past their grace;
// the newest of them is given up first, as the older ones have shown they
// are there for longer.
bool ReadyAnswerLoop::Worker::ShedNewestIdle() {
  const Clock::time_point now = Clock::now();
  Connection* newest = nullptr;
  for (auto& [sock, connection] : connections_) {
    if (connection->lingering) {
      newest = connection.get();
      break;
    }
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

void ReadyAnswerLoop::Worker::CloseAll() {
  for (auto& [sock, connection] : connections_) {
    if (options_.closing) options_.closing(sock);
    ::close(sock);
  }
  connections_.clear();
}

}  // namespace billora
