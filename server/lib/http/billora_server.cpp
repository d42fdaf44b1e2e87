#include "server/lib/http/billora_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>

#include "server/lib/content/content_bundle.h"
#include "server/lib/content/content_source.h"
#include "server/lib/http/announced_body.h"
#include "server/lib/http/byte_ranges.h"
#include "server/lib/http/connection_gate.h"
#include "server/lib/http/connection_server.h"
#include "server/lib/http/encoded_answer.h"
#include "server/lib/http/ready_answer_loop.h"
#include "server/lib/http/ready_answers.h"
#include "server/lib/http/request_log.h"
#include "server/lib/http/resource_paths.h"
#include "server/lib/http/routes.h"
#include "server/lib/http/server_address.h"
#include "server/lib/http/upload_byte_budget.h"
#include "server/lib/http/upload_limits.h"
#include "server/lib/http/upload_slots.h"
#include "server/lib/pages/html.h"
#include "server/lib/store/store.h"

namespace billora {
namespace {

// httplib listens with a backlog of 5; a burst of clients connecting at
// once would otherwise wait for SYN retransmissions.
constexpr int kListenBacklog = 1024;
constexpr time_t kReadTimeoutSeconds = 10;
constexpr time_t kWriteTimeoutSeconds = 5;
constexpr KeepAlive kKeepAlive{std::chrono::seconds(5), 1000};
// The library's accepting thread passes each accepted connection on at
// once, itself: a queue of its own would hold sockets no gate has counted,
// while a busy accepting thread leaves them in the kernel's backlog.
class PassOnAtOnce : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};
// One thread in this many may read a body that has not arrived yet: the
// rest serve pages, boards and uploads whose bodies were waited for
// without a thread.
constexpr int kBodyReadingShare = 4;
// Connections handed to the full server that may wait for each of its
// threads.
constexpr int kWaitingPerThread = 16;

// Accepted connections inherit these. httplib writes the head and the body
// of an answer separately; with Nagle's algorithm the body would wait for
// the client's delayed ACK, some 40 ms per answer.
void SetListeningOptions(int sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// What a connection refused at the door gets, if its buffer takes it.
constexpr std::string_view kRefusedConnection =
    "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\n"
    "Connection: close\r\nContent-Length: 0\r\n\r\n";

// The cores this process may run on (a CPU affinity set by systemd or a
// container counts), not every core of the machine: one download loop per
// core, and no more loops than cores to switch between.
int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return CPU_COUNT(&cores);
  }
  return static_cast<int>(std::thread::hardware_concurrency());
}

// Answers after which the connection may carry the next request; after any
// other error the rest of the request may be unread or unreadable.
bool KeepsConnection(int status) { return status < 400 || status == 404; }

}  // namespace

BilloraServer::BilloraServer() : http_(std::make_unique<ConnectionServer>()) {}

BilloraServer::~BilloraServer() {
  Stop();
  if (watcher_.joinable()) watcher_.join();
  StopConnectionServing();
}

Expected<std::unique_ptr<BilloraServer>> BilloraServer::Create(
    ServerConfig config) {
  using Result = Expected<std::unique_ptr<BilloraServer>>;
  std::unique_ptr<BilloraServer> server(new BilloraServer());
  server->config_ = std::move(config);
  ConnectionServer& http = *server->http_;
  const ServerConfig& limits = server->config_;
  const int open_file_limit = RaiseOpenFileLimit();
  server->request_log_ = std::make_unique<RequestLog>();
  server->trusted_proxies_ = TrustedProxies(limits.trusted_proxies);
  server->connection_gate_ = std::make_unique<ConnectionGate>(
      ConnectionCap(limits.max_connections, open_file_limit),
      limits.connections_per_address, server->trusted_proxies_);
  server->upload_limits_ = std::make_unique<UploadLimits>(
      limits.upload_slots_per_address, limits.uploads_per_minute);
  server->contestant_limits_ =
      std::make_unique<UploadLimits>(1, limits.contestant_uploads_per_minute);

  // Not httplib's SO_REUSEPORT: a second server must not share the port.
  int listening_socket = -1;
  http.set_socket_options([&listening_socket](int sock) {
    SetListeningOptions(sock);
    listening_socket = sock;
  });
  const ServerConfig& cfg = server->config_;
  if (cfg.port == 0) {
    server->port_ = http.bind_to_any_port(cfg.host);
  } else if (http.bind_to_port(cfg.host, cfg.port)) {
    server->port_ = cfg.port;
  }
  if (server->port_ <= 0) {
    return Result::Failure("cannot listen on " + cfg.host + ":" +
                           std::to_string(cfg.port));
  }
  if (listening_socket >= 0) ::listen(listening_socket, kListenBacklog);
  http.set_socket_options(SetListeningOptions);

  server->public_base_ = !cfg.public_base.empty()
                             ? cfg.public_base
                             : DefaultPublicBase(cfg.host, server->port_);
  // Behind a proxy the server listens on loopback while its public address
  // is the world's: either one open to others counts.
  const bool reached_by_others = !IsLoopbackHost(cfg.host) ||
                                 !IsLoopbackHost(UrlHost(server->public_base_));
  server->content_ = std::make_unique<ContentSource>(
      cfg.content_folder, server->public_base_,
      reached_by_others && !cfg.allow_sample_contestants);
  if (const Expected<void> loaded = server->content_->Load(); !loaded) {
    return Result::Failure("content: " + loaded.error());
  }
  StoreOptions store_options;
  store_options.quota_bytes = cfg.quota_bytes;
  store_options.reserved_bytes = cfg.quota_reserve_bytes >= 0
                                     ? cfg.quota_reserve_bytes
                                     : cfg.quota_bytes / 4;
  Expected<std::unique_ptr<Store>> store =
      Store::Open(cfg.database_path, store_options);
  if (!store) return Result::Failure("database: " + store.error());
  server->store_ = std::move(*store);
  server->upload_slots_ = std::make_unique<UploadSlots>(cfg.upload_slots);
  server->byte_budget_ = std::make_unique<UploadByteBudget>(
      cfg.upload_bytes_per_address, std::chrono::hours(1));
  server->body_reading_threads_ = std::make_unique<UploadSlots>(
      std::max(1, cfg.threads / kBodyReadingShare));
  server->RegisterRoutes();
  server->StartConnectionServing();
  return server;
}

void BilloraServer::RegisterRoutes() {
  httplib::Server& http = *http_;
  http.new_task_queue = [] { return new PassOnAtOnce(); };
  http.set_payload_max_length(config_.max_body_bytes);
  RefuseOversizeBodies(
      http, config_.max_body_bytes,
      {std::string(kPracticeUploadPath), std::string(kCompetitionUploadPath),
       std::string(kTestUploadPath)});
  http.set_read_timeout(kReadTimeoutSeconds, 0);
  http.set_write_timeout(kWriteTimeoutSeconds, 0);
  http.set_keep_alive_timeout(
      std::chrono::duration_cast<std::chrono::seconds>(kKeepAlive.idle)
          .count());
  http.set_keep_alive_max_count(kKeepAlive.requests);
  http.set_logger(
      [this](const httplib::Request& req, const httplib::Response& res) {
        const std::string client = ClientAddress(
            req.remote_addr.empty() ? RequestPeerAddress() : req.remote_addr,
            ForwardedFor(req), trusted_proxies_);
        RequestLogEntry entry;
        entry.client = client;
        entry.method = req.method;
        entry.path = req.path;
        entry.status = res.status;
        entry.bytes = res.body.size();
        entry.duration = std::chrono::steady_clock::now() - RequestStart();
        request_log_->Record(entry);
      });
  http_->SetDeadlines(config_.head_deadline, config_.body_deadline);
  http_->SetRequestSetup([content = content_.get()](httplib::Request& req) {
    NoteAcceptedEncoding(req);
    if (req.ranges.empty()) return;
    KeepServableRanges(req,
                       (req.method == "GET" || req.method == "HEAD") &&
                           ServesContentFile(*content->Current(), req.path));
  });
  http_->SetCloseHook(
      [gate = connection_gate_.get()](int sock) { gate->Release(sock); });
  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(HtmlPage("Hiba", "<h1>Belső hiba</h1>"),
                        "text/html; charset=utf-8");
      });
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& req, httplib::Response& res) {
        if (!KeepsConnection(res.status)) CloseConnectionAfterAnswer(res);
        if (!res.body.empty() || req.path.starts_with(kMarkerAddressPath)) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        const std::string text = "HTTP " + std::to_string(res.status);
        res.set_content(HtmlPage(text, "<h1>" + text + "</h1>"),
                        "text/html; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      }));

  RouteContext context;
  context.content = content_.get();
  context.store = store_.get();
  context.upload_slots = upload_slots_.get();
  context.max_body_bytes = config_.max_body_bytes;
  context.upload_limits = upload_limits_.get();
  context.body_reading_threads = body_reading_threads_.get();
  context.contestant_limits = contestant_limits_.get();
  context.trusted_proxies = &trusted_proxies_;
  context.board_refresh = config_.board_refresh;
  context.byte_budget = byte_budget_.get();
  AddUploadRoutes(http, context);
  AddResultsRoutes(http, context);
  AddResourceRoutes(http, context);
}

void BilloraServer::StartConnectionServing() {
  ready_answers_ = std::make_unique<ReadyAnswers>(*content_, kKeepAlive);
  ready_answers_->Current();  // built here, not by the first download

  handed_off_pool_ = std::make_unique<httplib::ThreadPool>(
      static_cast<std::size_t>(std::max(1, config_.threads)));
  ReadyAnswerLoopOptions loop_options;
  loop_options.threads = std::clamp(UsableCores(), 1, 4);
  loop_options.keep_alive = kKeepAlive;
  loop_options.read_timeout = std::chrono::seconds(kReadTimeoutSeconds);
  loop_options.write_timeout = std::chrono::seconds(kWriteTimeoutSeconds);
  loop_options.max_quick_head = kMaxRequestHeadBytes;
  loop_options.head_deadline = config_.head_deadline;
  loop_options.max_body = config_.max_body_bytes;
  loop_options.body_deadline = config_.body_deadline;
  loop_options.closing = [gate = connection_gate_.get()](int sock) {
    gate->Release(sock);
  };
  loop_options.log = request_log_.get();
  loop_options.trusted_proxies = &trusted_proxies_;
  ConnectionServer* http = http_.get();
  httplib::ThreadPool* pool = handed_off_pool_.get();
  // Connections waiting for a thread of the full server each hold what was
  // read ahead: a few per thread may wait (a burst of honest clients), and
  // none past the read timeout.
  auto waiting = std::make_shared<std::atomic<int>>(0);
  const int most_waiting = kWaitingPerThread * std::max(1, config_.threads);
  ConnectionGate* gate = connection_gate_.get();
  const auto refuse = [gate](int sock) {
    [[maybe_unused]] const ssize_t sent =
        ::send(sock, kRefusedConnection.data(), kRefusedConnection.size(),
               MSG_NOSIGNAL | MSG_DONTWAIT);
    gate->Release(sock);
    ::close(sock);
  };
  ready_loop_ = std::make_unique<ReadyAnswerLoop>(
      *ready_answers_,
      [http, pool, waiting, most_waiting, refuse](int sock,
                                                  std::string read_ahead) {
        if (waiting->fetch_add(1) >= most_waiting) {
          waiting->fetch_sub(1);
          refuse(sock);
          return;
        }
        pool->enqueue([http, sock, waiting, refuse,
                       queued = std::chrono::steady_clock::now(),
                       read_ahead = std::move(read_ahead)]() mutable {
          waiting->fetch_sub(1);
          if (std::chrono::steady_clock::now() - queued >
              std::chrono::seconds(kReadTimeoutSeconds)) {
            refuse(sock);
            return;
          }
          http->ServeHandedOff(sock, std::move(read_ahead));
        });
      },
      loop_options);
  http_->SetAdopter([this](int sock) { AdmitConnection(sock); });
  // Between two requests a connection waits in the loop, not in a thread:
  // clients that keep connections open cannot take every thread.
  http_->SetIdleReturn(
      [loop = ready_loop_.get()](int sock, std::string read_ahead) {
        loop->Adopt(sock, PeerAddress(sock), std::move(read_ahead));
      });
  http_->SetLingerHandOff([loop = ready_loop_.get()](int sock) {
    loop->Linger(sock, PeerAddress(sock));
  });
}

// The newest idle connection makes room for a newcomer; when none is idle,
// the newcomer is refused rather than let accept() run out of descriptors.
void BilloraServer::AdmitConnection(int sock) {
  std::string peer = PeerAddress(sock);
  Admission admission = connection_gate_->Admit(sock, peer);
  if (admission == Admission::kServerFull && ready_loop_->ShedIdle()) {
    admission = connection_gate_->Admit(sock, peer, /*over_cap=*/true);
  }
  if (admission != Admission::kAdmitted) {
    [[maybe_unused]] const ssize_t sent =
        ::send(sock, kRefusedConnection.data(), kRefusedConnection.size(),
               MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(sock);
    return;
  }
  ready_loop_->Adopt(sock, std::move(peer));
}

// After the library's accepting has ended: nothing is adopted or handed off
// any more.
void BilloraServer::StopConnectionServing() {
  std::call_once(connection_serving_stopped_, [this] {
    if (ready_loop_) ready_loop_->Stop();
    if (handed_off_pool_) handed_off_pool_->shutdown();
  });
}

bool BilloraServer::Run() {
  watcher_ = std::thread([this] { WatchContent(); });
  const bool served = http_->listen_after_bind();
  StopConnectionServing();
  return served;
}

void BilloraServer::Stop() {
  {
    std::lock_guard lock(watcher_mutex_);
    stopping_ = true;
  }
  watcher_wake_.notify_all();
  http_->stop();
}

void BilloraServer::WatchContent() {
  std::unique_lock lock(watcher_mutex_);
  while (!watcher_wake_.wait_for(lock, config_.content_check_interval,
                                 [this] { return stopping_; })) {
    lock.unlock();
    if (const Expected<void> reloaded = content_->ReloadIfChanged();
        !reloaded) {
      std::fprintf(stderr,
                   "billora-server: content not reloaded, the previous "
                   "content stays in service: %s\n",
                   reloaded.error().c_str());
    }
    // A new content's answers are built here rather than by a download.
    ready_answers_->Current();
    lock.lock();
  }
}

}  // namespace billora
