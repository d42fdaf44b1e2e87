// The database commands of billora-server: a backup taken while the server
// writes is a whole, consistent database, a failed one leaves the target
// as it was; a board's export is the board's CSV.

#include <atomic>
#include <thread>

#include "engine/online/upload_channel.h"
#include "server/lib/store/store.h"
#include "tests/server/server_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/whole_file.h"

namespace billora::test {
namespace {

// The content type of the form posts the writer thread sends.
constexpr const char* kForm = "application/x-www-form-urlencoded";

class StoreCommands : public ServerFixture {
 protected:
  // Runs the server binary as a command. It is given the `command` folder under the test's
  // temporary folder, which is created first.
  ProcessResult Run(const std::vector<std::string>& args) {
    const fs::path scratch = temp_.path() / "command";
    fs::create_directories(scratch);
    return RunProcess(BILLORA_SERVER_BIN, args, scratch);
  }

  // One number from a database file that is not the server's.
  static long long Number(const fs::path& database, const std::string& sql) {
    // The database is opened read-only, so a missing file is not created. Only the first column of
    // the first row is read; -1 means the open, the prepare or the step failed.
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
  }

  static std::string Text(const fs::path& database, const std::string& sql) {
    // The same as Number, but reads text. An empty string means nothing was read.
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        value =
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
  }

  // Files in `folder` whose name holds `part`.
  static int FilesNamed(const fs::path& folder, const std::string& part) {
    // An empty `part` matches every name, so FilesNamed(folder, "") counts everything in the
    // folder. The folder must exist, or the iterator throws.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().find(part) != std::string::npos) {
        ++count;
      }
    }
    return count;
  }
};

TEST_F(StoreCommands, BackupWhileTheServerWritesIsWholeAndConsistent) {
  // Large enough to be copied in many steps.
  {
    Expected<std::unique_ptr<Store>> store = Store::Open(database_.string());
    ASSERT_TRUE(store) << store.error();
    // 120 messages of 100 KiB come to about 12 MB. Each one uses a letter from 'a' to 'z', chosen
    // by n % 26.
    for (int n = 0; n < 120; ++n) {
      SubmissionRecord s;
      s.page = "test";
      s.kind = "test";
      s.name = "Előtöltés " + std::to_string(n);
      s.message = std::string(100 * 1024, 'a' + n % 26);
      s.received_at = "2026-03-15 09:05:07";
      ASSERT_TRUE((*store)->Save(s));
    }
  }
  std::atomic<bool> stop{false};
  std::atomic<int> confirmed{0};
  std::thread writer([&] {
    httplib::Client client("127.0.0.1", server_->port());
    // Posts until `stop` is set. `n` only makes each name differ.
    for (int n = 0; !stop; ++n) {
      const httplib::Result result =
          client.Post("/feltoltes/teszt",
                      "email=a%40b&name=Mentes+" + std::to_string(n) +
                          "&message=" + std::string(2000, 'm'),
                      kForm);
      // Only answers with status 200 that carry the confirmation marker are counted. The final
      // count check depends on this.
      if (result && result->status == 200 &&
          result->body.find(kConfirmationMarker) != std::string::npos) {
        ++confirmed;
      }
    }
  });
  const fs::path copy = temp_.path() / "mentes" / "billora-copy.db";
  fs::create_directories(copy.parent_path());
  std::vector<long long> counts;
  for (int round = 0; round < 3; ++round) {
    // Counting before and after each backup brackets the moment the copy was taken, while the
    // writer keeps adding rows.
    const long long before = SubmissionCount();
    const ProcessResult backup =
        Run({"backup", database_.string(), copy.string()});
    const long long after = SubmissionCount();
    ASSERT_EQ(backup.exit_code, 0) << backup.err;
    EXPECT_NE(backup.out.find("copied to"), std::string::npos) << backup.out;
    // A snapshot of one moment: between the counts around it, and every
    // row and the byte count agree with each other.
    const long long copied = Number(copy, "SELECT count(*) FROM submissions");
    EXPECT_GE(copied, before);
    EXPECT_LE(copied, after);
    EXPECT_EQ(Text(copy, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Number(copy, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    // The usage table's stored_bytes must equal the sum of the byte lengths of email, name and
    // message over every copied row. The CAST AS BLOB makes length count bytes, not characters.
    // The comparison yields 1 when they agree.
    EXPECT_EQ(Number(copy,
                     "SELECT (SELECT stored_bytes FROM usage) = "
                     "(SELECT sum(length(CAST(email AS BLOB)) + "
                     "length(CAST(name AS BLOB)) + "
                     "length(CAST(message AS BLOB))) FROM submissions)"),
              1);
    // One plain file, and nothing left of the temporary copy.
    EXPECT_EQ(Text(copy, "PRAGMA journal_mode"), "delete");
    // The copy must be the only file in the folder, with no journal or temporary file next to it.
    EXPECT_EQ(FilesNamed(copy.parent_path(), ""), 1);
    counts.push_back(copied);
  }
  stop = true;
  writer.join();
  EXPECT_GT(confirmed.load(), 0);
  // The 120 prefilled rows existed before the first round, so even the last copy must hold them
  // all.
  EXPECT_GE(counts.back(), 120);
  // The server went on writing throughout.
  EXPECT_EQ(SubmissionCount(), 120 + confirmed.load());
  EXPECT_TRUE(server_->Running());

  // The copy is a database the server can run on.
  const fs::path content = content_;
  // The original server is stopped before a second server is started on the copy, with the same
  // content.
  server_->Kill();
  ServerProcess restored(ServerSetup{BILLORA_SERVER_BIN, content, copy,
                                     temp_.path() / "restored"});
  ASSERT_TRUE(restored.Start()) << restored.ErrorOutput();
  httplib::Client client("127.0.0.1", restored.port());
  // A board page served with status 200 shows the restored server opened and read the copied
  // database.
  const httplib::Result board = client.Get("/eredmenyek/gyakorlas");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->status, 200);
}

TEST_F(StoreCommands, AFailedBackupSaysWhyAndLeavesTheTargetAsItWas) {
  const fs::path folder = temp_.path() / "mentes";
  fs::create_directories(folder);
  const fs::path target = folder / "old-copy.db";
  // The target's text and the 8,192 'x' bytes are checked after each failing case.
  WriteWholeFile(target, "the previous backup");
  const fs::path not_a_database = temp_.path() / "notes.txt";
  WriteWholeFile(not_a_database, std::string(8192, 'x'));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exit_code;
    const char* says;
  };
  // Exit code 1 is a failure while running; 2 is a usage error, which a PostgreSQL address also
  // gets, with a pointer to pg_dump.
  const Case cases[] = {
      {"no such database",
       {"backup", (temp_.path() / "none.db").string(), target.string()},
       1,
       "no such database file"},
      {"not a database",
       {"backup", not_a_database.string(), target.string()},
       1,
       "not a database"},
      {"into the database itself",
       {"backup", database_.string(), database_.string()},
       1,
       "the database itself"},
      {"no such folder",
       {"backup", database_.string(), (folder / "nope" / "x.db").string()},
       1,
       "no such folder"},
      {"too few arguments", {"backup", database_.string()}, 2, "usage:"},
      {"too many arguments",
       {"backup", database_.string(), target.string(), "x"},
       2,
       "usage:"},
      {"a PostgreSQL address",
       {"backup", "postgresql://billora@localhost/billora", target.string()},
       2,
       "pg_dump"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Run(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.what << ": " << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos)
        << c.what << ": " << result.err;
    EXPECT_EQ(ReadWholeFile(target), "the previous backup") << c.what;
    // No file with ".tmp-" in its name may be left behind by any failed attempt.
    EXPECT_EQ(FilesNamed(folder, ".tmp-"), 0) << c.what;
  }
  // A missing source database must not be created by the backup command.
  EXPECT_FALSE(fs::exists(temp_.path() / "none.db"));
  EXPECT_TRUE(server_->Running());

  // And one that works replaces the old copy.
  const ProcessResult done =
      Run({"backup", database_.string(), target.string()});
  EXPECT_EQ(done.exit_code, 0) << done.err;
  EXPECT_EQ(Text(target, "PRAGMA integrity_check"), "ok");
  // The successful run replaced the old copy in place, so the folder still holds one file.
  EXPECT_EQ(FilesNamed(folder, ""), 1);
}

TEST_F(StoreCommands, ExportBoardIsTheBoardsCsv) {
  {
    Expected<std::unique_ptr<Store>> store = Store::Open(database_.string());
    ASSERT_TRUE(store) << store.error();
    // `n` runs from 1 to 8 over 2 boards × 2 categories × 2 net values, giving each board 4
    // results. The comma in each name makes the CSV quote it.
    int n = 0;
    for (const char* board : {"practice", "competition"}) {
      for (const char* category : {"Középiskola", "Felnőtt"}) {
        for (int net : {900, 1500}) {
          SubmissionRecord s;
          s.page = board;
          s.kind = "full";
          s.name = "x";
          s.received_at = "2026-03-15 09:05:07";
          ResultRecord r;
          r.board = board;
          // Every record is saved with rank 2. The place numbers 1 and 2 that follow the category
          // in the CSV are checked below.
          r.rank = 2;
          r.upload_id = "ID-" + std::to_string(++n);
          r.name = "Név, " + std::to_string(n);
          r.category = category;
          r.language = "magyar";
          r.net_keystrokes = net;
          s.result = r;
          ASSERT_TRUE((*store)->Save(s));
        }
      }
    }
  }
  for (const auto& [board, path] :
       {std::pair{"practice", "/eredmenyek/gyakorlas.csv"},
        std::pair{"competition", "/eredmenyek/verseny.csv"}}) {
    const ProcessResult exported =
        Run({"export-board", database_.string(), board});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    const httplib::Result served = Get(path);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Content-Disposition"),
              std::string("attachment; filename=\"") +
                  (board == std::string("practice") ? "gyakorlas.csv"
                                                    : "verseny.csv") +
                  "\"");
    // The command's output must equal the served download byte for byte.
    EXPECT_EQ(exported.out, served->body) << board;
    // Header and four rows, by category then the most net keystrokes.
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 5);
    // Felnőtt is expected before Középiskola. Within a category, place 1 comes before place 2.
    const std::size_t adult = exported.out.find("Felnőtt,1,");
    const std::size_t adult_second = exported.out.find("Felnőtt,2,");
    const std::size_t school = exported.out.find("Középiskola,1,");
    EXPECT_LT(adult, adult_second);
    EXPECT_LT(adult_second, school);
    EXPECT_NE(exported.out.find(",1500,"), std::string::npos);
  }
  // The board is named as the store names it. The page's own name "gyakorlas" is a usage error,
  // and the message lists practice|competition.
  const ProcessResult wrong_board =
      Run({"export-board", database_.string(), "gyakorlas"});
  EXPECT_EQ(wrong_board.exit_code, 2);
  EXPECT_NE(wrong_board.err.find("practice|competition"), std::string::npos);
  const fs::path missing = temp_.path() / "missing.db";
  // A missing database exits with 1, writes nothing to standard output, and is not created.
  const ProcessResult no_database =
      Run({"export-board", missing.string(), "practice"});
  EXPECT_EQ(no_database.exit_code, 1);
  EXPECT_TRUE(no_database.out.empty());
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace billora::test
