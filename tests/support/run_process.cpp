/*
 * Starts programs with posix_spawn, their standard streams redirected to files, and either waits
 * for them or keeps them running in a BackgroundProcess. Spawn does the launching on both paths.
 * RunWith waits and then reads the output files back. BackgroundProcess holds the child's id until
 * End collects it, so Running's check and the signals address that child.
 */
#include "tests/support/run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/whole_file.h"

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace billora::test {
namespace {

// The child's process id, or -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args,
            const std::filesystem::path& out, const std::filesystem::path& err,
            const std::filesystem::path& in) {
  // argv points into the strings of `args`, so it is valid only while `args` lives.
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY,
                                   0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // When both streams go to one file, stderr duplicates stdout's descriptor, so their writes
  // interleave rather than truncate each other.
  if (err == out) {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  // posix_spawn takes argv[0] as the program's path without a PATH search; fewer than two entries
  // (the program and the closing nullptr) means there is no program.
  if (argv.size() < 2 || posix_spawn(&pid, argv[0], &actions, nullptr,
                                     argv.data(), environ) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

namespace {

ProcessResult RunWith(const std::string& program,
                      const std::vector<std::string>& args,
                      const std::filesystem::path& scratch,
                      const std::filesystem::path& in_path) {
  const std::filesystem::path out_path = scratch / "stdout.txt";
  const std::filesystem::path err_path = scratch / "stderr.txt";
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());

  ProcessResult result;
  const pid_t pid = Spawn(all, out_path, err_path, in_path);
  if (pid < 0) return result;
  int status = 0;
  // If waitpid fails, exit_code stays -1, but the output files are still read.
  if (waitpid(pid, &status, 0) == pid) result.exit_code = ExitCode(status);
  result.out = ReadWholeFile(out_path);
  result.err = ReadWholeFile(err_path);
  return result;
}

}  // namespace

ProcessResult RunProcess(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::filesystem::path& scratch) {
  return RunWith(program, args, scratch, "/dev/null");
}

ProcessResult RunProcessWithInput(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::filesystem::path& scratch,
                                  const std::string& input) {
  const std::filesystem::path in_path = scratch / "stdin.txt";
  WriteWholeFile(in_path, input);
  return RunWith(program, args, scratch, in_path);
}

BackgroundProcess::~BackgroundProcess() { Stop(); }

bool BackgroundProcess::Start(const std::vector<std::string>& args,
                              const std::filesystem::path& out,
                              const std::filesystem::path& err) {
  // Kill runs before pid_ is reused, so a previous child is not left running uncollected.
  Kill();
  pid_ = Spawn(args, out, err, "/dev/null");
  return pid_ > 0;
}

bool BackgroundProcess::Running() const {
  if (pid_ <= 0) return false;
  // WNOWAIT leaves an ended process to be collected by Stop or Kill.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info,
             WEXITED | WNOHANG | WNOWAIT) != 0) {
    return false;
  }
  // With WNOHANG, si_pid stays 0 while the child has not ended; the info is zeroed beforehand so
  // that this check holds.
  return info.si_pid == 0;
}

int BackgroundProcess::Stop(std::chrono::milliseconds grace) {
  return End(SIGTERM, grace);
}

void BackgroundProcess::Kill() { End(SIGKILL, std::chrono::milliseconds(0)); }

int BackgroundProcess::End(int signal_number, std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  const pid_t pid = pid_;
  // pid_ is cleared before signalling, so a second Stop or Kill returns -1 at once.
  pid_ = -1;
  // An ended but uncollected process keeps its id, so the signal cannot
  // reach another one.
  kill(pid, signal_number);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  // Polls every 10 ms; with zero grace (Kill) the loop is skipped and the single check after it
  // decides.
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitCode(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (waitpid(pid, &status, WNOHANG) == pid) return ExitCode(status);
  // Still running after the grace: SIGKILL and a blocking wait, so End never returns with the
  // child uncollected.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return ExitCode(status);
}

}  // namespace billora::test
