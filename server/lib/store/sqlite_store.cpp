/*
 * Keeps the data in one SQLite file through two connections: writer_ takes every save and reader_
 * takes every read, each read under read_mutex_. Save gathers concurrent uploads into batches, and
 * one thread writes a whole batch with WriteBatch in a single transaction, so one commit flush
 * covers the batch. WriteBatch gives each upload a savepoint, so a failure in WriteOne undoes only
 * that upload. WriteOne skips an upload whose digest is already stored, checks the quota against
 * the usage row, then writes the submission and the rows that refer to its id.
 */
#include "server/lib/store/sqlite_store.h"

#include <algorithm>
#include <optional>

#include "server/lib/store/sqlite_schema.h"
#include "server/lib/store/sqlite_statement.h"

namespace billora {
namespace {

// Every connection: WAL, so that readers never wait for the writer, and a
// commit that syncs the log, so that a confirmed upload is on disk.
constexpr const char* kPragmas =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
    "PRAGMA foreign_keys=ON; PRAGMA busy_timeout=10000; "
    "PRAGMA cache_size=-32768; PRAGMA mmap_size=268435456;";

// sqlite3_open_v2 leaves the handle null only when it could not allocate one.
std::string LastError(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

Expected<sqlite3*> OpenConnection(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kPragmas, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string error = path + ": " + LastError(db);
    sqlite3_close(db);
    return Expected<sqlite3*>::Failure(error);
  }
  return db;
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A row stored before writers were told apart (an empty writer) becomes
// the writer's own when it bears the writer's name: the name of the package
// or, for a short upload, the name the writer is known by.
bool ClaimRowWithoutWriter(sqlite3* db, const ResultRecord& result) {
  // With no writer there is nothing to claim, and the row stays keyed by the empty writer.
  if (result.writer.empty()) return true;
  // Skipped when the writer already has its own row, because renaming the empty one would collide
  // with it on the key (board, upload_id, writer). Only a row whose name equals the package name
  // ?4 or the writer ?3 is claimed.
  SqliteStatement claim(db, R"sql(
    UPDATE results SET writer = ?3
      WHERE board = ?1 AND upload_id = ?2 AND writer = '' AND
          (name = ?4 OR name = ?3) AND
          NOT EXISTS (SELECT 1 FROM results
                        WHERE board = ?1 AND upload_id = ?2 AND writer = ?3))sql");
  claim.Bind(1, result.board);
  claim.Bind(2, result.upload_id);
  claim.Bind(3, result.writer);
  claim.Bind(4, result.name);
  // Claiming no row still counts as success; only an error stops the save.
  return claim.Step() == SQLITE_DONE;
}

bool InsertResult(sqlite3* db, const ResultRecord& result,
                  std::int64_t submission_id, const std::string& at) {
  // The claim comes first, so the upsert below updates the older row instead of adding a second
  // row for the same upload.
  if (!ClaimRowWithoutWriter(db, result)) return false;
  // A later upload replaces the stored row only with a higher rank, or with the same rank when ?15
  // allows it. Example: with rank 2 stored, rank 1 leaves the row as it was, rank 3 replaces it,
  // and rank 2 replaces it only if replaces_same_rank is set. A skipped update still ends in
  // SQLITE_DONE.
  SqliteStatement insert(db, R"sql(
    INSERT INTO results(board, upload_id, rank, submission_id, name, category,
        language, keystrokes, errors, net_keystrokes, speed, minutes, marks,
        uploaded_at, writer, grade, figures_check, stated_figures)
      VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?16,
        ?17, ?18, ?19)
    ON CONFLICT(board, upload_id, writer) DO UPDATE SET
        rank = excluded.rank, submission_id = excluded.submission_id,
        name = excluded.name, category = excluded.category,
        language = excluded.language, keystrokes = excluded.keystrokes,
        errors = excluded.errors, net_keystrokes = excluded.net_keystrokes,
        speed = excluded.speed, minutes = excluded.minutes,
        marks = excluded.marks, uploaded_at = excluded.uploaded_at,
        grade = excluded.grade, figures_check = excluded.figures_check,
        stated_figures = excluded.stated_figures
      WHERE excluded.rank > results.rank OR
          (?15 AND excluded.rank = results.rank))sql");
  insert.Bind(1, result.board);
  insert.Bind(2, result.upload_id);
  insert.Bind(3, static_cast<std::int64_t>(result.rank));
  insert.Bind(4, submission_id);
  insert.Bind(5, result.name);
  insert.Bind(6, result.category);
  insert.Bind(7, result.language);
  insert.Bind(8, result.keystrokes);
  insert.Bind(9, result.errors);
  insert.Bind(10, result.net_keystrokes);
  insert.Bind(11, result.speed);
  insert.Bind(12, result.minutes);
  insert.Bind(13, result.marks);
  insert.Bind(14, at);
  // Bound as 0 or 1 for the upsert's WHERE; ?15 appears in no VALUES slot.
  insert.Bind(15, static_cast<std::int64_t>(result.replaces_same_rank));
  insert.Bind(16, result.writer);
  insert.Bind(17, result.grade);
  insert.Bind(18, result.figures_check);
  insert.Bind(19, result.stated_figures);
  return insert.Step() == SQLITE_DONE;
}

bool InsertMarker(sqlite3* db, const std::string& contestant_id,
                  const std::string& text, std::int64_t submission_id) {
  // The first confirmed upload is what counts; later ones keep its marker.
  SqliteStatement insert(db,
                         "INSERT OR IGNORE INTO markers(contestant_id, text, "
                         "submission_id) VALUES(?1, ?2, ?3)");
  insert.Bind(1, contestant_id);
  insert.Bind(2, text);
  insert.Bind(3, submission_id);
  return insert.Step() == SQLITE_DONE;
}

// The id of the submission first saved with this digest, if there is one.
std::optional<std::int64_t> StoredDigest(sqlite3* db,
                                         const std::string& digest) {
  SqliteStatement select(
      db, "SELECT submission_id FROM upload_digests WHERE digest = ?1");
  select.Bind(1, digest);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Integer(0);
}

bool InsertDigest(sqlite3* db, const std::string& digest,
                  std::int64_t submission_id) {
  // Plain INSERT: WriteOne looks the digest up first within the same transaction.
  SqliteStatement insert(
      db, "INSERT INTO upload_digests(digest, submission_id) VALUES(?1, ?2)");
  insert.Bind(1, digest);
  insert.Bind(2, submission_id);
  return insert.Step() == SQLITE_DONE;
}

std::optional<std::int64_t> UsageBytes(sqlite3* db) {
  SqliteStatement select(db, "SELECT stored_bytes FROM usage WHERE id = 1");
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Integer(0);
}

bool AddUsageBytes(sqlite3* db, std::int64_t bytes) {
  SqliteStatement update(
      db, "UPDATE usage SET stored_bytes = stored_bytes + ?1 WHERE id = 1");
  update.Bind(1, bytes);
  // Exactly one row must change, so the usage row with id 1 must exist, as the schema's INSERT OR
  // IGNORE creates it.
  return update.Step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

constexpr const char* kRowColumns = R"sql(
    upload_id, rank, name, category, language, keystrokes, errors,
    net_keystrokes, speed, minutes, marks, uploaded_at, writer, grade,
    figures_check, stated_figures)sql";

// The order of a category on a board: the most net keystrokes first (SQLite
// puts NULL last in a descending order), then fewer errors (none known
// counts as the most), then the earlier upload. The same terms as the index
// results_board_order, so that a page is read from the index in order.
constexpr const char* kBoardOrder =
    " net_keystrokes DESC, ifnull(errors, 9223372036854775807), "
    "submission_id";

// Columns are read by position in kRowColumns' order; the board is not selected but taken from the
// argument.
std::vector<ResultRow> ReadRows(SqliteStatement& select,
                                std::string_view board) {
  std::vector<ResultRow> rows;
  while (select.Step() == SQLITE_ROW) {
    ResultRow row;
    row.record.board = std::string(board);
    row.record.upload_id = select.Text(0);
    row.record.rank = static_cast<int>(select.Integer(1).value_or(0));
    row.record.name = select.Text(2);
    row.record.category = select.Text(3);
    row.record.language = select.Text(4);
    row.record.keystrokes = select.Integer(5);
    row.record.errors = select.Integer(6);
    row.record.net_keystrokes = select.Integer(7);
    row.record.speed = select.Integer(8);
    row.record.minutes = select.Integer(9);
    row.record.marks = select.Text(10);
    row.uploaded_at = select.Text(11);
    row.record.writer = select.Text(12);
    row.record.grade = select.Integer(13);
    row.record.figures_check = select.Text(14);
    row.record.stated_figures = select.Text(15);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// The schema is made on the writer before the reader exists. On any failure, the connections
// already open are closed.
Expected<std::unique_ptr<Store>> SqliteStore::Open(const std::string& path,
                                                   StoreOptions options) {
  using Result = Expected<std::unique_ptr<Store>>;
  Expected<sqlite3*> writer = OpenConnection(path);
  if (!writer) return Result::Failure(writer.error());
  if (const Expected<void> schema = CreateSqliteSchema(*writer); !schema) {
    sqlite3_close(*writer);
    return Result::Failure(path + ": " + schema.error());
  }
  Expected<sqlite3*> reader = OpenConnection(path);
  if (!reader) {
    sqlite3_close(*writer);
    return Result::Failure(reader.error());
  }
  return std::unique_ptr<Store>(new SqliteStore(*writer, *reader, options));
}

SqliteStore::SqliteStore(sqlite3* writer, sqlite3* reader, StoreOptions options)
    : writer_(writer), reader_(reader), options_(options) {}

// The store owns both handles from Open on and closes them here.
SqliteStore::~SqliteStore() {
  sqlite3_close(reader_);
  sqlite3_close(writer_);
}

// One waiting upload: the submission it points at and, once its batch is written, the outcome. It
// lives on the saving thread's stack, which stays in Save until result is set.
struct SqliteStore::PendingSave {
  const SubmissionRecord* submission;
  std::optional<Expected<std::int64_t>> result;
};

// What an upload costs is the commit's flush to disk. Whoever finds no
// transaction running writes every upload waiting by then in one, so that a
// burst pays one flush for many uploads, each still acknowledged only once
// it is on disk.
Expected<std::int64_t> SqliteStore::Save(const SubmissionRecord& submission) {
  // Example: A finds no write running and takes [A]; B and C queue meanwhile and wait. When A's
  // batch commits, A notifies and returns. Whichever of B and C wakes first takes [B, C] and
  // writes both in one commit, and the other wakes to find its result already set.
  PendingSave mine{&submission, std::nullopt};
  std::unique_lock queue(queue_mutex_);
  pending_.push_back(&mine);
  // A thread leaves only once a writer, itself or another, has filled its result.
  while (!mine.result) {
    if (writing_) {
      saved_.wait(queue);
      continue;
    }
    writing_ = true;
    std::vector<PendingSave*> batch;
    // Taking the whole queue empties it, so a later arrival waits for the next batch.
    batch.swap(pending_);
    // The lock is released during the write, so new uploads can queue while the transaction runs.
    queue.unlock();
    std::vector<const SubmissionRecord*> records;
    records.reserve(batch.size());
    for (const PendingSave* save : batch) records.push_back(save->submission);
    std::vector<Expected<std::int64_t>> results = WriteBatch(records);
    queue.lock();
    // WriteBatch answers one result per record in the same order, even when all fail, so index i
    // belongs to batch[i].
    for (std::size_t i = 0; i < batch.size(); ++i) {
      batch[i]->result = std::move(results[i]);
    }
    writing_ = false;
    // Wakes the threads whose results are now set and the one that will write the next batch.
    saved_.notify_all();
  }
  return std::move(*mine.result);
}

std::vector<Expected<std::int64_t>> SqliteStore::WriteBatch(
    const std::vector<const SubmissionRecord*>& batch) {
  std::vector<Expected<std::int64_t>> results;
  // A batch-wide failure replaces any results gathered so far with the same error for every
  // upload.
  auto all_fail = [&](const std::string& error) {
    results.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
      results.push_back(Expected<std::int64_t>::Failure(error));
    }
    return results;
  };
  // IMMEDIATE takes the write lock at once, waiting up to the busy timeout, rather than failing
  // later at the first write.
  if (!Exec(writer_, "BEGIN IMMEDIATE")) return all_fail(LastError(writer_));
  for (const SubmissionRecord* submission : batch) {
    if (!Exec(writer_, "SAVEPOINT upload")) {
      const std::string error = LastError(writer_);
      Exec(writer_, "ROLLBACK");
      return all_fail(error);
    }
    Expected<std::int64_t> one = WriteOne(*submission);
    // A failed upload's own writes are undone, while the uploads before and after it stay in the
    // transaction.
    if (!one) Exec(writer_, "ROLLBACK TO upload");
    Exec(writer_, "RELEASE upload");
    results.push_back(std::move(one));
  }
  // Nothing is confirmed before the commit. If the commit fails, none of the batch is on disk, so
  // every upload fails.
  if (!Exec(writer_, "COMMIT")) {
    const std::string error = LastError(writer_);
    Exec(writer_, "ROLLBACK");
    return all_fail(error);
  }
  return results;
}

Expected<std::int64_t> SqliteStore::WriteOne(
    const SubmissionRecord& submission) {
  auto fail = [&]() {
    return Expected<std::int64_t>::Failure(LastError(writer_));
  };
  // A stored digest means this upload was saved before: the first id is answered and nothing is
  // written again.
  if (!submission.digest.empty()) {
    if (const auto first = StoredDigest(writer_, submission.digest)) {
      return *first;
    }
  }
  // The same byte count the schema's usage row starts from: email, name and message.
  const std::int64_t bytes = static_cast<std::int64_t>(
      submission.email.size() + submission.name.size() +
      submission.message.size());
  // A quota of 0 or less means no limit. Example: with 990 bytes stored, 20 more and a quota of
  // 1000, 1010 exceeds it and the store is full; with a quota of 1010 the upload fits exactly.
  if (const std::int64_t quota = QuotaFor(options_, submission); quota > 0) {
    const std::optional<std::int64_t> stored = UsageBytes(writer_);
    if (!stored) return fail();
    if (*stored + bytes > quota) {
      return Expected<std::int64_t>::Failure(ErrorKind::kFull,
                                             std::string(kStoreFullError));
    }
  }
  // The submission is written first because the digest, result and marker rows refer to its id,
  // which foreign_keys enforces.
  SqliteStatement insert(writer_, R"sql(
    INSERT INTO submissions(page, kind, email, name, message, remote_address,
        received_at)
      VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7))sql");
  insert.Bind(1, submission.page);
  insert.Bind(2, submission.kind);
  insert.Bind(3, submission.email);
  insert.Bind(4, submission.name);
  insert.Bind(5, submission.message);
  insert.Bind(6, submission.remote_address);
  insert.Bind(7, submission.received_at);
  if (insert.Step() != SQLITE_DONE) return fail();
  const std::int64_t id = sqlite3_last_insert_rowid(writer_);
  // Usage rises inside the same savepoint, so a later failure in this upload undoes the increase
  // too.
  if (!AddUsageBytes(writer_, bytes)) return fail();
  if (!submission.digest.empty() &&
      !InsertDigest(writer_, submission.digest, id)) {
    return fail();
  }
  if (submission.result &&
      !InsertResult(writer_, *submission.result, id, submission.received_at)) {
    return fail();
  }
  if (submission.marker_id && !InsertMarker(writer_, *submission.marker_id,
                                            submission.marker_text, id)) {
    return fail();
  }
  return id;
}

std::vector<ResultRow> SqliteStore::Results(std::string_view board,
                                            int limit) const {
  // reader_ is one connection shared by every read, so each read holds read_mutex_ while its
  // statement runs.
  std::lock_guard lock(read_mutex_);
  SqliteStatement select(reader_, std::string("SELECT") + kRowColumns +
                                      " FROM results WHERE board = ?1"
                                      " ORDER BY submission_id DESC LIMIT ?2");
  select.Bind(1, board);
  // SQLite reads a negative LIMIT as no limit.
  select.Bind(2, static_cast<std::int64_t>(limit));
  return ReadRows(select, board);
}

std::optional<std::string> SqliteStore::Marker(
    std::string_view contestant_id) const {
  std::lock_guard lock(read_mutex_);
  SqliteStatement select(reader_,
                         "SELECT text FROM markers WHERE contestant_id = ?1");
  select.Bind(1, contestant_id);
  // A contestant with no marker gives nullopt.
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Text(0);
}

std::int64_t SqliteStore::SubmissionCount() const {
  std::lock_guard lock(read_mutex_);
  SqliteStatement select(reader_, "SELECT count(*) FROM submissions");
  if (select.Step() != SQLITE_ROW) return 0;
  return select.Integer(0).value_or(0);
}

std::vector<std::string> SqliteStore::BoardCategories(
    std::string_view board) const {
  std::lock_guard lock(read_mutex_);
  // One index seek per category instead of a walk over every row.
  SqliteStatement select(reader_, R"sql(
    WITH RECURSIVE labels(category) AS (
      SELECT min(category) FROM results WHERE board = ?1
      UNION ALL
      SELECT (SELECT min(category) FROM results
                WHERE board = ?1 AND category > labels.category)
        FROM labels WHERE labels.category IS NOT NULL)
    SELECT category FROM labels WHERE category IS NOT NULL)sql");
  select.Bind(1, board);
  std::vector<std::string> categories;
  while (select.Step() == SQLITE_ROW) categories.push_back(select.Text(0));
  return categories;
}

BoardPage SqliteStore::Board(const BoardQuery& query) const {
  std::lock_guard lock(read_mutex_);
  BoardPage page;
  SqliteStatement count(reader_,
                        "SELECT count(*) FROM results WHERE board = ?1 AND "
                        "category = ?2");
  count.Bind(1, query.board);
  count.Bind(2, query.category);
  // A failed count leaves total at 0.
  if (count.Step() == SQLITE_ROW) page.total = count.Integer(0).value_or(0);
  SqliteStatement select(
      reader_, std::string("SELECT") + kRowColumns +
                   " FROM results WHERE board = ?1 AND category = ?2 ORDER BY" +
                   kBoardOrder + " LIMIT ?3 OFFSET ?4");
  select.Bind(1, query.board);
  select.Bind(2, query.category);
  // Negative limits and offsets are read as 0.
  select.Bind(3, static_cast<std::int64_t>(std::max(query.limit, 0)));
  select.Bind(4, std::max<std::int64_t>(query.offset, 0));
  page.rows = ReadRows(select, query.board);
  return page;
}

std::vector<ResultRow> SqliteStore::AllResults(std::string_view board) const {
  std::lock_guard lock(read_mutex_);
  SqliteStatement select(reader_, std::string("SELECT") + kRowColumns +
                                      " FROM results WHERE board = ?1" +
                                      " ORDER BY category," + kBoardOrder);
  select.Bind(1, board);
  return ReadRows(select, board);
}

std::int64_t SqliteStore::StoredBytes() const {
  std::lock_guard lock(read_mutex_);
  // 0 when the usage row cannot be read.
  return UsageBytes(reader_).value_or(0);
}

}  // namespace billora
