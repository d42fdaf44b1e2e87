#pragma once
// The embedded store: one SQLite file in WAL mode with synchronous FULL,
// one writer connection and one reader, so that board pages never wait for
// an upload's commit.

#include <sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
  struct PendingSave;

  SqliteStore(sqlite3* writer, sqlite3* reader, StoreOptions options);
  // Writes the uploads in one transaction, each behind a savepoint of its
  // own; a result for each, in order.
  std::vector<Expected<std::int64_t>> WriteBatch(
      const std::vector<const SubmissionRecord*>& batch);
  Expected<std::int64_t> WriteOne(const SubmissionRecord& submission);

  sqlite3* writer_;
  sqlite3* reader_;
  const StoreOptions options_;
  std::mutex queue_mutex_;
  std::condition_variable saved_;
  std::vector<PendingSave*> pending_;
  bool writing_ = false;
  mutable std::mutex read_mutex_;
};

}  // namespace billora
