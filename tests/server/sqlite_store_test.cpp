// What only the SQLite store has: a database written before the quota's
// byte count existed gets the count of what it holds, one written before
// writers were told apart keeps its rows under the new key, and a board
// page is read in board order straight from an index.

#include "server/lib/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace billora::test {
namespace {

namespace fs = std::filesystem;

// Opens the file, which SQLite creates if it is absent, and runs every statement in `sql` in one
// call. It is true only when both the open and the run succeed. The handle is closed in every
// case, including a failed open.
bool Exec(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool done =
      sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// Prefixes `sql` with EXPLAIN QUERY PLAN and joins column 3, the plan's detail text, of each row,
// one per line. The result is an empty string when the open or the prepare fails, so callers get a
// plan that matches nothing.
std::string QueryPlan(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string plan;
  if (sqlite3_open(database.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1,
                           &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        plan +=
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
        plan += "\n";
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return plan;
}

// Each byte is counted, not each character. Ő, Ö, ö and ü take two bytes in UTF-8, so 'Őri Ödön'
// is 11 bytes and 'üzenet' is 7. The first row gives 24 bytes and the second gives 1, which leaves
// 4 bytes of a 29-byte quota.
TEST(SqliteStore, AnOlderDatabaseGetsTheByteCountOfWhatItHolds) {
  ScratchFolder temp{"billora-server-test"};
  const fs::path database = temp.path() / "old.db";
  // The tables as an earlier server left them, without the count.
  ASSERT_TRUE(Exec(database, R"sql(
    CREATE TABLE submissions(id INTEGER PRIMARY KEY AUTOINCREMENT,
      page TEXT NOT NULL, kind TEXT NOT NULL, email TEXT NOT NULL,
      name TEXT NOT NULL, message TEXT NOT NULL,
      remote_address TEXT NOT NULL, received_at TEXT NOT NULL);
    INSERT INTO submissions(page, kind, email, name, message, remote_address,
        received_at)
      VALUES('test', 'test', 'a@b.hu', 'Őri Ödön', 'üzenet', '', ''),
            ('test', 'test', '', 'x', '', '', '');)sql"));
  {
    // A quota of 29 is the 25 bytes already held plus exactly 4 more.
    Expected<std::unique_ptr<Store>> store =
        Store::Open(database.string(), {.quota_bytes = 29});
    ASSERT_TRUE(store) << store.error();
    // 6 + 11 + 7, then 1.
    EXPECT_EQ((*store)->StoredBytes(), 25);
    SubmissionRecord five;
    five.page = "test";
    five.kind = "test";
    five.name = "12345";
    // 25 + 5 = 30 goes past 29, so the row is refused as full rather than saved.
    EXPECT_EQ((*store)->Save(five).error_kind(), ErrorKind::kFull);
    five.name = "1234";
    // 25 + 4 = 29 reaches the quota exactly and is accepted, so the limit is inclusive.
    EXPECT_TRUE((*store)->Save(five));
    EXPECT_EQ((*store)->StoredBytes(), 29);
  }
  // Counted once: opening again does not count the rows again.
  Expected<std::unique_ptr<Store>> again = Store::Open(database.string());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ((*again)->StoredBytes(), 29);
}

// Uploads that arrive while a commit runs are written together; each is still
// answered for itself: stored once, a repeat answered with the first row, a
// refused one refused alone.
TEST(SqliteStore, UploadsSavedAtOnceAreEachStoredOrRefusedOnTheirOwn) {
  ScratchFolder temp{"billora-server-test"};
  const fs::path database = temp.path() / "many.db";
  // 16 writers of 25 uploads give 400 saves. Only 384 of them are new rows, because each writer's
  // last upload repeats its first.
  constexpr int kWriters = 16;
  constexpr int kEach = 25;
  // Room for every upload of 10 bytes, not for one of 5,000.
  Expected<std::unique_ptr<Store>> store = Store::Open(
      database.string(), {.quota_bytes = kWriters * kEach * 10 + 100});
  ASSERT_TRUE(store) << store.error();
  // Each inner vector is written only by its own thread, and `too_large` only by writer 0, so the
  // threads need no lock between them.
  std::vector<std::vector<Expected<std::int64_t>>> saved(kWriters);
  std::vector<Expected<std::int64_t>> too_large;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // `w` is captured by value because the loop variable changes; the store and the result vectors
    // are shared by reference.
    writers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        SubmissionRecord record;
        record.page = "gyakorlas";
        record.kind = "result";
        // 1,000,000 + w*1000 + i has 7 digits, and resize pads it with 'x' to exactly 10 bytes.
        // With email and message empty, every upload counts 10 bytes.
        record.name = std::to_string(1'000'000 + w * 1000 + i).substr(0, 10);
        record.name.resize(10, 'x');
        // Every writer sends its first upload twice.
        record.digest = "d" + std::to_string(w) + "-" + std::to_string(i % 24);
        saved[w].push_back((*store)->Save(record));
        if (w == 0 && i == 10) {
          SubmissionRecord huge = record;
          // Clearing the digest keeps the huge upload from being taken as a repeat, so it meets
          // the quota check. Its 5,000-byte message alone exceeds the 4,100-byte quota.
          huge.digest.clear();
          huge.message.assign(5000, 'm');
          too_large.push_back((*store)->Save(huge));
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  std::set<std::int64_t> rows;
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kEach; ++i) {
      ASSERT_TRUE(saved[w][i]) << saved[w][i].error();
      rows.insert(*saved[w][i]);
    }
    // The repeat of the first upload got the first upload's row.
    EXPECT_EQ(*saved[w][24], *saved[w][0]);
  }
  ASSERT_EQ(too_large.size(), 1u);
  EXPECT_EQ(too_large[0].error_kind(), ErrorKind::kFull);
  // 16 × 24 = 384 distinct row ids. Any repeat stored as its own row, or two uploads sharing an
  // id, would change this count.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kWriters * (kEach - 1)));
  EXPECT_EQ((*store)->SubmissionCount(), kWriters * (kEach - 1));
  // 384 × 10 = 3,840 bytes, which shows that neither the repeats nor the refused 5,000-byte upload
  // were counted.
  EXPECT_EQ((*store)->StoredBytes(), kWriters * (kEach - 1) * 10);
}

// The old table's key is (board, upload_id). The new record shares the old row's upload id but
// names a writer, so saving it only succeeds once writers are part of the key.
TEST(SqliteStore, AnOlderDatabasesRowsStayAndTheUploadIdNoLongerKeysThem) {
  ScratchFolder temp{"billora-server-test"};
  const fs::path database = temp.path() / "old.db";
  // The results table as an earlier server left it: one row per UploadId.
  ASSERT_TRUE(Exec(database, R"sql(
    CREATE TABLE submissions(id INTEGER PRIMARY KEY AUTOINCREMENT,
      page TEXT NOT NULL, kind TEXT NOT NULL, email TEXT NOT NULL,
      name TEXT NOT NULL, message TEXT NOT NULL,
      remote_address TEXT NOT NULL, received_at TEXT NOT NULL);
    CREATE TABLE results(board TEXT NOT NULL, upload_id TEXT NOT NULL,
      rank INTEGER NOT NULL,
      submission_id INTEGER NOT NULL REFERENCES submissions(id),
      name TEXT NOT NULL, category TEXT NOT NULL, language TEXT NOT NULL,
      keystrokes INTEGER, errors INTEGER, net_keystrokes INTEGER,
      speed INTEGER, minutes INTEGER, marks TEXT NOT NULL,
      uploaded_at TEXT NOT NULL, PRIMARY KEY(board, upload_id));
    CREATE INDEX results_newest ON results(board, submission_id);
    INSERT INTO submissions(page, kind, email, name, message, remote_address,
        received_at)
      VALUES('practice', 'full', '', 'Kis Anna (GY-15936768)-magyar-KOZ', '',
             '', '');
    INSERT INTO results VALUES('practice', 'GY-15936768', 2, 1, 'Kis Anna',
      'Középiskola', 'magyar', 1534, 3, 1234, 153, 10, 'L',
      '2026-03-15 09:05:07');)sql"));
  SubmissionRecord other;
  other.page = "practice";
  other.kind = "full";
  other.name = "Nagy Bea (GY-15936768)-magyar-KOZ";
  ResultRecord result;
  result.board = "practice";
  result.upload_id = "GY-15936768";
  result.writer = "Nagy Bea";
  result.rank = 2;
  result.name = "Nagy Bea";
  result.category = "Középiskola";
  other.result = result;
  // The first opening converts the table and saves. The second opening checks that the converted
  // rows stay and are not converted again.
  for (int opening = 0; opening < 2; ++opening) {
    Expected<std::unique_ptr<Store>> store = Store::Open(database.string());
    ASSERT_TRUE(store) << store.error();
    if (opening == 0) {
      ASSERT_TRUE((*store)->Save(other));
    }
    const std::vector<ResultRow> rows = (*store)->AllResults("practice");
    ASSERT_EQ(rows.size(), 2u) << opening;
    const ResultRecord& kept = rows[0].record;
    EXPECT_EQ(kept.name, "Kis Anna");
    // A row from before writers were stored gets an empty writer.
    EXPECT_EQ(kept.writer, "");
    EXPECT_EQ(kept.net_keystrokes, 1234);
    EXPECT_EQ(kept.marks, "L");
    EXPECT_EQ(rows[0].uploaded_at, "2026-03-15 09:05:07");
    EXPECT_EQ(rows[1].record.name, "Nagy Bea");
  }
}

// The old rows carry a writer column but no mark of how their figures were checked. Opening must
// supply that mark.
TEST(SqliteStore, AnOlderDatabasesFiguresAreMarkedAsTheUploadsStatedThem) {
  ScratchFolder temp{"billora-server-test"};
  const fs::path database = temp.path() / "old.db";
  // The results table as the server before its own evaluation left it: a
  // short upload's row and a full one's, both with stated figures.
  ASSERT_TRUE(Exec(database, R"sql(
    CREATE TABLE submissions(id INTEGER PRIMARY KEY AUTOINCREMENT,
      page TEXT NOT NULL, kind TEXT NOT NULL, email TEXT NOT NULL,
      name TEXT NOT NULL, message TEXT NOT NULL,
      remote_address TEXT NOT NULL, received_at TEXT NOT NULL);
    CREATE TABLE results(board TEXT NOT NULL, upload_id TEXT NOT NULL,
      writer TEXT NOT NULL DEFAULT '', rank INTEGER NOT NULL,
      submission_id INTEGER NOT NULL REFERENCES submissions(id),
      name TEXT NOT NULL, category TEXT NOT NULL, language TEXT NOT NULL,
      keystrokes INTEGER, errors INTEGER, net_keystrokes INTEGER,
      speed INTEGER, minutes INTEGER, marks TEXT NOT NULL,
      uploaded_at TEXT NOT NULL, PRIMARY KEY(board, upload_id, writer));
    INSERT INTO submissions(page, kind, email, name, message, remote_address,
        received_at)
      VALUES('competition', 'full', '', '', '', '', '');
    INSERT INTO results VALUES('competition', 'VA1234', '', 2, 1, 'Kis Anna',
      'Középiskola', 'magyar', 1534, 3, 1234, 153, 10, '',
      '2026-03-15 09:05:07');
    INSERT INTO results VALUES('competition', 'VB2025', '', 1, 1, 'Nagy Bea',
      'Középiskola', 'magyar', 99999, 0, 99999, 999, NULL, '',
      '2026-03-15 09:05:08');)sql"));
  // Reading twice checks that the marks given on the first opening survive the second.
  for (int opening = 0; opening < 2; ++opening) {
    Expected<std::unique_ptr<Store>> store = Store::Open(database.string());
    ASSERT_TRUE(store) << store.error();
    const std::vector<ResultRow> rows = (*store)->AllResults("competition");
    ASSERT_EQ(rows.size(), 2u) << opening;
    // The row with 99,999 net keystrokes is expected before the one with 1,234.
    EXPECT_EQ(rows[0].record.name, "Nagy Bea");
    // This is the row whose minutes are NULL. It is expected as preliminary and the other row as
    // unchecked.
    EXPECT_EQ(rows[0].record.figures_check, "preliminary");
    EXPECT_EQ(rows[1].record.name, "Kis Anna");
    EXPECT_EQ(rows[1].record.figures_check, "unchecked");
    EXPECT_EQ(rows[1].record.net_keystrokes, 1234);
    // An old row gets no grade.
    EXPECT_EQ(rows[1].record.grade, std::nullopt);
  }
}

TEST(SqliteStore, BoardPagesAreReadFromTheIndexInOrder) {
  ScratchFolder temp{"billora-server-test"};
  const fs::path database = temp.path() / "board.db";
  // Opening an empty store creates the tables and indexes. ANALYZE then gives the planner
  // statistics, so the chosen plan is the one a filled database would get.
  ASSERT_TRUE(Store::Open(database.string()));
  ASSERT_TRUE(Exec(database, "ANALYZE"));
  // NULL errors become the largest 64-bit integer, so among equal net keystrokes they sort after
  // every counted value. OFFSET 100 asks for a later page, not the first.
  const std::string page = QueryPlan(
      database,
      "SELECT name FROM results WHERE board = 'practice' AND category = 'K' "
      "ORDER BY net_keystrokes DESC, ifnull(errors, 9223372036854775807), "
      "submission_id LIMIT 50 OFFSET 100");
  // The plan must use the board-order index, and it must not build a temporary B-tree to sort the
  // rows after reading them.
  EXPECT_NE(page.find("results_board_order"), std::string::npos) << page;
  EXPECT_EQ(page.find("TEMP B-TREE"), std::string::npos) << page;
}

}  // namespace
}  // namespace billora::test
