#pragma once
// A consistent copy of a live SQLite database, taken while a server writes
// to it: SQLite's online backup in steps, read from one snapshot of the
// source, into a temporary file beside the target that is checked and then
// renamed into place, so that the target is either the old file or a whole,
// sound copy.

#include <cstdint>
#include <string>

#include "engine/base/expected.h"

namespace billora {

struct BackupStats {
  std::int64_t pages = 0;
  std::int64_t bytes = 0;
};

// `pages_per_step`: how much is copied while the source is held, each time.
Expected<BackupStats> BackupSqliteDatabase(const std::string& source,
                                           const std::string& target,
                                           int pages_per_step = 1024);

}  // namespace billora
