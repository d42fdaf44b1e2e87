#pragma once
// HTTP for the online channel, without blocking: requests run side by side
// on one libcurl multi handle and move on only when Poll() is called, so
// the caller decides when to wait and can keep its event loop running in
// between (wait.h). Every request has a connect and a total timeout, so a
// dead server ends in an error instead of a hang. Cookies are shared by all
// requests of a session, as a browser and its system share them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/expected.h"

namespace billora {

struct HttpOptions {
  std::chrono::milliseconds connect_timeout{10000};
  std::chrono::milliseconds total_timeout{30000};
  // A response body beyond this is cut off as an error; packages and pages
  // are small, and a stuck or hostile server must not fill memory.
  std::size_t max_body_bytes = 32u * 1024u * 1024u;
  std::string user_agent = "MyApp";
};

struct HttpRequest {
  std::string url;
  bool post = false;
  std::string body;          // POST only
  std::string content_type;  // POST only
  // Ask every cache on the way for a fresh copy from the server.
  bool bypass_caches = false;
  // Read the body to its end but keep none of it.
  bool discard_body = false;
  std::optional<std::chrono::milliseconds> total_timeout;
};

struct HttpResponse {
  // An error when there is no answer: no connection, a timeout (kTimedOut),
  // an answer over the body limit (kTooLarge), a cancelled request. The
  // message is Hungarian (CP1250), since the desktop program may show it.
  Expected<void> transfer;
  long status = 0;
  std::string final_url;  // after redirects
  std::string content_type;
  std::string body;

  bool answered() const { return transfer.ok(); }
  // The server answered with a 2xx status.
  bool succeeded() const { return answered() && status >= 200 && status < 300; }
};

// The Hungarian phrase (CP1250, lower case) for a libcurl result code:
// libcurl's own texts are English, and the station's user reads Hungarian.
std::string TransferFailureText(int curl_code);

class HttpSession {
 public:
  using TransferId = std::uint64_t;
  using Completion = std::function<void(HttpResponse)>;

  explicit HttpSession(HttpOptions options = {});
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  const HttpOptions& options() const { return options_; }

  // Only http and https addresses are fetched, redirects included. `done`
  // runs inside a later Poll() (never inside Start), once.
  TransferId Start(HttpRequest request, Completion done);

  // Ends a transfer without running its completion.
  void Cancel(TransferId id);

  // Moves every transfer on as far as it can without blocking and runs the
  // completions of those that ended.
  void Poll();

  // Waits at most `max_wait` for network activity, then Poll()s.
  void PollWaiting(std::chrono::milliseconds max_wait);

  bool InFlight(TransferId id) const;
  bool Idle() const;

 private:
  struct Transfer;

  static std::size_t ReceiveBody(char* data, std::size_t size,
                                 std::size_t count, void* user);
  void Finish(Transfer& transfer, int code);

  HttpOptions options_;
  void* multi_ = nullptr;  // CURLM
  void* share_ = nullptr;  // CURLSH
  TransferId next_id_ = 1;
  std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
};

// Runs one request to its end: PollWaiting in short steps, calling `yield`
// between them so that the caller's event loop keeps running.
HttpResponse FetchNow(HttpSession& session, HttpRequest request,
                      const std::function<void()>& yield);

}  // namespace billora
