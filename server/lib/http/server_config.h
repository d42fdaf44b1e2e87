#pragma once
// What the server is started with.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace billora {

struct ServerConfig {
  std::filesystem::path content_folder;
  // An SQLite file, or a "postgresql://" connection address.
  std::string database_path;
  std::string host = "127.0.0.1";
  int port = 8080;          // 0: any free port
  std::string public_base;  // empty: "http://" host ":" port
  int threads = 256;        // connections served at once
  int upload_slots = 32;    // uploads handled at once
  std::size_t max_body_bytes = 1024u * 1024u;
  std::chrono::milliseconds content_check_interval{2000};

  // Hostile clients. A connection's whole head, and an upload's whole body,
  // must arrive within these; a client address holds at most so many
  // connections and upload slots at once.
  std::chrono::milliseconds head_deadline{10000};
  std::chrono::milliseconds body_deadline{30000};
  int connections_per_address = 64;
  int upload_slots_per_address = 4;
  // Open connections at most; 0: derived from the open-file limit, with
  // room left for the database and the content files.
  int max_connections = 0;
  // Uploads one client address may send per minute.
  int uploads_per_minute = 120;
  // Proven competition uploads one contestant may send per minute: the
  // short and the full upload, the client's second tries and a manual
  // upload or two. They do not count against the address.
  int contestant_uploads_per_minute = 12;
  // Bytes of stored submissions beyond which uploads are refused (507);
  // 0: no limit.
  std::int64_t quota_bytes = 0;
  // Of the quota, the bytes only proven competition uploads may fill;
  // negative: a quarter of the quota.
  std::int64_t quota_reserve_bytes = -1;
  // Bytes of uploads one client address (or, for proven competition
  // uploads, one contestant) may have stored per hour; 0: no budget.
  std::int64_t upload_bytes_per_address = 8 * 1024 * 1024;
  // How long a results board page is served from memory; 0: every view
  // reads the database.
  std::chrono::milliseconds board_refresh{1000};
  // Peers whose X-Forwarded-For names the client (numeric addresses).
  std::vector<std::string> trusted_proxies;
  // Serve the sample's walkthrough contestants also on an address others
  // reach (a demonstration).
  bool allow_sample_contestants = false;
};

}  // namespace billora
