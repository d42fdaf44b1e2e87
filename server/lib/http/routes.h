#pragma once
// The server's routes, grouped by what they serve. Each group reads what it
// needs through the context; none keeps state of its own.

#include <chrono>
#include <cstddef>
#include <string_view>

namespace httplib {
class Server;
}

namespace billora {

class ContentSource;
struct ContentBundle;
class Store;
class TrustedProxies;
class UploadByteBudget;
class UploadLimits;
class UploadSlots;

struct RouteContext {
  ContentSource* content = nullptr;
  Store* store = nullptr;
  UploadSlots* upload_slots = nullptr;
  std::size_t max_body_bytes = 0;
  UploadByteBudget* byte_budget = nullptr;  // none: no byte budget
  UploadLimits* upload_limits = nullptr;    // none: no per-address limits
  // Threads that may read a body that has not arrived yet, at once; none:
  // no cap. A body of a stated length is mostly waited for without a
  // thread; these are for the rest.
  UploadSlots* body_reading_threads = nullptr;
  // A proven competition upload counts against its contestant's allowance
  // instead of its address's; none: no such limit.
  UploadLimits* contestant_limits = nullptr;
  const TrustedProxies* trusted_proxies = nullptr;
  // How long a board page is served from memory before it is read again.
  std::chrono::milliseconds board_refresh{0};
};

// The three upload pages: GET gives the form, POST stores a submission.
void AddUploadRoutes(httplib::Server& server, const RouteContext& context);

// The practice and competition results boards and the index page.
void AddResultsRoutes(httplib::Server& server, const RouteContext& context);

// Contestant markers, then every package and list of the content. Registered
// last: it answers every other GET path, with 404 when nothing is there.
void AddResourceRoutes(httplib::Server& server, const RouteContext& context);

// True for a path that a route registered before the resources answers, so
// that a resource at that path is never served.
bool HasOwnRoute(std::string_view path);

// True for a path that the resource route answers with one of `bundle`'s
// files.
bool ServesContentFile(const ContentBundle& bundle, std::string_view path);

}  // namespace billora
