#pragma once
// The store of servers that share one PostgreSQL database: the same tables
// and the same rules as the embedded store; a save is one transaction,
// committed with the log flushed before Save returns. Uploads and board
// reads have connection pools of their own, so that a board never waits
// behind the uploads.

#include <memory>
#include <string>

#include "server/lib/store/postgres_pool.h"
#include "server/lib/store/store.h"

namespace billora {

class PostgresStore final : public Store {
 public:
  // `location` is a libpq address, "postgresql://user@host:port/database".
  static Expected<std::unique_ptr<Store>> Open(const std::string& location,
                                               StoreOptions options);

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
  PostgresStore(const std::string& location,
                std::unique_ptr<PostgresConnection> first,
                StoreOptions options);

  // Runs a reading statement, once more on a fresh connection when the
  // connection broke under it; nothing when it failed.
  PgResult Read(const PgStatement& statement, const PgParams& params) const;

  const std::string masked_location_;
  const StoreOptions options_;
  mutable PostgresPool writers_;
  mutable PostgresPool readers_;
};

}  // namespace billora
