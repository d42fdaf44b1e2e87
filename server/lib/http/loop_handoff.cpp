/*
 * Carries work between other threads and one loop thread. Adopt and ShedIdle append to queues
 * under the mutex and then write to the eventfd; the loop thread, woken by that, runs TakeAdopted,
 * which swaps the queues out, answers each shed request and registers each adopted socket
 * non-blocking and edge-triggered. HandOff goes the other way: it takes a socket out of epoll,
 * makes it blocking again and passes it on with its unread bytes. Once Stop sets stopping_, queued
 * and newly adopted sockets are closed instead of served.
 */
#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/lib/http/loop_worker.h"

namespace billora {
namespace {

// How long a caller waits for a loop to give up an idle connection.
constexpr auto kShedWait = std::chrono::milliseconds(50);

// When F_GETFL fails, the socket's flags are left as they were.
void SetBlocking(int sock, bool blocking) {
  const int flags = ::fcntl(sock, F_GETFL, 0);
  if (flags < 0) return;
  ::fcntl(sock, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

}  // namespace

void ReadyAnswerLoop::Worker::Adopt(int sock, std::string client,
                                    std::string read_ahead, bool linger) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      adopted_.push_back(
          {sock, std::move(client), std::move(read_ahead), linger});
      // -1 marks the socket as now owned by the queue; a socket still held here is closed below.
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

// True only when the loop gave up a connection within kShedWait; false when it is stopping, found
// nothing to shed or did not answer in time.
bool ReadyAnswerLoop::Worker::ShedIdle() {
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

void ReadyAnswerLoop::Worker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
}

void ReadyAnswerLoop::Worker::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

// False when the loop is to end.
bool ReadyAnswerLoop::Worker::TakeAdopted() {
  std::uint64_t count = 0;
  // Draining the counter before taking the queues means a Wake that comes after this read raises a
  // fresh event, so its item is not lost.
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
    // The loop's reads and writes must not block its thread.
    SetBlocking(sock, false);
    auto connection = std::make_unique<Connection>();
    connection->fd = sock;
    connection->client = std::move(a.client);
    connection->in = std::move(a.read_ahead);
    connection->lingering = a.linger;
    Connection* raw = connection.get();
    connections_.emplace(sock, std::move(connection));
    raw->interest = EPOLLIN;
    epoll_event event{};
    event.events = raw->interest | EPOLLET;
    // Run casts this pointer back to the Connection; nullptr is kept for the eventfd.
    event.data.ptr = raw;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, sock, &event) != 0) {
      // Close finds the connection in connections_ by its descriptor, so it must already be there.
      Close(*raw);
    } else if (!raw->in.empty()) {
      // Bytes already here raise no event of their own.
      Process(*raw);
    }
  }
  return true;
}

void ReadyAnswerLoop::Worker::HandOff(Connection& connection) {
  // Releases any reserved body allowance before the connection stops being this loop's.
  EndBodyWait(connection);
  const int sock = connection.fd;
  std::string read_ahead = std::move(connection.in);
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
  Retire(connection);
  SetBlocking(sock, true);
  hand_off_(sock, std::move(read_ahead));
}

}  // namespace billora
