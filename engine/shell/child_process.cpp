/*
 * Runs a helper program in a session and process group of its own, talks to it through stdin and
 * stdout pipes, and tears the whole group down. Start builds argv and the environment before fork,
 * and learns through a close-on-exec pipe whether exec failed. ReadLine and ReadAll share buffer_,
 * so text buffered by one is returned by the next call. Kill sends SIGTERM, then SIGKILL after 1.5
 * s, then kills any live group members. Start and the destructor both call Kill, so one object
 * runs one child at a time.
 */
#include "engine/shell/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace billora {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                  deadline - Clock::now())
                  .count();
  // Clamped at zero so that an overdue deadline makes poll return at once; a negative timeout
  // would mean waiting forever.
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// Only entries of /proc whose names are all digits count as process ids; an unreadable /proc gives
// an empty list.
std::vector<int> ProcessIds() {
  std::vector<int> pids;
  DIR* dir = opendir("/proc");
  if (!dir) return pids;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    // Requiring *end == '\0' rules out names such as "self" that merely start with or lack digits.
    if (end && *end == '\0' && pid > 0) pids.push_back(static_cast<int>(pid));
  }
  closedir(dir);
  return pids;
}

std::vector<int> LiveGroupMembers(int group) {
  std::vector<int> members;
  for (int pid : ProcessIds()) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name in stat is in parentheses and may itself hold spaces or ")". The fields are
    // therefore read after the last ")": state, parent id, process group.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    int ppid = 0, pgrp = 0;
    rest >> state >> ppid >> pgrp;
    // Zombie and dead entries are not counted, so a group whose members have all exited counts as
    // empty even before they are reaped.
    if (pgrp == group && state != "Z" && state != "X") members.push_back(pid);
  }
  return members;
}

ChildProcess::~ChildProcess() { Kill(); }

Expected<void> ChildProcess::Start(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& extra_env) {
  // Any earlier child and its group are ended first.
  Kill();
  auto not_started = [](std::string message) {
    return Error{ErrorKind::kNotStarted, std::move(message)};
  };
  if (argv.empty()) return not_started("no program");
  int to_child[2];
  int from_child[2];
  int exec_report[2];  // closed on exec; carries errno when exec fails
  // All three pipes are close-on-exec, so the child keeps only the ends that dup2 puts at 0 and 1.
  if (pipe2(to_child, O_CLOEXEC) != 0) {
    return not_started(std::strerror(errno));
  }
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    const int error_number = errno;
    close(to_child[0]);
    close(to_child[1]);
    return not_started(std::strerror(error_number));
  }
  if (pipe2(exec_report, O_CLOEXEC) != 0) {
    const int error_number = errno;
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]})
      close(fd);
    return not_started(std::strerror(error_number));
  }
  // Everything the child needs is built before fork: only async-signal-safe
  // calls happen in between fork and exec.
  // An entry without "=" names no variable: it is left out.
  std::vector<std::string> extras;
  for (const std::string& extra : extra_env)
    if (extra.find('=') != std::string::npos) extras.push_back(extra);
  std::vector<std::string> env_strings;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const std::string& extra : extras) {
      auto eq = extra.find('=');
      // The comparison runs up to and including "=", so "PATH=..." replaces PATH but not a
      // variable such as PATHEXT.
      if (entry.compare(0, eq + 1, extra, 0, eq + 1) == 0) replaced = true;
    }
    if (!replaced) env_strings.push_back(std::move(entry));
  }
  for (const std::string& extra : extras) env_strings.push_back(extra);
  std::vector<char*> env_ptrs;
  for (std::string& s : env_strings) env_ptrs.push_back(s.data());
  env_ptrs.push_back(nullptr);
  // The copy gives execvpe writable buffers and leaves argv untouched.
  std::vector<std::string> args = argv;
  std::vector<char*> arg_ptrs;
  for (std::string& s : args) arg_ptrs.push_back(s.data());
  arg_ptrs.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) {
    const int error_number = errno;
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1],
                   exec_report[0], exec_report[1]})
      close(fd);
    return not_started(std::strerror(error_number));
  }
  if (pid == 0) {
    // setsid makes the child the leader of a new session and group whose id equals its pid; group_
    // and kill(-pid) rely on this.
    setsid();
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // stderr goes to /dev/null; if the open fails, the caller's stderr stays.
    if (null_fd >= 0) dup2(null_fd, 2);
    // The caller's blocked and ignored signals would be inherited through
    // exec; the child starts with none.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
      struct sigaction current {};
      if (sigaction(sig, nullptr, &current) == 0 &&
          current.sa_handler == SIG_IGN)
        sigaction(sig, &default_action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvpe(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
    int err = errno;
    // Reached only when exec failed; the errno goes to the parent through the report pipe.
    ssize_t ignored = write(exec_report[1], &err, sizeof err);
    (void)ignored;
    // _exit skips the atexit handlers and stream buffers the child inherited through fork.
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  // The parent's write end must be closed here, or the read below would never see end of file.
  close(exec_report[1]);
  int exec_errno = 0;
  ssize_t got;
  do {
    got = read(exec_report[0], &exec_errno, sizeof exec_errno);
  } while (got < 0 && errno == EINTR);
  close(exec_report[0]);
  // read returns 0 when exec succeeded, because the write end closed on exec; only a full errno
  // means failure.
  if (got == sizeof exec_errno) {
    close(to_child[1]);
    close(from_child[0]);
    // Reaps the child that exited with 127 so that it does not stay a zombie.
    waitpid(pid, nullptr, 0);
    return not_started(std::string("cannot run ") + argv[0] + ": " +
                       std::strerror(exec_errno));
  }
  pid_ = pid;
  // group_ equals the pid because of setsid. It outlives pid_, so Kill can still reach what is
  // left of the group.
  group_ = pid;
  in_fd_ = to_child[1];
  out_fd_ = from_child[0];
  buffer_.clear();
  exit_status_ = -1;
  return {};
}

ChildProcess::ReadStatus ChildProcess::ReadLine(int timeout_ms,
                                                std::string& line) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // A line already in buffer_ is returned without waiting, even with a timeout of 0.
    auto nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return ReadStatus::kLine;
    }
    // After the output ends, lines still buffered are returned first; kEnded comes only after
    // them.
    if (out_fd_ < 0) return ReadStatus::kEnded;
    pollfd pfd{out_fd_, POLLIN, 0};
    int ready = poll(&pfd, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout, buffer_ keeps any partial line for the next call.
    if (ready == 0) return ReadStatus::kTimedOut;
    char chunk[4096];
    ssize_t n = read(out_fd_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // n == 0 is end of file; the descriptor is closed, and later calls report kEnded.
    if (n <= 0) {
      close(out_fd_);
      out_fd_ = -1;
      return ReadStatus::kEnded;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

ChildProcess::ReadStatus ChildProcess::ReadAll(int timeout_ms,
                                               std::string& out) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // Starts from whatever ReadLine left in buffer_, so no output is lost between the two.
  out = std::move(buffer_);
  buffer_.clear();
  while (out_fd_ >= 0) {
    pollfd pfd{out_fd_, POLLIN, 0};
    int ready = poll(&pfd, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout, out holds what has arrived so far; buffer_ is empty, so that text will not be
    // returned again.
    if (ready == 0) return ReadStatus::kTimedOut;
    char chunk[65536];
    ssize_t n = read(out_fd_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      close(out_fd_);
      out_fd_ = -1;
      break;
    }
    out.append(chunk, static_cast<size_t>(n));
  }
  // Reached only once the output has ended.
  return ReadStatus::kEnded;
}

bool ChildProcess::WriteLine(const std::string& line) {
  if (in_fd_ < 0) return false;
  // A child that died must not take the caller with it through SIGPIPE:
  // the signal is held back for this write and a pending one discarded.
  sigset_t pipe_set, old_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  // pthread_sigmask acts on the calling thread only, which is the thread that would receive
  // SIGPIPE for this write.
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  std::string data = line + "\n";
  size_t done = 0;
  bool written = true;
  while (done < data.size()) {
    ssize_t n = write(in_fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // With SIGPIPE blocked, writing to a closed pipe fails with EPIPE and leaves the signal pending.
  // sigtimedwait with zero time removes it, so restoring the mask does not deliver it.
  if (!written && errno == EPIPE) {
    timespec zero{0, 0};
    sigtimedwait(&pipe_set, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  return written;
}

void ChildProcess::CloseInput() {
  if (in_fd_ >= 0) close(in_fd_);
  in_fd_ = -1;
}

bool ChildProcess::WaitExit(int timeout_ms) {
  // No child, because none was started or it was already reaped, counts as exited.
  if (pid_ <= 0) return true;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exit_status_ = status;
      pid_ = 0;
      return true;
    }
    // Any other waitpid error also counts as exited, and pid_ is cleared.
    if (r < 0 && errno != EINTR) {
      pid_ = 0;
      return true;
    }
    if (Clock::now() >= deadline) return false;
    // Polls every 10 ms until the deadline.
    usleep(10000);
  }
}

void ChildProcess::Kill() {
  // Closing stdin first lets a child that reads until end of input finish on its own.
  CloseInput();
  if (pid_ > 0) {
    // A negative pid sends the signal to the whole process group.
    kill(-pid_, SIGTERM);
    if (!WaitExit(1500)) {
      kill(-pid_, SIGKILL);
      int status = 0;
      // After SIGKILL, waits with no time limit, retrying on EINTR.
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      exit_status_ = status;
      pid_ = 0;
    }
  }
  if (group_ > 0 && !LiveGroupMembers(group_).empty()) {
    // Whatever is left of the group (LibreOffice below the worker) goes too.
    // An empty group is left alone: its number may already be another's.
    // SIGKILL takes a moment; the caller may start a new group on the same
    // files at once.
    kill(-group_, SIGKILL);
    auto deadline = Clock::now() + std::chrono::seconds(2);
    // Waits up to 2 s, checking every 5 ms, for the group to empty.
    while (!LiveGroupMembers(group_).empty() && Clock::now() < deadline)
      usleep(5000);
  }
  group_ = 0;
  if (out_fd_ >= 0) close(out_fd_);
  out_fd_ = -1;
  // Unread output is dropped, so a later ReadLine cannot return the old child's text.
  buffer_.clear();
}

}  // namespace billora
