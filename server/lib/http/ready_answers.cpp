#include "http/ready_answers.h"

#include "content/content_bundle.h"
#include "content/content_source.h"

namespace billora {
namespace {

// Header order and spelling as the library writes them: sorted by name.
std::string Answer(const Resource& resource, std::string_view connection,
                   std::string_view keep_alive) {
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
                                   const ReadyAnswerOptions& options) {
  const std::string keep_alive =
      "Keep-Alive: timeout=" + std::to_string(options.keep_alive_seconds) +
      ", max=" + std::to_string(options.keep_alive_requests) + "\r\n";
  ReadyAnswerTable table;
  for (const auto& [path, resource] : bundle.resources) {
    if (options.routed_elsewhere && options.routed_elsewhere(path)) continue;
    ReadyAnswer& ready = table[path];
    ready.keep_alive = Answer(resource, "", keep_alive);
    ready.closing = Answer(resource, "Connection: close\r\n", "");
    ready.compressible = resource.content_type != kPackageType;
  }
  return table;
}

ReadyAnswers::ReadyAnswers(const ContentSource& content,
                           ReadyAnswerOptions options)
    : content_(content), options_(std::move(options)) {}

std::shared_ptr<const ReadyAnswerTable> ReadyAnswers::Current() {
  std::shared_ptr<const ContentBundle> bundle = content_.Current();
  std::lock_guard lock(mutex_);
  if (bundle != bundle_ || !table_) {
    table_ = std::make_shared<const ReadyAnswerTable>(
        BuildReadyAnswers(*bundle, options_));
    bundle_ = std::move(bundle);
  }
  return table_;
}

}  // namespace billora
