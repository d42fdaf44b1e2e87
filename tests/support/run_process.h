#pragma once
// Programs the tests start: one run to completion with its exit code and
// output, or one left running beside the test. Output always goes to files,
// so that neither stream can fill a pipe and stall the child.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace billora::test {

struct ProcessResult {
  int exit_code = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` and standard input from /dev/null; its
// standard output and error pass through stdout.txt and stderr.txt in
// `scratch`.
ProcessResult RunProcess(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::filesystem::path& scratch);

// The same with `input` as the program's standard input (through
// stdin.txt in `scratch`).
ProcessResult RunProcessWithInput(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::filesystem::path& scratch,
                                  const std::string& input);

// A program running beside the test, stopped with the object unless it was
// ended before. Stopped rather than killed: a program with workers of its
// own (nginx) ends them only when asked.
class BackgroundProcess {
 public:
  BackgroundProcess() = default;
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Starts `args` (the program's path first) with standard input from
  // /dev/null, standard output to `out` and standard error to `err`, which
  // may be the same file; false when it cannot be started. A process
  // still running from an earlier Start is killed first.
  bool Start(const std::vector<std::string>& args,
             const std::filesystem::path& out,
             const std::filesystem::path& err);

  // From Start until the process ends, also when it ends on its own.
  bool Running() const;

  // SIGTERM, then SIGKILL when it has not ended within `grace`, so that a
  // test fails rather than hangs on a process that ignores the request. The
  // exit status; -1 when it did not exit normally or was not started.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(30));

  // SIGKILL, as a crash or a power cut would end it.
  void Kill();

  // The process's id while it has not been collected; -1 before Start.
  pid_t pid() const { return pid_; }

 private:
  // Sends `signal_number` unless the process has ended, and collects it.
  int End(int signal_number, std::chrono::milliseconds grace);

  pid_t pid_ = -1;
};

}  // namespace billora::test
