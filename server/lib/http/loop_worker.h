#pragma once
// One thread of the download loop and the connections it serves. Only its
// own thread touches the connections; other threads reach it through a
// queue and an eventfd that wakes its epoll_wait.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/lib/http/loop_connection.h"
#include "server/lib/http/quick_request.h"
#include "server/lib/http/ready_answer_loop.h"
#include "server/lib/http/ready_answers.h"
#include "server/lib/http/waiting_bodies.h"

namespace billora {

class ReadyAnswerLoop::Worker {
 public:
  Worker(ReadyAnswers& answers, const ConnectionHandOff& hand_off,
         const ReadyAnswerLoopOptions& options, WaitingBodies& waiting_bodies);
  ~Worker();

  // From any thread (loop_handoff.cpp).
  void Adopt(int sock, std::string client, std::string read_ahead, bool linger);
  bool ShedIdle();
  void Stop();

 private:
  using Clock = loop_detail::Clock;
  using Connection = loop_detail::Connection;

  struct Adopted {
    int sock;
    std::string client;
    std::string read_ahead;
    bool linger;
  };

  // The loop itself and its table of connections (loop_worker.cpp).
  void Run();
  void Want(Connection& connection, std::uint32_t interest);
  void Close(Connection& connection);
  void Retire(Connection& connection);
  bool ShedNewestIdle();
  void CloseAll();

  // What passes between the loop's thread and the others (loop_handoff.cpp).
  void Wake();
  bool TakeAdopted();
  void HandOff(Connection& connection);

  // Answers on their way out of one Process call: views of the ready
  // answers (or of constant refusals), sent in one call without a copy;
  // only what the socket does not take is copied to the connection.
  struct Outgoing {
    static constexpr std::size_t kMostPieces = 16;
    std::array<std::string_view, kMostPieces> pieces;
    std::size_t count = 0;
    std::size_t bytes = 0;
  };

  // A connection's requests, answers and deadlines (loop_connection.cpp).
  void Serve(Connection& connection, std::uint32_t events);
  bool Receive(Connection& connection);
  void DropLingering(Connection& connection);
  void Process(Connection& connection);
  bool Answer(Connection& connection);
  static void Queue(Connection& connection, Outgoing& outgoing,
                    std::string_view answer);
  bool SendOutgoing(Connection& connection, Outgoing& outgoing);
  bool Flush(Connection& connection);
  bool StartBodyWait(Connection& connection);
  void EndBodyWait(Connection& connection);
  const ReadyAnswerTable& CurrentTable();
  void Log(const Connection& connection, const QuickRequest& request,
           int status, std::size_t body_bytes);
  void Sweep(Clock::time_point now);
  void LogBodyTimedOut(const Connection& connection, Clock::time_point now);

  ReadyAnswers& answers_;
  const ConnectionHandOff& hand_off_;
  const ReadyAnswerLoopOptions& options_;
  WaitingBodies& waiting_bodies_;
  int epoll_ = -1;
  int wake_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Adopted> adopted_;
  std::vector<std::promise<bool>> shed_requests_;
  bool stopping_ = false;
  // The clocks, read once for each batch of events rather than for each
  // request.
  Clock::time_point now_ = Clock::now();
  std::chrono::system_clock::time_point wall_now_ =
      std::chrono::system_clock::now();
  // The ready answers of the content last seen, kept by this thread so that
  // a download takes no lock.
  std::shared_ptr<const ReadyAnswerTable> table_;
  std::uint64_t table_generation_ = 0;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Connection>> retired_;
};

}  // namespace billora
