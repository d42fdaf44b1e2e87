// billora-server on a PostgreSQL database: uploads from the real upload
// pages reach the boards and survive a kill, and two servers sharing one
// database store every confirmed upload exactly once.

#include <atomic>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "engine/online/upload_channel.h"
#include "server/lib/pages/results_page.h"
#include "tests/server/postgres_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

// Generous per-address limits: every request here comes from 127.0.0.1.
const std::vector<std::string> kOneClientManyUploads = {
    "--uploads-per-minute",      "1000000", "--upload-slots-per-address", "64",
    "--connections-per-address", "1000"};

class PostgresServer : public ServerFixture {
 protected:
  void SetUp() override {
    PostgresCluster& cluster = PostgresCluster::Shared();
    if (!cluster.unavailable().empty()) GTEST_SKIP() << cluster.unavailable();
    ASSERT_TRUE(cluster.running()) << cluster.error();
    location_ = cluster.NewDatabase();
    ASSERT_FALSE(location_.empty()) << cluster.error();
    std::signal(SIGPIPE, SIG_IGN);
    ASSERT_FALSE(temp_.path().empty());
    content_ = CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
    database_ = location_;
    server_ = std::make_unique<ServerProcess>(
        ServerSetup{BILLORA_SERVER_BIN, content_, database_,
                    temp_.path() / "run", kOneClientManyUploads});
    ASSERT_TRUE(server_->Start()) << server_->ErrorOutput();
  }

  long long Query(const std::string& sql) {
    return PostgresCluster::Shared().QueryNumber(
        PostgresCluster::DatabaseOf(location_), sql);
  }

  std::string location_;
};

bool Confirmed(const FormAnswer& answer) {
  return answer.status == 200 &&
         answer.page.body_text.find(kConfirmationMarker) != std::string::npos;
}

TEST_F(PostgresServer, UploadsFromTheUploadPagesReachTheBoardsAndSurviveAKill) {
  Writing practice;
  practice.student = "Posta Piroska";
  practice.upload_id = "GY-31415926";
  Writing competition;
  competition.student = "Kitartó Klára";
  competition.upload_id = "VC0007";
  competition.competition = true;
  competition.category = "PROF";
  ASSERT_TRUE(Confirmed(
      SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                       NameField("", practice), Message(practice, false))));
  const std::string name = NameField("", competition);
  const std::string message = Message(competition, false);
  ASSERT_TRUE(Confirmed(
      SubmitUploadForm("/feltoltes/verseny", kCompetitionSenderEmail, name,
                       message, {{"proof", Proof("VC0007", name, message)}})));
  // The same upload again is confirmed and stored once.
  ASSERT_TRUE(Confirmed(
      SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                       NameField("", practice), Message(practice, false))));
  EXPECT_EQ(Query("SELECT count(*) FROM submissions"), 2);

  server_->Kill();
  ASSERT_TRUE(server_->Start()) << server_->ErrorOutput();
  EXPECT_NE(Get("/eredmenyek/gyakorlas")->body.find("Posta Piroska"),
            std::string::npos);
  const std::string board = Get("/eredmenyek/verseny")->body;
  EXPECT_NE(board.find("Kitartó Klára"), std::string::npos);
  EXPECT_NE(board.find("Hivatásos gépíró"), std::string::npos);
  EXPECT_EQ(Get("/bq/jelzo/VC0007.txt")->status, 200);
  EXPECT_EQ(Get("/bq/jelzo/VA1234.txt")->status, 404);
  EXPECT_EQ(Query("SELECT count(*) FROM markers"), 1);
  EXPECT_EQ(server_->Stop(), 0);
}

TEST_F(PostgresServer,
       AnAddressThatCannotBeOpenedStopsTheStartWithoutItsPassword) {
  ServerProcess refused(ServerSetup{
      BILLORA_SERVER_BIN, content_,
      "postgresql://billora:Titok-123@127.0.0.1:" +
          std::to_string(PostgresCluster::Shared().port()) + "/nincs_ilyen",
      temp_.path() / "refused"});
  EXPECT_FALSE(refused.Start());
  const std::string error = refused.ErrorOutput();
  EXPECT_NE(error.find("nincs_ilyen"), std::string::npos) << error;
  EXPECT_EQ(error.find("Titok-123"), std::string::npos) << error;
}

// The form a full practice upload posts, urlencoded by httplib.
httplib::Params UploadFields(int number) {
  Writing w;
  w.student = "Terheles Teodora";
  char id[16];
  std::snprintf(id, sizeof id, "GY-%08d", number);
  w.upload_id = id;
  w.keystrokes = 1000 + number;
  return {{"email", kPracticeSenderEmail},
          {"name", NameField("", w)},
          {"message", Message(w, false)}};
}

// 200 uploads split across two servers on one database, and 20 more each
// sent to both servers at once: every confirmed upload is stored exactly
// once, and the two answers of a doubled upload carry the same number.
TEST_F(PostgresServer, TwoServersSharingOneDatabaseStoreEveryUploadOnce) {
  ServerProcess second(ServerSetup{BILLORA_SERVER_BIN, content_, database_,
                                   temp_.path() / "second",
                                   kOneClientManyUploads});
  ASSERT_TRUE(second.Start()) << second.ErrorOutput();
  const int ports[] = {server_->port(), second.port()};
  constexpr int kSingles = 200;
  constexpr int kDoubles = 20;
  const std::regex number_pattern("sorszáma: ([0-9]+)");

  std::mutex mutex;
  std::map<int, std::vector<long long>> answers;  // upload -> numbers
  std::atomic<int> next{0};
  std::atomic<int> unanswered{0};
  auto post = [&](int port, int upload) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    for (int attempt = 0; attempt < 20; ++attempt) {
      const httplib::Result result =
          client.Post("/feltoltes/gyakorlas", UploadFields(upload));
      if (result && result->status == 429) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      std::smatch match;
      if (result && result->status == 200 &&
          std::regex_search(result->body, match, number_pattern)) {
        std::lock_guard lock(mutex);
        answers[upload].push_back(std::stoll(match[1].str()));
        return;
      }
      break;
    }
    ++unanswered;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int n = next++; n < kSingles + kDoubles; n = next++) {
        if (n < kSingles) {
          post(ports[(n + t) % 2], n);
        } else {
          std::thread other([&] { post(ports[1], n); });
          post(ports[0], n);
          other.join();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(unanswered.load(), 0);
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(kSingles + kDoubles));
  std::set<long long> numbers;
  for (const auto& [upload, given] : answers) {
    ASSERT_EQ(given.size(), upload < kSingles ? 1u : 2u) << upload;
    if (given.size() == 2) {
      EXPECT_EQ(given[0], given[1]) << upload;
    }
    numbers.insert(given[0]);
  }
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kSingles + kDoubles));
  EXPECT_EQ(Query("SELECT count(*) FROM submissions"), kSingles + kDoubles);
  EXPECT_EQ(Query("SELECT count(*) FROM results WHERE board = 'practice'"),
            kSingles + kDoubles);
  EXPECT_EQ(Query("SELECT count(*) FROM submissions WHERE id IN (" +
                  [&] {
                    std::string list;
                    for (const long long n : numbers) {
                      list += (list.empty() ? "" : ",") + std::to_string(n);
                    }
                    return list;
                  }() +
                  ")"),
            kSingles + kDoubles);
  // Both servers show the same board: the last upload typed the most, so
  // its row (1219 keystrokes) heads it, and every row is counted.
  httplib::Client other("127.0.0.1", second.port());
  const httplib::Result board_two = other.Get("/eredmenyek/gyakorlas");
  ASSERT_TRUE(board_two);
  const std::string pages =
      ". oldal / " + std::to_string((kSingles + kDoubles + kBoardPageRows - 1) /
                                    kBoardPageRows);
  for (const std::string& board :
       {Get("/eredmenyek/gyakorlas")->body, board_two->body}) {
    const std::size_t first = board.find("<tr><td class=\"n\">1</td>");
    ASSERT_NE(first, std::string::npos);
    const std::string row =
        board.substr(first, board.find("</tr>", first) - first);
    EXPECT_NE(row.find(">1219<"), std::string::npos) << row;
    EXPECT_NE(board.find(pages), std::string::npos);
  }
}

}  // namespace
}  // namespace billora::test
