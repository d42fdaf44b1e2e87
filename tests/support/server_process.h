#pragma once
// A real billora-server for a test, on a free loopback port: the engine's
// channels, the desktop program and the server's own tests all talk to the
// program that is deployed, never to a stand-in.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace billora::test {

struct ServerSetup {
  std::filesystem::path binary;  // billora-server (BILLORA_SERVER_BIN)
  std::filesystem::path content;
  std::filesystem::path database;
  std::filesystem::path output;  // a pair of output files for each start
  std::vector<std::string> options = {};  // further command-line options
};

// A copy of `source` as folder/content, which the test may then change; the
// copy's path.
std::filesystem::path CopyContent(const std::filesystem::path& source,
                                  const std::filesystem::path& folder);

// A server of its own in `folder`: a copy of `content` in it, a fresh
// database and the server's output beside them.
ServerSetup FreshServerSetup(const std::filesystem::path& binary,
                             const std::filesystem::path& content,
                             const std::filesystem::path& folder);

class ServerProcess {
 public:
  explicit ServerProcess(ServerSetup setup);
  // Killed, not stopped: an orderly stop waits for every open connection,
  // and a test's hostile client may hold one for seconds.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server on any free loopback port and waits until it reports
  // the port it listens on; false (and not running) when it ends or does
  // not report within 20 seconds.
  bool Start();

  // Stops the server and starts it again on the same port, as a server that
  // goes away and comes back; false when it is not back on that port.
  bool Restart();

  // SIGTERM and wait; the exit status, or -1 when it did not exit normally.
  int Stop();

  // SIGKILL, as a crash or a power cut would end it.
  void Kill();

  bool Running() const;

  // The running server's process id, for what /proc tells of it.
  pid_t pid() const { return process_.pid(); }

  // The server runs with at most `limit` open files (soft and hard), as
  // under "ulimit -n"; for the next Start.
  void LimitOpenFiles(int limit);

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/"
  std::string Base() const;
  const std::filesystem::path& database() const { return setup_.database; }
  // What the last start wrote to standard error: the server's log.
  std::string ErrorOutput() const;

 private:
  bool StartOn(int port);

  ServerSetup setup_;
  BackgroundProcess process_;
  std::filesystem::path out_path_;
  std::filesystem::path err_path_;
  int port_ = 0;
  int starts_ = 0;
  int open_file_limit_ = 0;
};

// A server of its own in `folder` (see FreshServerSetup), started; Running()
// tells whether it came up.
std::unique_ptr<ServerProcess> StartFreshServer(
    const std::filesystem::path& binary, const std::filesystem::path& content,
    const std::filesystem::path& folder);

}  // namespace billora::test
