#pragma once
// Connections that ask for the content's packages and lists are served by a
// few event-loop threads from ready answers: at a competition start
// hundreds of clients fetch the same packages at once, and a thread per
// connection would spend its time switching between them. The first
// request that is not such a download (an upload, a page, a marker, an
// unusual or broken request) hands the connection, with the bytes already
// read, to the full server for the rest of its life.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "http/ready_answers.h"

namespace billora {


struct ReadyAnswerLoopOptions {
  int threads = 1;
  KeepAlive keep_alive;
  std::chrono::milliseconds read_timeout{10000};  // a head arriving
  std::chrono::milliseconds write_timeout{5000};  // an answer leaving
  // A head not complete within this many bytes goes to the full server,
  // which has its own, larger limit.
  std::size_t max_quick_head = 8192;
};

// Receives a connection's socket, in blocking mode, and the bytes read from
// it that no answer has used; from then on the socket is its to close.
using ConnectionHandOff = std::function<void(int sock, std::string read_ahead)>;

class ReadyAnswerLoop {
 public:
  ReadyAnswerLoop(ReadyAnswers& answers, ConnectionHandOff hand_off,
                  ReadyAnswerLoopOptions options);
  ~ReadyAnswerLoop();
  ReadyAnswerLoop(const ReadyAnswerLoop&) = delete;
  ReadyAnswerLoop& operator=(const ReadyAnswerLoop&) = delete;

  // Takes a freshly accepted connection; from any thread.
  void Adopt(int sock);

  // Closes every connection still here and ends the threads. Connections
  // already handed off are not touched.
  void Stop();

 private:
  class Worker;
  const ConnectionHandOff hand_off_;
  const ReadyAnswerLoopOptions options_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<std::size_t> next_worker_{0};
};

}  // namespace billora
