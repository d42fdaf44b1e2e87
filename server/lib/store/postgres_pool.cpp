/*
 * Lends connections to one database up to a limit. Acquire takes an idle connection, or reserves a
 * new one, under the mutex, then connects or checks it outside the lock. Each Lease hands its
 * connection back through Return when it is destroyed. made_ counts connections made or being
 * made, so a connect in progress already holds its place under the limit.
 */
#include "server/lib/store/postgres_pool.h"

namespace billora {

PostgresPool::PostgresPool(std::string location, std::size_t limit,
                           std::unique_ptr<PostgresConnection> first)
    : location_(std::move(location)), limit_(limit) {
  if (first) {
    idle_.push_back(std::move(first));
    made_ = 1;
  }
}

Expected<PostgresPool::Lease> PostgresPool::Acquire() {
  std::unique_ptr<PostgresConnection> connection;
  {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || made_ < limit_; });
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      ++made_;
    }
  }
  if (!connection) {
    Expected<std::unique_ptr<PostgresConnection>> made =
        PostgresConnection::Connect(location_);
    if (!made) {
      std::lock_guard lock(mutex_);
      // The failed connect gives back its place and wakes one waiter, which may now try to connect
      // itself.
      --made_;
      returned_.notify_one();
      return Expected<Lease>::Failure(made.error());
    }
    connection = std::move(*made);
  } else if (!connection->Healthy() && !connection->Reset()) {
    // Kept for a later attempt: the server may be back by then.
    Return(std::move(connection));
    return Expected<Lease>::Failure("the connection to the database is lost");
  }
  return Lease(this, std::move(connection));
}

void PostgresPool::Return(std::unique_ptr<PostgresConnection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
  returned_.notify_one();
}

}  // namespace billora
