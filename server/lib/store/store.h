#pragma once
// The server's durable store (SQLite): every accepted submission, the
// results boards built from them and the contestants' markers. A save is one
// transaction that is on disk before Save returns (WAL with synchronous
// FULL), so a confirmed upload survives a crash, and a failed one leaves
// nothing behind.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/expected.h"

namespace billora {

struct ResultRecord {
  std::string board;  // "practice" or "competition"
  std::string upload_id;
  int rank = 0;  // a higher rank (full over short) replaces a lower
  std::string name;
  std::string category;  // label, UTF-8
  std::string language;  // magyar, angol, nemet
  std::optional<std::int64_t> keystrokes;
  std::optional<std::int64_t> errors;
  std::optional<std::int64_t> net_keystrokes;
  std::optional<std::int64_t> speed;
  std::optional<std::int64_t> minutes;
  std::string marks;
  // Whether an upload of the same rank replaces the row (practice), or only
  // a higher rank does (competition).
  bool replaces_same_rank = true;
};

struct SubmissionRecord {
  std::string page;
  std::string kind;
  std::string email;
  std::string name;
  std::string message;
  std::string remote_address;
  std::string received_at;  // local time, "YYYY-MM-DD HH:MM:SS"
  std::optional<ResultRecord> result;
  std::optional<std::string> marker_id;  // contestant who has now written
  std::string marker_text;
  // SubmissionDigest of a result upload; a second submission with the same
  // digest is not stored again. Empty: always stored.
  std::string digest;
};

struct ResultRow {
  ResultRecord record;
  std::string uploaded_at;
};

class Store {
 public:
  static Expected<std::unique_ptr<Store>> Open(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The submission's id once it is committed; for a result upload already
  // stored (the same digest), the id of the first one, and nothing changes.
  Expected<std::int64_t> Save(const SubmissionRecord& submission);

  // A board's rows, the most recently updated first.
  std::vector<ResultRow> Results(std::string_view board, int limit) const;

  // The marker of a contestant who has written, as stored (UTF-8).
  std::optional<std::string> Marker(std::string_view contestant_id) const;

  std::int64_t SubmissionCount() const;

 private:
  Store(sqlite3* writer, sqlite3* reader);

  sqlite3* writer_;
  sqlite3* reader_;
  std::mutex write_mutex_;
  mutable std::mutex read_mutex_;
};

}  // namespace billora
