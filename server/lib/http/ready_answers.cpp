/*
 * Turns each resource of a content bundle into two complete HTTP responses, one that keeps the
 * connection and one that closes it, keyed by path. ReadyAnswers keeps the table of the last
 * bundle it saw and rebuilds it only when the content source hands out a different bundle.
 */
#include "server/lib/http/ready_answers.h"

#include "server/lib/content/content_bundle.h"
#include "server/lib/content/content_source.h"
#include "server/lib/http/routes.h"

namespace billora {
namespace {

// Header order and spelling as the library writes them: sorted by name.
std::string Answer(const Resource& resource, std::string_view connection,
                   std::string_view keep_alive) {
  // The headers come out in name order: Cache-Control, then Connection, Content-Length,
  // Content-Type, Keep-Alive. An empty `connection` or `keep_alive` leaves that header out.
  std::string answer = "HTTP/1.1 200 OK\r\nCache-Control: no-cache\r\n";
  answer += connection;
  answer += "Content-Length: " + std::to_string(resource.body.size()) + "\r\n";
  answer += "Content-Type: " + resource.content_type + "\r\n";
  answer += keep_alive;
  answer += "\r\n";
  answer += resource.body;
  return answer;
}

}  // namespace

ReadyAnswerTable BuildReadyAnswers(const ContentBundle& bundle,
                                   const KeepAlive& keep_alive) {
  // The idle time is cut to whole seconds. For example, 5000 ms with 100 requests gives
  // "Keep-Alive: timeout=5, max=100", and 1500 ms would announce timeout=1.
  const std::string keep_alive_header =
      "Keep-Alive: timeout=" +
      std::to_string(
          std::chrono::duration_cast<std::chrono::seconds>(keep_alive.idle)
              .count()) +
      ", max=" + std::to_string(keep_alive.requests) + "\r\n";
  ReadyAnswerTable table;
  for (const auto& [path, resource] : bundle.resources) {
    if (HasOwnRoute(path)) continue;
    ReadyAnswer& ready = table[path];
    ready.keep_alive = Answer(resource, "", keep_alive_header);
    ready.closing = Answer(resource, "Connection: close\r\n", "");
    ready.body_size = resource.body.size();
    // Only resources that the bundle lists with a time get one; the others are always served.
    if (const auto withheld = bundle.withheld_until.find(path);
        withheld != bundle.withheld_until.end()) {
      ready.withheld_until = withheld->second;
    }
  }
  return table;
}

ReadyAnswers::ReadyAnswers(const ContentSource& content, KeepAlive keep_alive)
    : content_(content), keep_alive_(keep_alive) {}

std::shared_ptr<const ReadyAnswerTable> ReadyAnswers::Current() {
  // The content source is asked outside the lock, so only the comparison and rebuild are
  // serialised.
  std::shared_ptr<const ContentBundle> bundle = content_.Current();
  std::lock_guard lock(mutex_);
  // This compares pointers: the same bundle object returns the cached table. A new one is rebuilt
  // while the lock is held, so concurrent callers wait and the table is built once.
  if (bundle != bundle_) {
    table_ = std::make_shared<const ReadyAnswerTable>(
        BuildReadyAnswers(*bundle, keep_alive_));
    bundle_ = std::move(bundle);
  }
  return table_;
}

std::uint64_t ReadyAnswers::Generation() const { return content_.Generation(); }

}  // namespace billora
