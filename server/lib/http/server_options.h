#pragma once
// The command line of billora-server.

#include <string>
#include <vector>

#include "http/server_config.h"
#include "online/expected.h"

namespace billora {

inline constexpr const char* kServerUsage =
    "usage: billora-server --content DIR --db FILE --listen HOST:PORT\n"
    "                      [--public-url URL] [--threads N] [--upload-slots "
    "N]\n"
    "                      [--max-body BYTES]\n"
    "  PORT 0 takes any free port; the address taken is printed on start.\n"
    "  --public-url is the address clients use (default http://HOST:PORT).\n";

Expected<ServerConfig> ParseServerOptions(const std::vector<std::string>& args);

}  // namespace billora
