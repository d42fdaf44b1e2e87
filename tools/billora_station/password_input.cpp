#include "tools/billora_station/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace billora {
namespace {

constexpr char kNoPassword[] = "no password on standard input";

std::optional<std::string> ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Switches the terminal's echo off for as long as it lives, and puts the
// setting back whatever way the reading ends.
class EchoOff {
 public:
  EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  bool active() const { return active_; }

 private:
  termios saved_{};
  bool active_ = false;
};

// The prompt comes after the echo is off: what is typed in answer to it is
// never shown.
std::optional<std::string> Ask(const char* prompt) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  return ReadLine();
}

}  // namespace

PasswordInput ReadTeacherPassword() {
  if (!::isatty(STDIN_FILENO)) {
    std::optional<std::string> line = ReadLine();
    if (!line || line->empty()) return {std::nullopt, kNoPassword};
    return {std::move(line), {}};
  }
  EchoOff echo_off;
  if (!echo_off.active()) {
    return {std::nullopt, "the terminal's echo cannot be switched off"};
  }
  const std::optional<std::string> first = Ask("Teacher password: ");
  if (!first || first->empty()) return {std::nullopt, kNoPassword};
  const std::optional<std::string> again = Ask("The same again: ");
  if (!again || *again != *first) {
    return {std::nullopt, "the two passwords differ; nothing was changed"};
  }
  return {first, {}};
}

}  // namespace billora
