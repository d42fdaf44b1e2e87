#include <algorithm>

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

std::int64_t QuotaFor(const StoreOptions& options,
                      const SubmissionRecord& submission) {
  if (options.quota_bytes <= 0) return 0;
  if (submission.proven_competition) return options.quota_bytes;
  // A reserve as large as the quota leaves nothing for the others, which
  // is not "no limit".
  return std::max<std::int64_t>(
      1,
      options.quota_bytes - std::max<std::int64_t>(options.reserved_bytes, 0));
}

}  // namespace billora
