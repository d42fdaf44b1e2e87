#pragma once
// The whole HTTP answers (head and body) of the content's packages and
// lists, built once per content and handed out as they are. They are
// byte for byte what the full server's resource route answers.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace billora {

class ContentSource;
struct ContentBundle;

struct ReadyAnswer {
  std::string keep_alive;  // the connection stays open
  std::string closing;     // "Connection: close"
  // The full server may compress such a body for a client that accepts an
  // encoding, so the ready bytes only serve clients that do not.
  bool compressible = false;
};

using ReadyAnswerTable = std::unordered_map<std::string, ReadyAnswer>;

struct ReadyAnswerOptions {
  int keep_alive_seconds = 5;
  std::size_t keep_alive_requests = 100;
  // Paths another route answers before the resources do.
  std::function<bool(std::string_view path)> routed_elsewhere;
};

class ReadyAnswers {
 public:
  ReadyAnswers(const ContentSource& content, ReadyAnswerOptions options);

  // The answers of the content now in service; rebuilt when it changed.
  std::shared_ptr<const ReadyAnswerTable> Current();

 private:
  const ContentSource& content_;
  const ReadyAnswerOptions options_;
  std::mutex mutex_;
  std::shared_ptr<const ContentBundle> bundle_;
  std::shared_ptr<const ReadyAnswerTable> table_;
};

// The table for one bundle (exposed for tests).
ReadyAnswerTable BuildReadyAnswers(const ContentBundle& bundle,
                                   const ReadyAnswerOptions& options);

}  // namespace billora
