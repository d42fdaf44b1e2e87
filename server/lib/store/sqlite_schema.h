#pragma once
// The embedded store's tables, made when missing, and brought up to date
// when the file was written by an earlier server.

#include <sqlite3.h>

#include "engine/base/expected.h"

namespace billora {

// On the writer connection, before anything else is read or written.
Expected<void> CreateSqliteSchema(sqlite3* db);

}  // namespace billora
