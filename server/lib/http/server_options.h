/*
 * Declares the server's command-line parser, the usage text printed with it and the command it
 * yields. ParseServerOptions fills a ServerCommand whose config starts from ServerConfig's
 * defaults and holds only what the options changed. Either help is set, or the parse succeeded
 * with the required options present.
 */
#pragma once
// The command line of billora-server.

#include <string>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/http/server_config.h"

namespace billora {

// The defaults it states (8388608 bytes per hour, 1000 ms, a quarter of the quota, 0 for
// unlimited) are the ones in ServerConfig; changing one there means changing the text here too.
inline constexpr const char* kServerUsage =
    "usage: billora-server --content DIR --db FILE|postgresql://... "
    "--listen HOST:PORT\n"
    "         [--public-url URL] [--threads N] [--upload-slots N]\n"
    "         [--max-body BYTES] [--max-connections N]\n"
    "         [--connections-per-address N] [--upload-slots-per-address N]\n"
    "         [--uploads-per-minute N] [--quota BYTES]\n"
    "         [--quota-reserve BYTES] [--upload-bytes-per-address BYTES]\n"
    "         [--board-refresh MS]\n"
    "         [--head-deadline MS] [--body-deadline MS]\n"
    "         [--trusted-proxy ADDRESS]... [--allow-sample-contestants]\n"
    "       billora-server backup DATABASE-FILE BACKUP-FILE\n"
    "       billora-server export-board DATABASE practice|competition\n"
    "       billora-server --help\n"
    "  PORT 0 takes any free port; the address taken is printed on start.\n"
    "  --public-url is the address clients use (default http://HOST:PORT);\n"
    "    it is required when HOST is a wildcard address (0.0.0.0, ::).\n"
    "  --max-connections 0 (the default) derives the cap from the open-file\n"
    "    limit.\n"
    "  --quota 0 (the default) stores without a limit; beyond the quota\n"
    "    uploads are refused with 507.\n"
    "  --quota-reserve (default a quarter of --quota) is kept for proven\n"
    "    competition uploads: any other upload is refused with 507 once\n"
    "    the rest is full.\n"
    "  --upload-bytes-per-address (default 8388608) per hour, refilled\n"
    "    evenly; a proven competition upload counts against its contestant.\n"
    "    0: no budget. Beyond it uploads get 429.\n"
    "  --board-refresh (default 1000) ms a results board page is served\n"
    "    from memory; 0: read for every view.\n"
    "  --trusted-proxy: a proxy whose X-Forwarded-For header names the\n"
    "    client; may be given more than once.\n"
    "  --allow-sample-contestants: serve the sample content's walkthrough\n"
    "    contestants, whose passwords are printed in the READMEs, also when\n"
    "    the listening or the public address is not loopback (refused\n"
    "    without it).\n";

// What the command line asks for.
struct ServerCommand {
  // Set when --help or -h was met; config then holds only what the options before it set and has
  // passed no final checks.
  bool help = false;
  ServerConfig config;
};

// The first element of `args` is read as an option, so the program name must not be included.
Expected<ServerCommand> ParseServerOptions(
    const std::vector<std::string>& args);

}  // namespace billora
