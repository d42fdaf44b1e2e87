#pragma once
// A real billora-server for the tests: a copy of the sample content in a
// temporary folder, a fresh database, any free loopback port.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/run_process.h"

namespace billora::test {

namespace fs = std::filesystem;

inline void WriteWholeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (fs::temp_directory_path() / "billora-server-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The sample content copied into `folder`, which the test may then change.
inline fs::path CopySampleContent(const fs::path& folder) {
  const fs::path content = folder / "content";
  fs::copy(BILLORA_SAMPLE_CONTENT, content, fs::copy_options::recursive);
  return content;
}

class ServerProcess {
 public:
  ServerProcess(fs::path content, fs::path database, fs::path scratch,
                std::vector<std::string> extra_args = {})
      : content_(std::move(content)),
        database_(std::move(database)),
        scratch_(std::move(scratch)),
        extra_args_(std::move(extra_args)) {}
  ~ServerProcess() { Kill(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server and waits until it reports its port; false when it
  // exits or does not report within 20 seconds.
  bool Start() {
    fs::create_directories(scratch_);
    ++starts_;
    out_path_ = scratch_ / ("server-" + std::to_string(starts_) + ".out");
    err_path_ = scratch_ / ("server-" + std::to_string(starts_) + ".err");
    std::vector<std::string> args = {
        BILLORA_SERVER_BIN, "--content", content_.string(), "--db",
        database_.string(), "--listen",  "127.0.0.1:0"};
    if (open_file_limit_ > 0) {
      // prlimit sets the limit on itself and then becomes the server.
      const std::string limit = std::to_string(open_file_limit_);
      args.insert(args.begin(),
                  {"/usr/bin/prlimit", "--nofile=" + limit + ":" + limit, "--"});
    }
    args.insert(args.end(), extra_args_.begin(), extra_args_.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned =
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = -1;
      return false;
    }
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      std::smatch match;
      const std::string out = ReadWholeFile(out_path_);
      if (std::regex_search(out, match, listening)) {
        port_ = std::stoi(match[1].str());
        return true;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // SIGTERM and wait; the exit status, or -1 when it did not exit normally.
  int Stop() { return Signal(SIGTERM); }

  // SIGKILL, as a crash or a power cut would end it.
  void Kill() { Signal(SIGKILL); }

  bool Running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

  // The server runs with at most `limit` open files (soft and hard), as
  // under "ulimit -n"; for the next Start.
  void LimitOpenFiles(int limit) { open_file_limit_ = limit; }

  int port() const { return port_; }
  std::string ErrorOutput() const { return ReadWholeFile(err_path_); }

 private:
  int Signal(int signal_number) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal_number);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path content_;
  fs::path database_;
  fs::path scratch_;
  std::vector<std::string> extra_args_;
  fs::path out_path_;
  fs::path err_path_;
  pid_t pid_ = -1;
  int port_ = 0;
  int starts_ = 0;
  int open_file_limit_ = 0;
};

}  // namespace billora::test
