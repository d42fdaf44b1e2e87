#pragma once
// The PostgreSQL store's tables and its save function, made when missing.

#include "engine/base/expected.h"
#include "server/lib/store/postgres_connection.h"

namespace billora {

// Creates what is missing, one instance at a time: several servers that
// open the same empty database at once each see the others' tables.
Expected<void> CreatePostgresSchema(PostgresConnection& connection);

// The error codes of the save function: the quota is full; the save came
// near the quota and must be sent again exact.
inline constexpr const char* kQuotaFullSqlState = "BQ001";
inline constexpr const char* kNearQuotaSqlState = "BQ002";

}  // namespace billora
