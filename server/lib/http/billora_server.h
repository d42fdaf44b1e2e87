#pragma once
// The content and results server: binds its port, loads the content, opens
// the store, and serves until stopped.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/expected.h"
#include "server/lib/http/client_address.h"
#include "server/lib/http/server_config.h"

namespace httplib {
class ThreadPool;
}

namespace billora {

class ConnectionGate;
class ConnectionServer;
class ContentSource;
class ReadyAnswerLoop;
class ReadyAnswers;
class RequestLog;
class Store;
class UploadByteBudget;
class UploadLimits;
class UploadSlots;

class BilloraServer {
 public:
  // Binds the port first, so that the public address (and with it the
  // settings package) names the port actually taken.
  static Expected<std::unique_ptr<BilloraServer>> Create(ServerConfig config);
  ~BilloraServer();

  int port() const { return port_; }
  const std::string& public_base() const { return public_base_; }

  // Serves until Stop; false when the listening socket failed.
  bool Run();
  void Stop();

 private:
  BilloraServer();
  void RegisterRoutes();
  void WatchContent();
  void StartConnectionServing();
  void StopConnectionServing();
  // An accepted connection: counted and passed to the loop, or refused.
  void AdmitConnection(int sock);

  // Used by every thread that serves; they outlive them all.
  std::unique_ptr<RequestLog> request_log_;
  TrustedProxies trusted_proxies_;
  std::unique_ptr<ConnectionGate> connection_gate_;
  std::unique_ptr<UploadLimits> upload_limits_;
  std::unique_ptr<UploadLimits> contestant_limits_;

  ServerConfig config_;
  int port_ = 0;
  std::string public_base_;
  std::unique_ptr<ConnectionServer> http_;
  std::unique_ptr<ContentSource> content_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<UploadSlots> upload_slots_;
  std::unique_ptr<UploadByteBudget> byte_budget_;
  std::unique_ptr<UploadSlots> body_reading_threads_;
  // Downloads are answered by the loop; the connections it hands off are
  // served by the pool, a thread each.
  std::unique_ptr<ReadyAnswers> ready_answers_;
  std::unique_ptr<httplib::ThreadPool> handed_off_pool_;
  std::unique_ptr<ReadyAnswerLoop> ready_loop_;
  std::once_flag connection_serving_stopped_;

  std::thread watcher_;
  std::mutex watcher_mutex_;
  std::condition_variable watcher_wake_;
  bool stopping_ = false;
};

}  // namespace billora
