#pragma once
// What the server is started with.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace billora {

struct ServerConfig {
  std::filesystem::path content_folder;
  std::string database_path;
  std::string host = "127.0.0.1";
  int port = 8080;          // 0: any free port
  std::string public_base;  // empty: "http://" host ":" port
  int threads = 256;        // connections served at once
  int upload_slots = 32;    // uploads handled at once
  std::size_t max_body_bytes = 1024u * 1024u;
  std::chrono::milliseconds content_check_interval{2000};
};

}  // namespace billora
