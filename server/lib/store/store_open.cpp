#include "server/lib/store/postgres_store.h"
#include "server/lib/store/sqlite_store.h"
#include "server/lib/store/store.h"

namespace billora {

Expected<std::unique_ptr<Store>> Store::Open(const std::string& location,
                                             StoreOptions options) {
  if (location.starts_with("postgresql://") ||
      location.starts_with("postgres://")) {
    return PostgresStore::Open(location, options);
  }
  return SqliteStore::Open(location, options);
}

}  // namespace billora
