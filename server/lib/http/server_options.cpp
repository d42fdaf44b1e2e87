/*
 * Turns the server's arguments into a ServerCommand, reading one option and, for all but two
 * flags, the next argument as its value. Numbers must be whole decimal strings inside each
 * option's range, and the first bad option ends parsing with a message naming it. Settings not
 * given keep ServerConfig's defaults. After the loop the required options and the wildcard-host
 * rule are checked, so options may come in any order.
 */
#include "server/lib/http/server_options.h"

#include <arpa/inet.h>

#include <charconv>

namespace billora {
namespace {

// from_chars must consume the entire text and land within [min, max]: "12x", "", " 12" and "+5"
// all fail, and `out` is left untouched on failure.
template <typename T>
bool ParseNumber(const std::string& text, T min, T max, T& out) {
  T value{};
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min ||
      value > max) {
    return false;
  }
  out = value;
  return true;
}

// Host names are refused; sixteen bytes hold either parsed form.
bool IsNumericAddress(const std::string& text) {
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
         ::inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// An address that names no host a client could reach.
bool IsWildcardHost(const std::string& host) {
  return host.empty() || host == "0.0.0.0" || host == "::" || host == "*";
}

}  // namespace

Expected<ServerCommand> ParseServerOptions(
    const std::vector<std::string>& args) {
  using Result = Expected<ServerCommand>;
  ServerCommand command;
  ServerConfig& config = command.config;
  bool have_listen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Returns at once: arguments after --help are never read or checked.
    if (option == "--help" || option == "-h") {
      command.help = true;
      return command;
    }
    if (option == "--allow-sample-contestants") {
      config.allow_sample_contestants = true;
      continue;
    }
    // A value-taking option given last fails here, before its name is checked, so an unknown final
    // option is reported as missing a value.
    if (i + 1 >= args.size()) {
      return Result::Failure(option + ": a value is missing");
    }
    const std::string& value = args[++i];
    // T is deduced from the bounds and the field together, so the bounds must have exactly the
    // field's type, hence the std::size_t and std::int64_t literals below.
    auto number = [&](auto min, auto max, auto& out) {
      return ParseNumber(value, min, max, out);
    };
    if (option == "--content") {
      config.content_folder = value;
    } else if (option == "--db") {
      config.database_path = value;
    } else if (option == "--listen") {
      // The last colon splits host from port, so IPv6 colons stay in the host: "[::1]:8077" gives
      // host "[::1]", port 8077. A value starting with ":" has no host and fails; port 0 passes.
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0 ||
          !ParseNumber(value.substr(colon + 1), 0, 65535, config.port)) {
        return Result::Failure("--listen wants HOST:PORT");
      }
      config.host = value.substr(0, colon);
      // "[::1]:8077" as in a URL; the socket wants the bare address.
      if (config.host.size() >= 2 && config.host.front() == '[' &&
          config.host.back() == ']') {
        config.host = config.host.substr(1, config.host.size() - 2);
      }
      have_listen = true;
    } else if (option == "--public-url") {
      config.public_base = value;
      while (config.public_base.ends_with("/")) config.public_base.pop_back();
      if (!config.public_base.starts_with("http://") &&
          !config.public_base.starts_with("https://")) {
        return Result::Failure("--public-url wants an http:// or https:// URL");
      }
    } else if (option == "--threads") {
      if (!number(1, 1024, config.threads)) {
        return Result::Failure("--threads wants 1..1024");
      }
    } else if (option == "--upload-slots") {
      if (!number(1, 1024, config.upload_slots)) {
        return Result::Failure("--upload-slots wants 1..1024");
      }
    } else if (option == "--max-body") {
      if (!number(std::size_t{1024}, std::size_t{64u * 1024u * 1024u},
                  config.max_body_bytes)) {
        return Result::Failure("--max-body wants 1024..67108864");
      }
    } else if (option == "--max-connections") {
      if (!number(0, 1000000, config.max_connections)) {
        return Result::Failure("--max-connections wants 0..1000000");
      }
    } else if (option == "--connections-per-address") {
      if (!number(1, 100000, config.connections_per_address)) {
        return Result::Failure("--connections-per-address wants 1..100000");
      }
    } else if (option == "--upload-slots-per-address") {
      if (!number(1, 1024, config.upload_slots_per_address)) {
        return Result::Failure("--upload-slots-per-address wants 1..1024");
      }
    } else if (option == "--uploads-per-minute") {
      if (!number(1, 1000000, config.uploads_per_minute)) {
        return Result::Failure("--uploads-per-minute wants 1..1000000");
      }
    } else if (option == "--quota") {
      // Capped at 2^50 bytes; 0 keeps the unlimited default.
      if (!number(std::int64_t{0}, std::int64_t{1} << 50, config.quota_bytes)) {
        return Result::Failure("--quota wants a number of bytes");
      }
    } else if (option == "--quota-reserve") {
      // An explicit value replaces the default of -1 (a quarter of the quota); a negative value
      // cannot be given here.
      if (!number(std::int64_t{0}, std::int64_t{1} << 50,
                  config.quota_reserve_bytes)) {
        return Result::Failure("--quota-reserve wants a number of bytes");
      }
    } else if (option == "--upload-bytes-per-address") {
      if (!number(std::int64_t{0}, std::int64_t{1} << 50,
                  config.upload_bytes_per_address)) {
        return Result::Failure(
            "--upload-bytes-per-address wants a number of bytes");
      }
    } else if (option == "--board-refresh") {
      // Milliseconds are parsed into an int and then converted, since the field is a duration.
      int ms = 0;
      if (!number(0, 60000, ms)) {
        return Result::Failure("--board-refresh wants 0..60000 ms");
      }
      config.board_refresh = std::chrono::milliseconds(ms);
    } else if (option == "--head-deadline") {
      int ms = 0;
      if (!number(100, 600000, ms)) {
        return Result::Failure("--head-deadline wants 100..600000 ms");
      }
      config.head_deadline = std::chrono::milliseconds(ms);
    } else if (option == "--body-deadline") {
      int ms = 0;
      if (!number(100, 3600000, ms)) {
        return Result::Failure("--body-deadline wants 100..3600000 ms");
      }
      config.body_deadline = std::chrono::milliseconds(ms);
    } else if (option == "--trusted-proxy") {
      if (!IsNumericAddress(value)) {
        return Result::Failure("--trusted-proxy wants a numeric address");
      }
      // Repeatable: each occurrence adds one address, in order.
      config.trusted_proxies.push_back(value);
    } else {
      return Result::Failure("unknown option " + option);
    }
  }
  // Checked only after every argument is read, so an option left unparsed by an early failure
  // never reaches here.
  if (config.content_folder.empty() || config.database_path.empty() ||
      !have_listen) {
    return Result::Failure("--content, --db and --listen are required");
  }
  if (IsWildcardHost(config.host) && config.public_base.empty()) {
    return Result::Failure(
        "--listen " + config.host +
        " listens on every address, which no client can use as the server's "
        "address: give --public-url with the address clients reach it by");
  }
  return command;
}

}  // namespace billora
