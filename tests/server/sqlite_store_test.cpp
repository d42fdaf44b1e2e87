// What only the SQLite store has: a database written before the quota's
// byte count existed gets the count of what it holds, and a board page is
// read in board order straight from an index.

#include "server/lib/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace billora::test {
namespace {

namespace fs = std::filesystem;

bool Exec(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool done =
      sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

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
    Expected<std::unique_ptr<Store>> store =
        Store::Open(database.string(), {.quota_bytes = 29});
    ASSERT_TRUE(store) << store.error();
    // 6 + 11 + 7, then 1.
    EXPECT_EQ((*store)->StoredBytes(), 25);
    SubmissionRecord five;
    five.page = "test";
    five.kind = "test";
    five.name = "12345";
    EXPECT_EQ((*store)->Save(five).error_kind(), ErrorKind::kFull);
    five.name = "1234";
    EXPECT_TRUE((*store)->Save(five));
    EXPECT_EQ((*store)->StoredBytes(), 29);
  }
  // Counted once: opening again does not count the rows again.
  Expected<std::unique_ptr<Store>> again = Store::Open(database.string());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ((*again)->StoredBytes(), 29);
}

TEST(SqliteStore, BoardPagesAreReadFromTheIndexInOrder) {
  ScratchFolder temp{"billora-server-test"};
  const fs::path database = temp.path() / "board.db";
  ASSERT_TRUE(Store::Open(database.string()));
  ASSERT_TRUE(Exec(database, "ANALYZE"));
  const std::string page = QueryPlan(
      database,
      "SELECT name FROM results WHERE board = 'practice' AND category = 'K' "
      "ORDER BY net_keystrokes DESC, ifnull(errors, 9223372036854775807), "
      "submission_id LIMIT 50 OFFSET 100");
  EXPECT_NE(page.find("results_board_order"), std::string::npos) << page;
  EXPECT_EQ(page.find("TEMP B-TREE"), std::string::npos) << page;
}

}  // namespace
}  // namespace billora::test
