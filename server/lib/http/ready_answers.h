#pragma once
// The whole HTTP answers (head and body) of the content's packages and
// lists, built once per content and handed out as they are. They are
// byte for byte what the full server's resource route answers.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace billora {

class ContentSource;
struct ContentBundle;

struct ReadyAnswer {
  std::string keep_alive;  // the connection stays open
  std::string closing;     // "Connection: close"
  std::size_t body_size = 0;
  // Not served from the ready bytes before this time; the full server
  // answers it then (with 404).
  std::optional<std::chrono::system_clock::time_point> withheld_until;

  bool Withheld(std::chrono::system_clock::time_point now) const {
    return withheld_until && now < *withheld_until;
  }
};

// Looked up by the path's bytes as they lie in the request, without a copy.
struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const {
    return std::hash<std::string_view>{}(path);
  }
};
using ReadyAnswerTable =
    std::unordered_map<std::string, ReadyAnswer, PathHash, std::equal_to<>>;

// How long a connection is kept: its answers announce it, and the servers
// that answer on it keep to it.
struct KeepAlive {
  std::chrono::milliseconds idle{5000};  // between two requests
  std::size_t requests = 100;            // then the connection closes
};

class ReadyAnswers {
 public:
  ReadyAnswers(const ContentSource& content, KeepAlive keep_alive);

  // The answers of the content now in service; rebuilt when it changed.
  std::shared_ptr<const ReadyAnswerTable> Current();

  // Changes whenever the content in service changes; a table taken from
  // Current() after reading it is at least that new. Lock-free.
  std::uint64_t Generation() const;

 private:
  const ContentSource& content_;
  const KeepAlive keep_alive_;
  std::mutex mutex_;
  std::shared_ptr<const ContentBundle> bundle_;
  std::shared_ptr<const ReadyAnswerTable> table_;
};

// The table for one bundle; a resource at a path another route answers
// (HasOwnRoute) is left out, as the full server never serves it.
ReadyAnswerTable BuildReadyAnswers(const ContentBundle& bundle,
                                   const KeepAlive& keep_alive);

}  // namespace billora
