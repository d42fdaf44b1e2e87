/*
 * Runs the two database commands of billora-server that do not serve. RunStoreCommand picks one by
 * its first argument and returns its exit status: 0 when done, 1 when the work fails, 2 on wrong
 * usage. Backup hands an SQLite file to BackupSqliteDatabase. ExportBoard opens the store through
 * Store::Open, so either backend serves it, and writes every row of one board to standard output
 * as CSV.
 */
#include "server/lib/store/store_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "server/lib/pages/board_csv.h"
#include "server/lib/store/sqlite_backup.h"
#include "server/lib/store/store.h"

namespace billora {
namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

bool IsPostgresAddress(const std::string& location) {
  return location.starts_with("postgresql://") ||
         location.starts_with("postgres://");
}

int Backup(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fputs("usage: billora-server backup DATABASE-FILE BACKUP-FILE\n",
               stderr);
    return kUsageError;
  }
  // A PostgreSQL address is refused as wrong usage rather than as a failure.
  if (IsPostgresAddress(args[1])) {
    std::fputs(
        "billora-server: backup copies an SQLite file; back up a PostgreSQL "
        "database with pg_dump\n",
        stderr);
    return kUsageError;
  }
  const Expected<BackupStats> done = BackupSqliteDatabase(args[1], args[2]);
  if (!done) {
    std::fprintf(stderr, "billora-server: backup failed, %s\n",
                 done.error().c_str());
    return kFailed;
  }
  std::printf("billora-server: %s copied to %s (%lld bytes, checked)\n",
              args[1].c_str(), args[2].c_str(),
              static_cast<long long>(done->bytes));
  return 0;
}

int ExportBoard(const std::vector<std::string>& args) {
  if (args.size() != 3 || (args[2] != "practice" && args[2] != "competition")) {
    std::fputs(
        "usage: billora-server export-board DATABASE practice|competition\n",
        stderr);
    return kUsageError;
  }
  std::error_code error;
  // A PostgreSQL address has no file to look for. A path that is not a regular file ends the
  // command before any store is opened, and so does a path whose check sets error, since this
  // overload then answers false.
  if (!IsPostgresAddress(args[1]) &&
      !std::filesystem::is_regular_file(args[1], error)) {
    std::fprintf(stderr, "billora-server: %s: no such database file\n",
                 args[1].c_str());
    return kFailed;
  }
  Expected<std::unique_ptr<Store>> store = Store::Open(args[1]);
  if (!store) {
    std::fprintf(stderr, "billora-server: %s\n", store.error().c_str());
    return kFailed;
  }
  const std::string csv = BoardCsv((*store)->AllResults(args[2]));
  // A short write or a failed flush both count as a failed export and exit with 1.
  if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() ||
      std::fflush(stdout) != 0) {
    std::fputs("billora-server: cannot write the export\n", stderr);
    return kFailed;
  }
  return 0;
}

}  // namespace

std::optional<int> RunStoreCommand(const std::vector<std::string>& args) {
  // Empty arguments, or a first argument naming neither command, give nothing back and leave the
  // arguments to the caller.
  if (args.empty()) return std::nullopt;
  if (args[0] == "backup") return Backup(args);
  if (args[0] == "export-board") return ExportBoard(args);
  return std::nullopt;
}

}  // namespace billora
