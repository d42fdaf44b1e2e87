#include "server/lib/store/sqlite_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "server/lib/store/sqlite_statement.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using Result = Expected<BackupStats>;

// Closes the connection; a database that failed to open is closed too.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
  std::string Error() const {
    return db ? sqlite3_errmsg(db) : "out of memory";
  }
};

// Removes the temporary copy unless it was renamed into place.
struct TemporaryFile {
  std::string path;
  bool kept = false;
  ~TemporaryFile() {
    if (kept || path.empty()) return;
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
      fs::remove(path + suffix, ignored);
    }
  }
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// "ok", or the first problem PRAGMA integrity_check reports.
std::string IntegrityCheck(sqlite3* db) {
  SqliteStatement check(db, "PRAGMA integrity_check(1)");
  if (check.Step() != SQLITE_ROW) return sqlite3_errmsg(db);
  return check.Text(0);
}

bool SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace

Expected<BackupStats> BackupSqliteDatabase(const std::string& source,
                                           const std::string& target,
                                           int pages_per_step) {
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    return Result::Failure(source + ": no such database file");
  }
  if (fs::exists(target, error) && fs::equivalent(source, target, error)) {
    return Result::Failure(target + ": is the database itself");
  }
  const fs::path target_path = fs::absolute(target, error);
  const fs::path folder = target_path.parent_path();
  if (!fs::is_directory(folder, error)) {
    return Result::Failure(folder.string() + ": no such folder");
  }

  // Read-write without create: a WAL database is read through its shared
  // memory file, which a read-only connection could not set up.
  Connection from;
  if (sqlite3_open_v2(source.c_str(), &from.db, SQLITE_OPEN_READWRITE,
                      nullptr) != SQLITE_OK ||
      !Exec(from.db, "PRAGMA busy_timeout=10000")) {
    return Result::Failure(source + ": " + from.Error());
  }

  TemporaryFile temporary;
  {
    std::string pattern =
        (folder / ("." + target_path.filename().string() + ".tmp-XXXXXX"))
            .string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      return Result::Failure(folder.string() +
                             ": cannot create a temporary file there");
    }
    close(fd);
    temporary.path = pattern;
  }
  Connection to;
  if (sqlite3_open_v2(temporary.path.c_str(), &to.db, SQLITE_OPEN_READWRITE,
                      nullptr) != SQLITE_OK) {
    return Result::Failure(temporary.path + ": " + to.Error());
  }

  // One read transaction over the whole copy: every step reads the same
  // snapshot, so the server's commits in between neither restart the copy
  // nor wait for it (in WAL mode a reader does not hold up the writer).
  if (!Exec(from.db, "BEGIN") ||
      !Exec(from.db, "SELECT count(*) FROM sqlite_schema")) {
    return Result::Failure(source + ": " + from.Error());
  }
  sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
  if (backup == nullptr) return Result::Failure(source + ": " + to.Error());
  int step = SQLITE_OK;
  int busy_waits = 0;
  while (true) {
    step = sqlite3_backup_step(backup, pages_per_step);
    if (step == SQLITE_OK) continue;
    if ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && busy_waits < 500) {
      ++busy_waits;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    break;
  }
  BackupStats stats;
  stats.pages = sqlite3_backup_pagecount(backup);
  sqlite3_backup_finish(backup);
  Exec(from.db, "COMMIT");
  if (step != SQLITE_DONE) {
    return Result::Failure(source +
                           ": the copy failed: " + sqlite3_errstr(step));
  }

  // The copy is one plain file, synced, and sound before it takes the
  // target's name.
  if (!Exec(to.db, "PRAGMA journal_mode=DELETE") ||
      !Exec(to.db, "PRAGMA synchronous=FULL")) {
    return Result::Failure(temporary.path + ": " + to.Error());
  }
  const std::string check = IntegrityCheck(to.db);
  if (check != "ok") {
    return Result::Failure("the copy does not pass the integrity check: " +
                           check);
  }
  sqlite3_close(to.db);
  to.db = nullptr;
  {
    const int fd = open(temporary.path.c_str(), O_RDONLY);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!synced) return Result::Failure(temporary.path + ": cannot sync");
  }
  stats.bytes = static_cast<std::int64_t>(fs::file_size(temporary.path, error));
  fs::rename(temporary.path, target_path, error);
  if (error) {
    return Result::Failure(target + ": " + error.message());
  }
  temporary.kept = true;
  if (!SyncFolder(folder)) {
    return Result::Failure(folder.string() + ": cannot sync the folder");
  }
  return stats;
}

}  // namespace billora
