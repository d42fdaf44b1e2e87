#pragma once
// A child process in its own process group, talked to over pipes: lines
// written to its stdin, lines read from its stdout with a deadline, and the
// whole group ended (SIGTERM, then SIGKILL) when it must go.

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

// Every process number in /proc.
std::vector<int> ProcessIds();

// Live (not zombie) processes of process group `group`, from /proc.
std::vector<int> LiveGroupMembers(int group);

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // Kill()
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (searched on PATH) with the caller's environment plus
  // `extra_env` ("NAME=value"); stderr goes to /dev/null. A kNotStarted
  // error when it could not be started.
  Expected<void> Start(const std::vector<std::string>& argv,
                       const std::vector<std::string>& extra_env);

  enum class ReadStatus { kLine, kTimedOut, kEnded };
  // One line (without "\n") from the child's stdout, waiting at most
  // `timeout_ms` in all.
  ReadStatus ReadLine(int timeout_ms, std::string& line);
  // Everything the child writes until it closes stdout, within `timeout_ms`.
  ReadStatus ReadAll(int timeout_ms, std::string& out);
  // False when the child no longer reads (its stdin is closed).
  bool WriteLine(const std::string& line);
  void CloseInput();

  // Ends the whole process group: SIGTERM, a short grace, SIGKILL; reaps the
  // child. Members left behind by a child that already exited are killed
  // too. Safe to call twice.
  void Kill();
  // Waits up to `timeout_ms` for the child to exit by itself; true when it did.
  bool WaitExit(int timeout_ms);

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }
  int exit_status() const { return exit_status_; }

 private:
  pid_t pid_ = 0;
  pid_t group_ =
      0;  // stays after the child is reaped: its group may outlive it
  int in_fd_ = -1;
  int out_fd_ = -1;
  std::string buffer_;
  int exit_status_ = -1;
};

}  // namespace billora
