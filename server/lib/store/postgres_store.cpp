/*
 * Keeps uploads and boards in a shared PostgreSQL database through two connection pools. Open
 * connects once, creates the schema on that connection and hands it to the writer pool. Save
 * leases a writer and runs the server-side function billora_save, retrying within kSaveAttempts on
 * conflicts between servers, on a near-quota answer that asks for an exact save, and on one lost
 * connection. Reads lease readers through Read, which tries a second connection only when the
 * first one broke. Failed reads become empty answers, and rows are parsed by ReadRows in the
 * column order of BILLORA_ROW_COLUMNS.
 */
#include "server/lib/store/postgres_store.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>

#include "server/lib/store/postgres_schema.h"

namespace billora {
namespace {

// Writers serve only Save and readers serve every read through Read, so the two kinds of work
// lease from separate pools.
constexpr std::size_t kWriterConnections = 8;
constexpr std::size_t kReaderConnections = 4;
// Conflicts between servers end in a retry, never in a refused upload.
constexpr int kSaveAttempts = 5;

// Twenty-nine parameters in the order SaveParams appends them: nine for the submission and quota,
// seventeen for the result, two for the marker, and the exact flag last. Each cast names the type
// the function expects.
constexpr PgStatement kSave = {"billora_save", R"sql(
  SELECT billora_save($1::text, $2::text, $3::text, $4::text, $5::text,
      $6::text, $7::text, $8::text, $9::bigint, $10::text, $11::text,
      $12::text, $13::integer, $14::text, $15::text, $16::text, $17::bigint,
      $18::bigint, $19::bigint, $20::bigint, $21::bigint, $22::text,
      $23::boolean, $24::bigint, $25::text, $26::text, $27::text, $28::text,
      $29::boolean))sql"};

// The sixteen columns ReadRows reads, in its order. kBoard places them after the count, so
// ReadRows is called there with first = 1.
#define BILLORA_ROW_COLUMNS                                             \
  "upload_id, rank, name, category, language, keystrokes, errors, "     \
  "net_keystrokes, speed, minutes, marks, uploaded_at, writer, grade, " \
  "figures_check, stated_figures"
// Most net keystrokes first, then fewer errors, with NULL last in both, then the earlier
// submission.
#define BILLORA_BOARD_ORDER \
  "net_keystrokes DESC NULLS LAST, errors ASC NULLS LAST, submission_id ASC"

constexpr PgStatement kCategories = {
    "billora_categories",
    "SELECT DISTINCT category FROM results WHERE board = $1::text "
    "ORDER BY category"};
// The count and the page from one snapshot; a page past the end is one
// row with the count alone.
constexpr PgStatement kBoard = {
    "billora_board",
    "SELECT t.total, " BILLORA_ROW_COLUMNS
    " FROM (SELECT count(*) AS total FROM results"
    "       WHERE board = $1::text AND category = $2::text) AS t"
    " LEFT JOIN LATERAL (SELECT * FROM results"
    "       WHERE board = $1::text AND category = $2::text"
    "       ORDER BY " BILLORA_BOARD_ORDER
    "       LIMIT $3::bigint OFFSET $4::bigint) AS r ON true"
    " ORDER BY " BILLORA_BOARD_ORDER};
// Every row of a board, grouped by category and ranked within each category as the board is.
constexpr PgStatement kAllResults = {
    "billora_all_results", "SELECT " BILLORA_ROW_COLUMNS
                           " FROM results WHERE board = $1::text"
                           " ORDER BY category, " BILLORA_BOARD_ORDER};
// Newest rows first. A NULL $2 from Limit reads all of them.
constexpr PgStatement kNewest = {
    "billora_newest", "SELECT " BILLORA_ROW_COLUMNS
                      " FROM results WHERE board = $1::text"
                      " ORDER BY submission_id DESC LIMIT $2::bigint"};
constexpr PgStatement kMarker = {
    "billora_marker",
    "SELECT text FROM markers WHERE contestant_id = $1::text"};
// kCount and kStoredBytes each read a single value; coalesce makes kStoredBytes answer 0 when
// usage has no rows.
constexpr PgStatement kCount = {"billora_count",
                                "SELECT count(*) FROM submissions"};
constexpr PgStatement kStoredBytes = {
    "billora_stored_bytes", "SELECT coalesce(sum(stored_bytes), 0) FROM usage"};
#undef BILLORA_ROW_COLUMNS
#undef BILLORA_BOARD_ORDER

// SQLSTATEs worth running the save again for: serialization failure (40001), deadlock (40P01) and
// unique violation (23505), which two servers inserting the same key at once can raise.
bool Retryable(const PgError& error) {
  return error.sqlstate == "40001" || error.sqlstate == "40P01" ||
         error.sqlstate == "23505";
}

// Keeps the full length from PQgetlength rather than stopping at a zero byte. A NULL reads as an
// empty string, because libpq gives an empty value for it.
std::string Text(const PGresult* result, int row, int column) {
  return std::string(PQgetvalue(result, row, column),
                     PQgetlength(result, row, column));
}

// NULL becomes nullopt. Text that from_chars cannot parse leaves the value at 0.
std::optional<std::int64_t> Integer(const PGresult* result, int row,
                                    int column) {
  if (PQgetisnull(result, row, column)) return std::nullopt;
  const char* text = PQgetvalue(result, row, column);
  std::int64_t value = 0;
  std::from_chars(text, text + PQgetlength(result, row, column), value);
  return value;
}

// Rows of BILLORA_ROW_COLUMNS, starting at column `first`.
std::vector<ResultRow> ReadRows(const PGresult* result, std::string_view board,
                                int first = 0) {
  std::vector<ResultRow> rows;
  // A failed read gives no rows.
  if (result == nullptr) return rows;
  for (int row = 0; row < PQntuples(result); ++row) {
    // A null first column marks the count-only row that kBoard returns for a page past the end; it
    // carries no result.
    if (PQgetisnull(result, row, first)) continue;
    ResultRow read;
    ResultRecord& record = read.record;
    record.board = std::string(board);
    record.upload_id = Text(result, row, first);
    // A missing rank reads as 0.
    record.rank = static_cast<int>(Integer(result, row, first + 1).value_or(0));
    record.name = Text(result, row, first + 2);
    record.category = Text(result, row, first + 3);
    record.language = Text(result, row, first + 4);
    record.keystrokes = Integer(result, row, first + 5);
    record.errors = Integer(result, row, first + 6);
    record.net_keystrokes = Integer(result, row, first + 7);
    record.speed = Integer(result, row, first + 8);
    record.minutes = Integer(result, row, first + 9);
    record.marks = Text(result, row, first + 10);
    read.uploaded_at = Text(result, row, first + 11);
    record.writer = Text(result, row, first + 12);
    record.grade = Integer(result, row, first + 13);
    record.figures_check = Text(result, row, first + 14);
    record.stated_figures = Text(result, row, first + 15);
    rows.push_back(std::move(read));
  }
  return rows;
}

// The recent rows' LIMIT as the embedded store reads it: a negative one is
// no limit.
PgParams& Limit(PgParams& params, std::int64_t limit) {
  // Example: -1 binds NULL, and LIMIT NULL returns every row; 50 binds 50.
  return limit < 0 ? params.Null() : params.Integer(limit);
}

// The digest row of a submission that has no digest of its own: a token of
// this save, so that a save sent again after a lost connection is stored
// once, whether or not the first attempt was committed.
std::string SaveToken() {
  // One generator per thread, so concurrent saves need no lock; each is seeded once from
  // random_device. Two 64-bit draws give 32 hex digits, so the token is 37 characters and fits the
  // 40-byte buffer with its terminator.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  char token[40];
  std::snprintf(token, sizeof token, "save:%016llx%016llx",
                static_cast<unsigned long long>(generator()),
                static_cast<unsigned long long>(generator()));
  return token;
}

// Appends in the order of kSave's $1..$29. A submission without a result or marker fills those
// slots with NULLs, so the positions of later parameters never shift.
PgParams SaveParams(const SubmissionRecord& submission,
                    const std::string& digest, std::int64_t quota_bytes,
                    bool exact) {
  PgParams params;
  params.Text(submission.page)
      .Text(submission.kind)
      .Text(submission.email)
      .Text(submission.name)
      .Text(submission.message)
      .Text(submission.remote_address)
      .Text(submission.received_at)
      .Text(digest)
      .Integer(quota_bytes);
  if (const auto& result = submission.result) {
    params.Text(result->board)
        .Text(result->upload_id)
        .Text(result->writer)
        .Integer(std::int64_t{result->rank})
        .Text(result->name)
        .Text(result->category)
        .Text(result->language)
        .Integer(result->keystrokes)
        .Integer(result->errors)
        .Integer(result->net_keystrokes)
        .Integer(result->speed)
        .Integer(result->minutes)
        .Text(result->marks)
        .Boolean(result->replaces_same_rank)
        .Integer(result->grade)
        .Text(result->figures_check)
        .Text(result->stated_figures);
  } else {
    // Seventeen NULLs, one for each result parameter $10 to $26.
    for (int i = 0; i < 17; ++i) params.Null();
  }
  if (submission.marker_id) {
    params.Text(*submission.marker_id).Text(submission.marker_text);
  } else {
    params.Null().Null();
  }
  // $29, set only after the function has answered kNearQuotaSqlState once.
  params.Boolean(exact);
  return params;
}

}  // namespace

// The location appears in errors only after passing through MaskedAddress and MaskedMessage.
Expected<std::unique_ptr<Store>> PostgresStore::Open(
    const std::string& location, StoreOptions options) {
  using Result = Expected<std::unique_ptr<Store>>;
  Expected<std::unique_ptr<PostgresConnection>> first =
      PostgresConnection::Connect(location);
  if (!first) {
    return Result::Failure(MaskedAddress(location) + ": " +
                           MaskedMessage(first.error(), location));
  }
  // The schema is made on the first connection before any pool exists, so every connection leased
  // later finds the tables.
  if (const Expected<void> schema = CreatePostgresSchema(**first); !schema) {
    return Result::Failure(MaskedAddress(location) + ": " + schema.error());
  }
  return std::unique_ptr<Store>(
      new PostgresStore(location, std::move(*first), options));
}

PostgresStore::PostgresStore(const std::string& location,
                             std::unique_ptr<PostgresConnection> first,
                             StoreOptions options)
    : masked_location_(MaskedAddress(location)),
      options_(options),
      writers_(location, kWriterConnections, std::move(first)),
      readers_(location, kReaderConnections) {}

Expected<std::int64_t> PostgresStore::Save(const SubmissionRecord& submission) {
  using Result = Expected<std::int64_t>;
  // The digest is fixed once, not per attempt, so a resend after a lost connection carries the
  // same key.
  const std::string digest =
      submission.digest.empty() ? SaveToken() : submission.digest;
  bool exact = false;
  bool reconnected = false;
  PgError error;
  // Example with kSaveAttempts 5: a near-quota answer sets exact and gives the attempt back; a
  // lost connection retries once and a second loss ends the loop; a deadlock retries until the
  // fifth attempt; any other error ends the loop at once.
  for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
    // Rebuilt on each attempt because exact can change between attempts; the quota is the one
    // QuotaFor gives for this submission.
    const PgParams params =
        SaveParams(submission, digest, QuotaFor(options_, submission), exact);
    Expected<PostgresPool::Lease> connection = writers_.Acquire();
    if (!connection) {
      // Failing to lease a connection ends the save at once, without a retry.
      return Result::Failure(masked_location_ + ": " + connection.error());
    }
    // Cleared so that a failure reports this attempt's SQLSTATE and message rather than an earlier
    // one.
    error = PgError{};
    if (PgResult saved = (*connection)->Run(kSave, params, error)) {
      // The function answers one row holding the submission id; any other answer is a failure.
      if (PQntuples(saved.get()) == 1) {
        if (const auto id = Integer(saved.get(), 0, 0)) return *id;
      }
      return Result::Failure(masked_location_ + ": the save answered no id");
    }
    if (error.sqlstate == kQuotaFullSqlState) {
      return Result::Failure(ErrorKind::kFull, std::string(kStoreFullError));
    }
    // Only once: an exact save that again answers near quota falls through and, not being
    // retryable, ends the loop.
    if (error.sqlstate == kNearQuotaSqlState && !exact) {
      exact = true;
      // Undoes the loop's increment, so the exact resend does not use up one of the five attempts.
      --attempt;
      continue;
    }
    if (error.connection_lost) {
      // Whether the commit got through is unknown; sent again, the digest
      // answers the first id if it did.
      if (reconnected) break;
      reconnected = true;
      continue;
    }
    if (!Retryable(error)) break;
  }
  // Reached after five failed attempts or after a failure that is not retried; the last error's
  // message is returned.
  return Result::Failure(masked_location_ + ": " + error.message);
}

PgResult PostgresStore::Read(const PgStatement& statement,
                             const PgParams& params) const {
  for (int attempt = 0; attempt < 2; ++attempt) {
    Expected<PostgresPool::Lease> connection = readers_.Acquire();
    // With no reader connection, the caller gives its empty answer.
    if (!connection) return nullptr;
    PgError error;
    if (PgResult result = (*connection)->Run(statement, params, error)) {
      return result;
    }
    // Only a broken connection is tried again; a statement error would fail the same way a second
    // time.
    if (!error.connection_lost) return nullptr;
  }
  return nullptr;
}

std::vector<std::string> PostgresStore::BoardCategories(
    std::string_view board) const {
  std::vector<std::string> categories;
  const PgResult result = Read(kCategories, PgParams().Text(board));
  if (!result) return categories;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    categories.push_back(Text(result.get(), row, 0));
  }
  return categories;
}

BoardPage PostgresStore::Board(const BoardQuery& query) const {
  BoardPage page;
  PgParams params;
  params.Text(query.board).Text(query.category);
  // Negative limits and offsets are read as 0, and a limit of 0 gives the count with no rows.
  params.Integer(std::int64_t{std::max(query.limit, 0)})
      .Integer(std::max<std::int64_t>(query.offset, 0));
  const PgResult result = Read(kBoard, params);
  // A failed read gives an empty page with total 0. Example: with 25 rows and offset 30, the
  // single row holds total 25 and NULL columns, so the page has total 25 and no rows.
  if (!result || PQntuples(result.get()) == 0) return page;
  page.total = Integer(result.get(), 0, 0).value_or(0);
  page.rows = ReadRows(result.get(), query.board, 1);
  return page;
}

std::vector<ResultRow> PostgresStore::AllResults(std::string_view board) const {
  const PgResult result = Read(kAllResults, PgParams().Text(board));
  return ReadRows(result.get(), board);
}

std::vector<ResultRow> PostgresStore::Results(std::string_view board,
                                              int limit) const {
  PgParams params;
  params.Text(board);
  const PgResult result = Read(kNewest, Limit(params, limit));
  return ReadRows(result.get(), board);
}

std::optional<std::string> PostgresStore::Marker(
    std::string_view contestant_id) const {
  const PgResult result = Read(kMarker, PgParams().Text(contestant_id));
  // No marker for this contestant gives nullopt, and so does a failed read.
  if (!result || PQntuples(result.get()) == 0) return std::nullopt;
  return Text(result.get(), 0, 0);
}

std::int64_t PostgresStore::SubmissionCount() const {
  const PgResult result = Read(kCount, PgParams());
  // A failed read counts as 0 submissions.
  if (!result || PQntuples(result.get()) == 0) return 0;
  return Integer(result.get(), 0, 0).value_or(0);
}

std::int64_t PostgresStore::StoredBytes() const {
  const PgResult result = Read(kStoredBytes, PgParams());
  // A failed read counts as 0 stored bytes.
  if (!result || PQntuples(result.get()) == 0) return 0;
  return Integer(result.get(), 0, 0).value_or(0);
}

}  // namespace billora
