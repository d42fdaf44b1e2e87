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

#include "server/lib/http/ready_answers.h"

namespace billora {

class RequestLog;
class TrustedProxies;
class WaitingBodies;

struct ReadyAnswerLoopOptions {
  int threads = 1;
  KeepAlive keep_alive;
  std::chrono::milliseconds read_timeout{10000};  // a head arriving
  std::chrono::milliseconds write_timeout{5000};  // an answer leaving
  // A head longer than this many bytes, whole or not, goes to the full
  // server, which refuses it: both take heads up to the same length.
  std::size_t max_quick_head = 8192;
  // A head must be whole within this of its first byte, however steadily
  // it trickles in.
  std::chrono::milliseconds head_deadline{10000};
  // When the connections are too many, a connection younger than this is
  // not given up for a newcomer: its request is on its way.
  std::chrono::milliseconds shed_grace{200};
  // A body announced with a plain Content-Length of at most `max_body`
  // bytes is read here, within `body_deadline` of the head's end, before
  // the connection goes to the full server, so that no thread of it waits
  // for a slow body. At most `max_waiting_body_bytes` are announced by the
  // bodies waited for at once, and at most
  // `max_waiting_body_bytes_per_address` by those of one client address
  // (not counting a trusted proxy's): beyond, the full server reads them,
  // on the few threads it lets read bodies. One address's share holds a
  // school's class uploading at once, and the shares of many addresses
  // leave room for others.
  std::size_t max_body = 0;  // 0: bodies are left to the full server
  std::chrono::milliseconds body_deadline{30000};
  std::size_t max_waiting_body_bytes = 256u * 1024u * 1024u;
  std::size_t max_waiting_body_bytes_per_address = 2u * 1024u * 1024u;
  // Called with a connection's socket just before the loop closes it.
  std::function<void(int sock)> closing;
  // Every answer sent is recorded here, when set.
  RequestLog* log = nullptr;
  const TrustedProxies* trusted_proxies = nullptr;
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

  // Takes a freshly accepted connection from `client`, or one given back
  // between requests with the bytes of the next already read; from any
  // thread.
  void Adopt(int sock, std::string client = {}, std::string read_ahead = {});

  // Takes a connection that is to be closed once its client has stopped
  // sending (or a moment has passed, or enough has come): a refused
  // request's unread rest is dropped here, so that the refusal reaches a
  // client that writes its whole request before it reads, and no thread
  // waits for that. Its sending side is shut already.
  void Linger(int sock, std::string client = {});

  // Closes the newest idle connection past its grace (one waiting for a
  // request), so that a newcomer can take its place; false when there is
  // none. From any thread but the loop's.
  bool ShedIdle();

  // Closes every connection still here and ends the threads. Connections
  // already handed off are not touched.
  void Stop();

 private:
  class Worker;
  const ConnectionHandOff hand_off_;
  const ReadyAnswerLoopOptions options_;
  std::unique_ptr<WaitingBodies> waiting_bodies_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<std::size_t> next_worker_{0};
};

}  // namespace billora
