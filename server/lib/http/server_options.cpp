#include "http/server_options.h"

#include <charconv>

namespace billora {
namespace {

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

}  // namespace

Expected<ServerConfig> ParseServerOptions(
    const std::vector<std::string>& args) {
  using Result = Expected<ServerConfig>;
  ServerConfig config;
  bool have_listen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      return Result::Failure(option + ": a value is missing");
    }
    const std::string& value = args[++i];
    if (option == "--content") {
      config.content_folder = value;
    } else if (option == "--db") {
      config.database_path = value;
    } else if (option == "--listen") {
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0 ||
          !ParseNumber(value.substr(colon + 1), 0, 65535, config.port)) {
        return Result::Failure("--listen wants HOST:PORT");
      }
      config.host = value.substr(0, colon);
      have_listen = true;
    } else if (option == "--public-url") {
      config.public_base = value;
      while (config.public_base.ends_with("/")) config.public_base.pop_back();
    } else if (option == "--threads") {
      if (!ParseNumber(value, 1, 1024, config.threads)) {
        return Result::Failure("--threads wants 1..1024");
      }
    } else if (option == "--upload-slots") {
      if (!ParseNumber(value, 1, 1024, config.upload_slots)) {
        return Result::Failure("--upload-slots wants 1..1024");
      }
    } else if (option == "--max-body") {
      if (!ParseNumber<std::size_t>(value, 1024, 64u * 1024u * 1024u,
                                    config.max_body_bytes)) {
        return Result::Failure("--max-body wants 1024..67108864");
      }
    } else {
      return Result::Failure("unknown option " + option);
    }
  }
  if (config.content_folder.empty() || config.database_path.empty() ||
      !have_listen) {
    return Result::Failure("--content, --db and --listen are required");
  }
  return config;
}

}  // namespace billora
