#include "store/store_commands.h"

#include <cstdio>

namespace billora {

std::optional<int> RunStoreCommand(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  if (args[0] == "backup" || args[0] == "export-board") {
    std::fprintf(stderr, "billora-server: %s is not available\n",
                 args[0].c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace billora
