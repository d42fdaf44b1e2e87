// What only the shared PostgreSQL store has to get right: several servers
// (here: store objects) on one database at once, a connection the database
// closes, and an address with a password that must not reach a log.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/lib/store/postgres_connection.h"
#include "server/lib/store/store.h"
#include "tests/server/postgres_cluster.h"

namespace billora::test {
namespace {

SubmissionRecord Upload(const std::string& upload_id, const std::string& digest,
                        std::size_t message_bytes = 100) {
  SubmissionRecord s;
  s.page = "practice";
  s.kind = "full";
  s.email = "gyakorlas@billora.hu";
  s.name = "Kiss Anna (" + upload_id + ")-magyar-KOZ";
  s.message = std::string(message_bytes, 'm');
  s.remote_address = "127.0.0.1";
  s.received_at = "2026-03-15 09:05:07";
  s.digest = digest;
  ResultRecord r;
  r.board = "practice";
  r.upload_id = upload_id;
  r.rank = 2;
  r.name = "Kiss Anna";
  r.category = "Középiskola";
  r.language = "magyar";
  r.net_keystrokes = 1234;
  s.result = r;
  return s;
}

std::int64_t Bytes(const SubmissionRecord& s) {
  return static_cast<std::int64_t>(s.email.size() + s.name.size() +
                                   s.message.size());
}

class PostgresStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    PostgresCluster& cluster = PostgresCluster::Shared();
    if (!cluster.unavailable().empty()) GTEST_SKIP() << cluster.unavailable();
    ASSERT_TRUE(cluster.running()) << cluster.error();
    location_ = cluster.NewDatabase();
    ASSERT_FALSE(location_.empty()) << cluster.error();
    database_ = PostgresCluster::DatabaseOf(location_);
  }

  std::unique_ptr<Store> Open(StoreOptions options = {}) {
    Expected<std::unique_ptr<Store>> opened = Store::Open(location_, options);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
  }

  long long Query(const std::string& sql) {
    return PostgresCluster::Shared().QueryNumber(database_, sql);
  }

  std::string location_;
  std::string database_;
};

TEST_F(PostgresStoreTest,
       AnOlderDatabasesRowsStayAndTheUploadIdNoLongerKeysThem) {
  // The results table and the save function as an earlier server left
  // them: one row per UploadId.
  ASSERT_TRUE(PostgresCluster::Shared().Execute(database_, R"sql(
    CREATE TABLE submissions(id bigserial PRIMARY KEY, page text NOT NULL,
      kind text NOT NULL, email text NOT NULL, name text NOT NULL,
      message text NOT NULL, remote_address text NOT NULL,
      received_at text NOT NULL);
    CREATE TABLE results(board text NOT NULL, upload_id text NOT NULL,
      rank integer NOT NULL,
      submission_id bigint NOT NULL REFERENCES submissions(id),
      name text NOT NULL, category text COLLATE "C" NOT NULL,
      language text NOT NULL, keystrokes bigint, errors bigint,
      net_keystrokes bigint, speed bigint, minutes bigint,
      marks text NOT NULL, uploaded_at text NOT NULL,
      PRIMARY KEY(board, upload_id));
    CREATE FUNCTION billora_save(text, text, text, text, text, text, text,
        text, bigint, text, text, integer, text, text, text, bigint, bigint,
        bigint, bigint, bigint, text, boolean, text, text, boolean)
      RETURNS bigint LANGUAGE sql AS 'SELECT 0::bigint';
    INSERT INTO submissions(page, kind, email, name, message, remote_address,
        received_at)
      VALUES('practice', 'full', '', 'Kiss Anna (GY-1)-magyar-KOZ', '', '',
             '');
    INSERT INTO results VALUES('practice', 'GY-1', 2, 1, 'Kiss Anna',
      'Középiskola', 'magyar', 1534, 3, 1234, 153, 10, 'L',
      '2026-03-15 09:05:07');)sql"))
      << PostgresCluster::Shared().error();
  SubmissionRecord other = Upload("GY-1", "");
  other.result->writer = "Nagy Bea";
  other.result->name = "Nagy Bea";
  for (int opening = 0; opening < 2; ++opening) {
    std::unique_ptr<Store> store = Open();
    ASSERT_TRUE(store);
    if (opening == 0) {
      ASSERT_TRUE(store->Save(other));
    }
    const std::vector<ResultRow> rows = store->AllResults("practice");
    ASSERT_EQ(rows.size(), 2u) << opening;
    EXPECT_EQ(rows[0].record.name, "Kiss Anna");
    EXPECT_EQ(rows[0].record.writer, "");
    EXPECT_EQ(rows[0].record.marks, "L");
    EXPECT_EQ(rows[1].record.name, "Nagy Bea");
  }
  // Only the save function that knows writers is left.
  EXPECT_EQ(Query("SELECT count(*) FROM pg_proc WHERE proname = "
                  "'billora_save'"),
            1);
}

TEST_F(PostgresStoreTest,
       AnOlderDatabasesFiguresAreMarkedAsTheUploadsStatedThem) {
  // The results table and the save function as the server before its own
  // evaluation left them: rows with stated figures, a short and a full one.
  ASSERT_TRUE(PostgresCluster::Shared().Execute(database_, R"sql(
    CREATE TABLE submissions(id bigserial PRIMARY KEY, page text NOT NULL,
      kind text NOT NULL, email text NOT NULL, name text NOT NULL,
      message text NOT NULL, remote_address text NOT NULL,
      received_at text NOT NULL);
    CREATE TABLE results(board text NOT NULL, upload_id text NOT NULL,
      writer text NOT NULL DEFAULT '', rank integer NOT NULL,
      submission_id bigint NOT NULL REFERENCES submissions(id),
      name text NOT NULL, category text COLLATE "C" NOT NULL,
      language text NOT NULL, keystrokes bigint, errors bigint,
      net_keystrokes bigint, speed bigint, minutes bigint,
      marks text NOT NULL, uploaded_at text NOT NULL,
      PRIMARY KEY(board, upload_id, writer));
    CREATE FUNCTION billora_save(text, text, text, text, text, text, text,
        text, bigint, text, text, text, integer, text, text, text, bigint,
        bigint, bigint, bigint, bigint, text, boolean, text, text, boolean)
      RETURNS bigint LANGUAGE sql AS 'SELECT 0::bigint';
    INSERT INTO submissions(page, kind, email, name, message, remote_address,
        received_at)
      VALUES('practice', 'full', '', 'Kiss Anna (GY-1)-magyar-KOZ', '', '',
             '');
    INSERT INTO results VALUES('practice', 'GY-1', 'Kiss Anna', 2, 1,
      'Kiss Anna', 'Középiskola', 'magyar', 1534, 3, 1234, 153, 10, '',
      '2026-03-15 09:05:07');
    INSERT INTO results VALUES('practice', 'GY-2', 'Nagy Bea', 1, 1,
      'Nagy Bea', 'Középiskola', 'magyar', 99999, 0, 99999, 999, NULL, '',
      '2026-03-15 09:05:08');)sql"))
      << PostgresCluster::Shared().error();
  SubmissionRecord checked = Upload("GY-3", "");
  checked.result->name = "Kő Ede";
  checked.result->grade = 5;
  checked.result->figures_check = "checked";
  for (int opening = 0; opening < 2; ++opening) {
    std::unique_ptr<Store> store = Open();
    ASSERT_TRUE(store);
    if (opening == 0) {
      ASSERT_TRUE(store->Save(checked));
    }
    const std::vector<ResultRow> rows = store->AllResults("practice");
    ASSERT_EQ(rows.size(), 3u) << opening;
    EXPECT_EQ(rows[0].record.name, "Nagy Bea");
    EXPECT_EQ(rows[0].record.figures_check, "preliminary");
    EXPECT_EQ(rows[1].record.name, "Kiss Anna");
    EXPECT_EQ(rows[1].record.figures_check, "unchecked");
    EXPECT_EQ(rows[1].record.grade, std::nullopt);
    EXPECT_EQ(rows[2].record.name, "Kő Ede");
    EXPECT_EQ(rows[2].record.figures_check, "checked");
    EXPECT_EQ(rows[2].record.grade, 5);
  }
  // Only the save function that keeps the check is left.
  EXPECT_EQ(Query("SELECT count(*) FROM pg_proc WHERE proname = "
                  "'billora_save'"),
            1);
}

TEST_F(PostgresStoreTest, TwoServersOpeningAnEmptyDatabaseAtOnceBothWork) {
  std::vector<std::unique_ptr<Store>> stores(4);
  std::vector<std::string> errors(stores.size());
  std::vector<std::thread> openers;
  for (std::size_t i = 0; i < stores.size(); ++i) {
    openers.emplace_back([&, i] {
      Expected<std::unique_ptr<Store>> opened = Store::Open(location_);
      if (opened) {
        stores[i] = std::move(*opened);
      } else {
        errors[i] = opened.error();
      }
    });
  }
  for (std::thread& opener : openers) opener.join();
  for (std::size_t i = 0; i < stores.size(); ++i) {
    ASSERT_TRUE(stores[i]) << errors[i];
    EXPECT_TRUE(stores[i]->Save(Upload("GY-" + std::to_string(i), "")));
  }
  EXPECT_EQ(stores[0]->SubmissionCount(), 4);
}

// Every upload is sent through both servers at the same moment, as a client
// that retries against the other machine would: each is stored once and
// both servers answer with the same id.
TEST_F(PostgresStoreTest,
       TheSameUploadSavedThroughTwoServersAtOnceIsStoredOnce) {
  std::unique_ptr<Store> one = Open();
  std::unique_ptr<Store> two = Open();
  ASSERT_TRUE(one && two);
  constexpr int kUploads = 120;
  constexpr int kThreadsEach = 6;
  std::vector<std::int64_t> ids_one(kUploads, -1);
  std::vector<std::int64_t> ids_two(kUploads, -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreadsEach; ++t) {
    for (Store* store : {one.get(), two.get()}) {
      std::vector<std::int64_t>& ids = store == one.get() ? ids_one : ids_two;
      threads.emplace_back([&, t, store] {
        for (int n = t; n < kUploads; n += kThreadsEach) {
          const std::string id = "GY-" + std::to_string(n);
          const Expected<std::int64_t> saved =
              store->Save(Upload(id, "digest-" + id));
          if (saved) ids[n] = *saved;
        }
      });
    }
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::int64_t> distinct;
  for (int n = 0; n < kUploads; ++n) {
    ASSERT_GT(ids_one[n], 0) << n;
    EXPECT_EQ(ids_one[n], ids_two[n]) << n;
    distinct.insert(ids_one[n]);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kUploads));
  EXPECT_EQ(Query("SELECT count(*) FROM submissions"), kUploads);
  EXPECT_EQ(Query("SELECT count(*) FROM results"), kUploads);
  EXPECT_EQ(Query("SELECT count(*) FROM upload_digests"), kUploads);
  EXPECT_EQ(one->StoredBytes(),
            Query("SELECT sum(octet_length(email) + octet_length(name) + "
                  "octet_length(message)) FROM submissions"));
}

// Two servers, many threads each, filling a quota: exactly as many uploads
// (all of one size) fit as the quota holds, never one more. One case is near
// the quota from the start; in the other the store first fills up from far
// below it.
TEST_F(PostgresStoreTest, TwoServersFillingAQuotaStopExactlyAtIt) {
  struct Case {
    std::size_t message_bytes;
    int fitting;
    std::int64_t already_stored;
  };
  const Case cases[] = {{1000, 37, 0}, {400000, 50, 2}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_bytes);
    SetUp();
    const std::int64_t each = Bytes(Upload("GY-00000", "", c.message_bytes));
    // One byte short of one more.
    const std::int64_t quota = (c.fitting + c.already_stored) * each + each - 1;
    std::unique_ptr<Store> one = Open({.quota_bytes = quota});
    std::unique_ptr<Store> two = Open({.quota_bytes = quota});
    ASSERT_TRUE(one && two);
    for (int n = 0; n < c.already_stored; ++n) {
      ASSERT_TRUE(one->Save(
          Upload("GY-" + std::to_string(90000 + n), "", c.message_bytes)));
    }
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::atomic<int> failed{0};
    std::atomic<int> next{0};
    const int total = c.fitting + 30;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      Store* store = t % 2 == 0 ? one.get() : two.get();
      threads.emplace_back([&, store] {
        for (int n = next++; n < total; n = next++) {
          const std::string id = "GY-" + std::to_string(10000 + n);
          const Expected<std::int64_t> saved = store->Save(
              Upload(id, "d" + std::to_string(round) + id, c.message_bytes));
          if (saved) {
            ++accepted;
          } else if (saved.error_kind() == ErrorKind::kFull) {
            ++refused;
          } else {
            ++failed;
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(accepted.load(), c.fitting);
    EXPECT_EQ(refused.load(), 30);
    const long long rows = c.fitting + c.already_stored;
    EXPECT_EQ(Query("SELECT count(*) FROM submissions"), rows);
    EXPECT_EQ(Query("SELECT count(*) FROM results"), rows);
    EXPECT_EQ(Query("SELECT count(*) FROM upload_digests"), rows);
    EXPECT_EQ(one->StoredBytes(), rows * each);
    ++round;
  }
}

TEST_F(PostgresStoreTest, FarBelowTheQuotaEverySaveGoesThroughAndIsCounted) {
  std::unique_ptr<Store> one = Open({.quota_bytes = std::int64_t{1} << 40});
  std::unique_ptr<Store> two = Open();
  ASSERT_TRUE(one && two);
  std::vector<std::thread> threads;
  std::atomic<int> accepted{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      Store* store = t % 2 == 0 ? one.get() : two.get();
      for (int n = 0; n < 25; ++n) {
        const std::string id = "GY-" + std::to_string(10000 + t * 100 + n);
        if (store->Save(Upload(id, "", 5000))) ++accepted;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(accepted.load(), 200);
  EXPECT_EQ(two->StoredBytes(), 200 * Bytes(Upload("GY-00000", "", 5000)));
}

TEST_F(PostgresStoreTest, AConnectionTheDatabaseClosedIsMadeAgain) {
  std::unique_ptr<Store> store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Save(Upload("GY-1", "")));
  ASSERT_EQ(store->SubmissionCount(), 1);
  // As a database restart or an administrator would end every session.
  ASSERT_TRUE(PostgresCluster::Shared().Execute(
      database_,
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
      "application_name = 'billora-server'"));
  const Expected<std::int64_t> saved = store->Save(Upload("GY-2", ""));
  EXPECT_TRUE(saved) << saved.error();
  EXPECT_EQ(store->SubmissionCount(), 2);
  EXPECT_EQ(store->Board({"practice", "Középiskola", 0, 10}).total, 2);
  EXPECT_EQ(Query("SELECT count(*) FROM submissions"), 2);
}

TEST_F(PostgresStoreTest, ASaveWithTheDatabaseGoneFailsAndKeepsNothing) {
  std::unique_ptr<Store> store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Save(Upload("GY-1", "")));
  // Sessions end and new ones are refused while the database is renamed.
  const std::string renamed = database_ + "_away";
  PostgresCluster& cluster = PostgresCluster::Shared();
  ASSERT_TRUE(
      cluster.Execute("postgres",
                      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                      "WHERE datname = '" +
                          database_ + "'"));
  ASSERT_TRUE(cluster.Execute(
      "postgres",
      "ALTER DATABASE \"" + database_ + "\" RENAME TO \"" + renamed + "\""))
      << cluster.error();
  const Expected<std::int64_t> saved = store->Save(Upload("GY-2", "d2"));
  EXPECT_FALSE(saved);
  EXPECT_EQ(cluster.QueryNumber(renamed, "SELECT count(*) FROM submissions"),
            1);
  // Back again: the next save finds its way.
  ASSERT_TRUE(cluster.Execute(
      "postgres",
      "ALTER DATABASE \"" + renamed + "\" RENAME TO \"" + database_ + "\""));
  EXPECT_TRUE(store->Save(Upload("GY-2", "d2")));
  EXPECT_EQ(Query("SELECT count(*) FROM submissions"), 2);
}

// A database (or its administrator) may turn synchronous commits off; the
// store's sessions turn them back on, so that a confirmed upload is in the
// flushed log.
TEST_F(PostgresStoreTest,
       ACommitWaitsForTheLogEvenWhereTheDatabaseSaysOtherwise) {
  ASSERT_TRUE(PostgresCluster::Shared().Execute(
      database_,
      "ALTER DATABASE \"" + database_ + "\" SET synchronous_commit = off"));
  EXPECT_EQ(Query("SELECT count(*) FROM pg_settings WHERE name = "
                  "'synchronous_commit' AND setting = 'off'"),
            1);
  Expected<std::unique_ptr<PostgresConnection>> connection =
      PostgresConnection::Connect(location_);
  ASSERT_TRUE(connection) << connection.error();
  PgError error;
  const PgResult setting =
      (*connection)
          ->Run({"setting", "SELECT current_setting('synchronous_commit')"},
                PgParams(), error);
  ASSERT_TRUE(setting) << error.message;
  EXPECT_STREQ(PQgetvalue(setting.get(), 0, 0), "on");
}

TEST(PostgresAddress, ThePasswordIsMaskedWhereverTheAddressCarriesIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"postgresql://billora:titok@db.example:5432/verseny",
       "postgresql://billora:****@db.example:5432/verseny"},
      {"postgres://billora@db.example/verseny?password=titok&sslmode=require",
       "postgres://billora@db.example/verseny?password=****&sslmode=require"},
      {"postgresql://billora:a%40b@[::1]:5432/verseny?sslmode=disable",
       "postgresql://billora:****@[::1]:5432/verseny?sslmode=disable"},
      {"postgresql://db.example/verseny", "postgresql://db.example/verseny"},
      {"postgresql://billora@db.example/verseny",
       "postgresql://billora@db.example/verseny"},
      // A '/' in the password, not percent-encoded.
      {"postgresql://billora:pa/ss@db.example/verseny",
       "postgresql://billora:****@db.example/verseny"},
  };
  for (const auto& [address, masked] : cases) {
    EXPECT_EQ(MaskedAddress(address), masked);
  }
}

TEST(PostgresAddress, AFailedOpenNamesTheAddressWithoutItsPassword) {
  // Nothing listens on port 1; a malformed escape makes libpq quote the
  // password itself.
  for (const char* address :
       {"postgresql://billora:Titok-123@127.0.0.1:1/verseny",
        "postgresql://billora@127.0.0.1:1/verseny?password=Titok-123",
        "postgresql://billora:Titok-123%zz@127.0.0.1:1/verseny",
        "postgresql://billora:Titok-123/Titok-456@127.0.0.1:1/verseny"}) {
    const Expected<std::unique_ptr<Store>> opened = Store::Open(address);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().find("Titok-"), std::string::npos)
        << opened.error();
    EXPECT_NE(opened.error().find("127.0.0.1:1/verseny"), std::string::npos)
        << opened.error();
  }
}

}  // namespace
}  // namespace billora::test
