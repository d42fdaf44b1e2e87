#pragma once
// The commands of billora-server that work on a database instead of
// serving: an online backup and a board's export.

#include <optional>
#include <string>
#include <vector>

namespace billora {

// The exit status of the command `args` names ("backup", "export-board"),
// or nothing when `args` do not name one.
std::optional<int> RunStoreCommand(const std::vector<std::string>& args);

}  // namespace billora
