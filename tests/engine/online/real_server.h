/*
 * Runs the server as a child process for a test and learns its port from the server's own output.
 * The constructor spawns the process with stdout redirected to a file, then polls that file for
 * the listening line. Stop or the destructor ends the process, after which running() is false.
 */
#pragma once
// billora-server on a free loopback port, with a copy of a content folder
// and a fresh database in a folder of the test's own; stopped with the
// object (or earlier by Stop, to test what a dead server does).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The environment posix_spawn passes on, so the server inherits the test's own environment.
extern char** environ;

namespace billora::testing {

class RealServer {
 public:
  RealServer(const std::filesystem::path& folder,
             const std::filesystem::path& server_bin,
             const std::filesystem::path& content) {
    namespace fs = std::filesystem;
    fs::copy(content, folder / "content", fs::copy_options::recursive);
    const fs::path out = folder / "server.out";
    std::vector<std::string> args = {server_bin.string(),
                                     "--content",
                                     (folder / "content").string(),
                                     "--db",
                                     (folder / "results.db").string(),
                                     "--listen",
                                     "127.0.0.1:0"};
    // argv points into the strings held by args, so args must outlive the spawn; the list ends
    // with the nullptr that exec-style argument arrays require.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the spawn fails, pid_ becomes -1, so the polling loop never runs and running() stays
    // false.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    // Polls up to 1000 times, rereading the whole output file each time and sleeping 20 ms after
    // each miss, so it sleeps about 20 s at most. It stops once the listening line reveals the
    // port the server chose for port 0.
    for (int i = 0; i < 1000 && pid_ > 0 && port_ == 0; ++i) {
      std::smatch match;
      const std::string text = ReadAll(out);
      if (std::regex_search(text, match, listening)) {
        port_ = std::stoi(match[1].str());
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  ~RealServer() { Stop(); }
  RealServer(const RealServer&) = delete;
  RealServer& operator=(const RealServer&) = delete;

  // Stops the server; its port then refuses connections.
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waiting reaps the child, so Stop returns only after the process has ended; pid_ set to -1
      // makes a second Stop, or the destructor, do nothing.
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  // A server that was spawned but never printed its port counts as not running.
  bool running() const { return port_ != 0 && pid_ > 0; }
  int port() const { return port_; }
  std::string Base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
  }

 private:
  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace billora::testing
