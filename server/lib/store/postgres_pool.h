#pragma once
// A few connections to one PostgreSQL database, each lent to one thread at
// a time; connections are made when needed, up to the limit, and a broken
// one is connected again once before it is lent.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/lib/store/postgres_connection.h"

namespace billora {

class PostgresPool {
 public:
  // `first` is a working connection the pool starts with.
  PostgresPool(std::string location, std::size_t limit,
               std::unique_ptr<PostgresConnection> first = nullptr);
  PostgresPool(const PostgresPool&) = delete;
  PostgresPool& operator=(const PostgresPool&) = delete;

  class Lease {
   public:
    Lease(PostgresPool* pool, std::unique_ptr<PostgresConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (connection_) pool_->Return(std::move(connection_));
    }
    PostgresConnection& operator*() const { return *connection_; }
    PostgresConnection* operator->() const { return connection_.get(); }

   private:
    PostgresPool* pool_;
    std::unique_ptr<PostgresConnection> connection_;
  };

  // A healthy connection, or why none could be had.
  Expected<Lease> Acquire();

 private:
  void Return(std::unique_ptr<PostgresConnection> connection);

  const std::string location_;
  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  std::size_t made_ = 0;
};

}  // namespace billora
