/*
 * Runs billora-server as a BackgroundProcess on a loopback port and learns that port from the
 * server's standard output. StartOn builds the command line, starts the process and polls the
 * output file. Start asks for port 0, and Restart asks for the port of the previous start. Each
 * start writes to its own numbered pair of output files, so ErrorOutput reads only the last
 * start's log.
 */
#include "tests/support/server_process.h"

#include <chrono>
#include <regex>
#include <thread>
#include <utility>

#include "tests/support/whole_file.h"

namespace billora::test {

namespace fs = std::filesystem;

fs::path CopyContent(const fs::path& source, const fs::path& folder) {
  const fs::path content = folder / "content";
  fs::create_directories(folder);
  fs::copy(source, content, fs::copy_options::recursive);
  return content;
}

ServerSetup FreshServerSetup(const fs::path& binary, const fs::path& content,
                             const fs::path& folder) {
  ServerSetup setup;
  setup.binary = binary;
  setup.content = CopyContent(content, folder);
  setup.database = folder / "results.db";
  setup.output = folder;
  return setup;
}

ServerProcess::ServerProcess(ServerSetup setup) : setup_(std::move(setup)) {}

ServerProcess::~ServerProcess() { Kill(); }

bool ServerProcess::Start() { return StartOn(0); }

bool ServerProcess::Restart() {
  const int port = port_;
  Stop();
  // A start that fails, or that reports another port, makes Restart return false.
  return StartOn(port) && port_ == port;
}

int ServerProcess::Stop() { return process_.Stop(); }

void ServerProcess::Kill() { process_.Kill(); }

bool ServerProcess::Running() const { return process_.Running(); }

void ServerProcess::LimitOpenFiles(int limit) { open_file_limit_ = limit; }

std::string ServerProcess::Base() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string ServerProcess::ErrorOutput() const {
  return ReadWholeFile(err_path_);
}

std::unique_ptr<ServerProcess> StartFreshServer(const fs::path& binary,
                                                const fs::path& content,
                                                const fs::path& folder) {
  auto server = std::make_unique<ServerProcess>(
      FreshServerSetup(binary, content, folder));
  // The result of Start is dropped; callers ask Running() instead.
  server->Start();
  return server;
}

bool ServerProcess::StartOn(int port) {
  fs::create_directories(setup_.output);
  // starts_ numbers the output files, so the second start writes server-2.out and server-2.err.
  ++starts_;
  out_path_ = setup_.output / ("server-" + std::to_string(starts_) + ".out");
  err_path_ = setup_.output / ("server-" + std::to_string(starts_) + ".err");
  std::vector<std::string> args = {
      setup_.binary.string(), "--content", setup_.content.string(), "--db",
      setup_.database.string(), "--listen", "127.0.0.1:" + std::to_string(port),
      // A test reads a board right after its
      // upload; the board cache has tests of
      // its own. A later option overrides it.
      "--board-refresh", "0"};
  if (open_file_limit_ > 0) {
    // prlimit sets the limit on itself and then becomes the server.
    const std::string limit = std::to_string(open_file_limit_);
    args.insert(args.begin(),
                {"/usr/bin/prlimit", "--nofile=" + limit + ":" + limit, "--"});
  }
  args.insert(args.end(), setup_.options.begin(), setup_.options.end());
  if (!process_.Start(args, out_path_, err_path_)) return false;

  // Only the port is captured; the address is the one given with --listen.
  const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch match;
    const std::string out = ReadWholeFile(out_path_);
    // The whole file is read again on each poll, and the first "listening on" line gives the port.
    if (std::regex_search(out, match, listening)) {
      port_ = std::stoi(match[1].str());
      return true;
    }
    // A server that ended before reporting is collected here, so Running is false after a false
    // return.
    if (!process_.Running()) {
      process_.Stop();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // With no report within 20 seconds the server is killed, so a false Start does not leave it
  // running.
  process_.Kill();
  return false;
}

}  // namespace billora::test
