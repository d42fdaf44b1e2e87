#pragma once
// The teacher password as billora-station reads it from standard input. On
// a terminal the administrator is asked for it twice, and nothing typed is
// shown; from a pipe or a file it is the first line, with no prompt.

#include <optional>
#include <string>

namespace billora {

struct PasswordInput {
  std::optional<std::string> password;  // nothing: see `error`
  std::string error;
};

PasswordInput ReadTeacherPassword();

}  // namespace billora
