#pragma once
// httplib's server with the connections served by our own loop, for three
// things the library's loop in the version we build against does not do:
//  - a handler can end the connection after its answer, which it must when
//    it refuses a body it has not read: the library would take the unread
//    body for the next request;
//  - answers are written with MSG_NOSIGNAL, so a client that resets the
//    connection cannot raise SIGPIPE;
//  - the head of a request is limited in size; the library reads a request
//    line without "\n" for as long as the client sends one;
//  - a head and a body each have an overall deadline, not only one per
//    read, so a client sending a byte now and then cannot hold a thread;
//  - after any error in reading a request the connection is closed: what
//    follows a broken head or body must never be read as a request.
// Requests themselves are read, routed and answered by the library.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace billora {

// Longer than any request line and header block a browser or the client
// sends.
inline constexpr std::size_t kMaxRequestHeadBytes = 64u * 1024u;

// After a refusal the server still reads (and drops) what the client is
// sending, for a moment and up to a limit, so that the answer reaches a
// client that writes its whole body before it reads: closing at once with
// unread data resets the connection under the client's feet.
inline constexpr int kLingerMilliseconds = 1000;
inline constexpr std::size_t kLingerBytes = 2u * 1024u * 1024u;

class ConnectionServer : public httplib::Server {
 public:
  // Every accepted connection goes to `adopt`, when set, instead of being
  // served here.
  void SetAdopter(std::function<void(socket_t sock)> adopt);
  // Called with each connection served here just before it is closed.
  void SetCloseHook(std::function<void(socket_t sock)> closing);
  // When set, a connection that has been answered and stays open goes to
  // `wait_for_next`, with whatever of the next request was read with the
  // last one, instead of holding its thread until the client's next head is
  // whole: a client that sends half a head behind a whole request would
  // otherwise keep the thread to the head's deadline.
  void SetIdleReturn(
      std::function<void(socket_t sock, std::string read_ahead)> wait_for_next);
  // When set, a connection closed after a refusal whose request was not
  // read to its end goes, its sending side shut, to `linger` (which reads
  // and drops what still comes, then closes it) instead of lingering on
  // its thread.
  void SetLingerHandOff(std::function<void(socket_t sock)> linger);
  // A request's head must arrive whole within `head` of its first byte, and
  // its body within `body` of the head's end, however steadily it trickles.
  void SetDeadlines(std::chrono::milliseconds head,
                    std::chrono::milliseconds body);
  // Called with each request whose head has been read, before it is
  // routed.
  void SetRequestSetup(std::function<void(httplib::Request& req)> setup);

  // Serves a connection (blocking) whose first bytes were read elsewhere,
  // and closes it.
  bool ServeHandedOff(socket_t sock, std::string read_ahead);

 private:
  bool process_and_close_socket(socket_t sock) override;

  std::function<void(socket_t sock)> adopt_;
  std::function<void(socket_t sock)> closing_;
  std::function<void(socket_t sock, std::string read_ahead)> wait_for_next_;
  std::function<void(socket_t sock)> linger_;
  std::function<void(httplib::Request& req)> request_setup_;
  std::chrono::milliseconds head_deadline_{10000};
  std::chrono::milliseconds body_deadline_{30000};
};

// Called by a handler: the connection it is answering ends after the
// answer, which says so ("Connection: close"). Outside a handler of a
// ConnectionServer only the header is set.
void CloseConnectionAfterAnswer(httplib::Response& res);

// The request's last X-Forwarded-For line: a proxy adds its own line after
// whatever the client sent, so only the last one is the proxy's word.
std::string ForwardedFor(const httplib::Request& req);

// Called by a handler: true when the request it is answering stopped
// arriving at its deadline.
bool RequestDeadlinePassed();

// Called by a handler: true when the body of the request it is answering
// has been read already (it came with the head, or was waited for before
// the connection reached this thread), so reading it cannot hold the
// thread.
bool RequestBodyInHand();

// When the request being answered on this thread began: its head complete
// (or, for a head that was refused, its first byte).
std::chrono::steady_clock::time_point RequestStart();

// The peer address of the connection the request being answered on this
// thread came on; the library notes it only once a head has been read
// whole, so a refused head has it from here alone. Empty outside a request.
std::string RequestPeerAddress();

}  // namespace billora
