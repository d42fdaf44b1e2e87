#include "server/lib/store/sqlite_schema.h"

#include <string>

#include "server/lib/store/sqlite_statement.h"

namespace billora {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS submissions(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  page TEXT NOT NULL,
  kind TEXT NOT NULL,
  email TEXT NOT NULL,
  name TEXT NOT NULL,
  message TEXT NOT NULL,
  remote_address TEXT NOT NULL,
  received_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS markers(
  contestant_id TEXT PRIMARY KEY,
  text TEXT NOT NULL,
  submission_id INTEGER NOT NULL REFERENCES submissions(id));
CREATE TABLE IF NOT EXISTS upload_digests(
  digest TEXT PRIMARY KEY,
  submission_id INTEGER NOT NULL REFERENCES submissions(id));
CREATE TABLE IF NOT EXISTS usage(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  stored_bytes INTEGER NOT NULL);
INSERT OR IGNORE INTO usage(id, stored_bytes)
  SELECT 1, coalesce(sum(length(CAST(email AS BLOB)) +
      length(CAST(name AS BLOB)) + length(CAST(message AS BLOB))), 0)
    FROM submissions;
)sql";

// A board has a row per UploadId and writer.
constexpr const char* kResultsColumns = R"sql((
  board TEXT NOT NULL,
  upload_id TEXT NOT NULL,
  writer TEXT NOT NULL DEFAULT '',
  rank INTEGER NOT NULL,
  submission_id INTEGER NOT NULL REFERENCES submissions(id),
  name TEXT NOT NULL,
  category TEXT NOT NULL,
  language TEXT NOT NULL,
  keystrokes INTEGER,
  errors INTEGER,
  net_keystrokes INTEGER,
  speed INTEGER,
  minutes INTEGER,
  marks TEXT NOT NULL,
  uploaded_at TEXT NOT NULL,
  grade INTEGER,
  figures_check TEXT NOT NULL DEFAULT '',
  stated_figures TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(board, upload_id, writer));
)sql";

constexpr const char* kResultsIndexes = R"sql(
CREATE INDEX IF NOT EXISTS results_newest ON results(board, submission_id);
CREATE INDEX IF NOT EXISTS results_board_order ON results(board, category,
  net_keystrokes DESC, ifnull(errors, 9223372036854775807), submission_id);
)sql";

// Results written before writers were told apart were keyed by board and
// UploadId alone: the table is made again with the writer in its key, and
// the old rows keep an empty writer.
constexpr const char* kResultsWithWriter = R"sql(
INSERT INTO results_with_writer(board, upload_id, writer, rank,
    submission_id, name, category, language, keystrokes, errors,
    net_keystrokes, speed, minutes, marks, uploaded_at)
  SELECT board, upload_id, '', rank, submission_id, name, category, language,
      keystrokes, errors, net_keystrokes, speed, minutes, marks, uploaded_at
    FROM results;
DROP TABLE results;
ALTER TABLE results_with_writer RENAME TO results;
)sql";

// Results stored before the server evaluated uploads: their figures are
// as the uploads stated them, a short upload's preliminary.
constexpr const char* kResultsWithCheck = R"sql(
ALTER TABLE results ADD COLUMN grade INTEGER;
ALTER TABLE results ADD COLUMN figures_check TEXT NOT NULL DEFAULT '';
ALTER TABLE results ADD COLUMN stated_figures TEXT NOT NULL DEFAULT '';
)sql";
constexpr const char* kUncheckedResults = R"sql(
UPDATE results SET figures_check =
    CASE WHEN rank = 1 THEN 'preliminary' ELSE 'unchecked' END
  WHERE figures_check = '';
)sql";

Expected<void> Failure(sqlite3* db) {
  return Expected<void>::Failure(sqlite3_errmsg(db));
}

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Columns of the results table named `column`; of all columns for an
// empty `column` (none: no table).
std::int64_t ResultsColumns(sqlite3* db, std::string_view column) {
  SqliteStatement count(db,
                        "SELECT count(*) FROM pragma_table_info('results') "
                        "WHERE ?1 = '' OR name = ?1");
  count.Bind(1, column);
  return count.Step() == SQLITE_ROW ? count.Integer(0).value_or(0) : 0;
}

}  // namespace

Expected<void> CreateSqliteSchema(sqlite3* db) {
  if (!Exec(db, kSchema)) return Failure(db);
  // Checked and changed in one transaction, so that of two servers opening
  // an older file at once only one makes the table again.
  if (!Exec(db, "BEGIN IMMEDIATE")) return Failure(db);
  std::string sql;
  if (ResultsColumns(db, "") == 0) {
    sql = std::string("CREATE TABLE results") + kResultsColumns;
  } else if (ResultsColumns(db, "writer") == 0) {
    sql = std::string("CREATE TABLE results_with_writer") + kResultsColumns +
          kResultsWithWriter + kUncheckedResults;
  } else if (ResultsColumns(db, "figures_check") == 0) {
    sql = std::string(kResultsWithCheck) + kUncheckedResults;
  }
  if (!Exec(db, sql + kResultsIndexes + "COMMIT;")) {
    const Expected<void> failed = Failure(db);
    Exec(db, "ROLLBACK");
    return failed;
  }
  return {};
}

}  // namespace billora
