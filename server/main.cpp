// billora-server: the content and results server of the online practice
// and competition.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "server/lib/http/billora_server.h"
#include "server/lib/http/server_options.h"
#include "server/lib/store/store_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status = billora::RunStoreCommand(args)) return *status;
  const auto command = billora::ParseServerOptions(args);
  if (!command) {
    std::fprintf(stderr, "billora-server: %s\n%s", command.error().c_str(),
                 billora::kServerUsage);
    return 2;
  }
  if (command->help) {
    std::fputs(billora::kServerUsage, stdout);
    return 0;
  }
  const billora::ServerConfig* config = &command->config;

  // Signals are taken by one thread, which stops the server in an orderly
  // way; every other thread inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto server = billora::BilloraServer::Create(*config);
  if (!server) {
    std::fprintf(stderr, "billora-server: %s\n", server.error().c_str());
    return 1;
  }
  std::printf("billora-server: listening on %s:%d, public address %s\n",
              config->host.c_str(), (*server)->port(),
              (*server)->public_base().c_str());
  std::fflush(stdout);

  std::thread signal_waiter([&server, stop_signals] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    (*server)->Stop();
  });
  const bool served = (*server)->Run();
  // The waiter may still be inside Stop, or (when serving failed) still
  // waiting: it is woken and joined before the server goes.
  pthread_kill(signal_waiter.native_handle(), SIGTERM);
  signal_waiter.join();
  return served ? 0 : 1;
}
