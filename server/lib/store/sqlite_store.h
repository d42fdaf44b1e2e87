#pragma once
// The embedded store: one SQLite file in WAL mode with synchronous FULL,
// one writer connection and one reader, so that board pages never wait for
// an upload's commit.

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>

#include "server/lib/store/store.h"

namespace billora {

class SqliteStore final : public Store {
 public:
  static Expected<std::unique_ptr<Store>> Open(const std::string& path,
                                               StoreOptions options);
  ~SqliteStore() override;

  Expected<std::int64_t> Save(const SubmissionRecord& submission) override;
  std::vector<std::string> BoardCategories(
      std::string_view board) const override;
  BoardPage Board(const BoardQuery& query) const override;
  std::vector<ResultRow> AllResults(std::string_view board) const override;
  std::vector<ResultRow> Results(std::string_view board,
                                 int limit) const override;
  std::optional<std::string> Marker(
      std::string_view contestant_id) const override;
  std::int64_t SubmissionCount() const override;
  std::int64_t StoredBytes() const override;

 private:
  SqliteStore(sqlite3* writer, sqlite3* reader, StoreOptions options);

  sqlite3* writer_;
  sqlite3* reader_;
  const StoreOptions options_;
  std::mutex write_mutex_;
  mutable std::mutex read_mutex_;
};

}  // namespace billora
