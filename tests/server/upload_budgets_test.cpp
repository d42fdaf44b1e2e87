// What strangers can take of the store: the room of the quota kept for
// proven competition uploads, which no flood of other uploads reaches, and
// the bytes one address may have stored per hour, while a contestant's
// proven uploads count against the contestant, not the school's address.

#include <string>
#include <vector>

#include "engine/online/upload_channel.h"
#include "engine/online/upload_proof.h"
#include "server/lib/http/upload_byte_budget.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

using namespace std::chrono_literals;

constexpr char kCompetitionPage[] = "/feltoltes/verseny";

int StatusOf(const std::string& bytes) {
  return bytes.starts_with("HTTP/1.1 ") && bytes.size() > 12
             ? std::stoi(bytes.substr(9, 3))
             : 0;
}

class UploadBudgets : public ServerFixture {
 protected:
  // A test upload of `bytes` bytes of message from `source`, on a
  // connection of its own; the answer's status.
  int Flood(const std::string& source, std::size_t bytes) {
    const std::string body =
        "email=a&name=Flood&message=" + std::string(bytes, 'x');
    RawConnection connection(server_->port(), source.c_str());
    if (!connection.Send(
            PostHead("/feltoltes/teszt", body.size(), "Connection: close\r\n") +
            body)) {
      return 0;
    }
    return StatusOf(connection.ReadAll(10));
  }

  // A proven competition upload of `id` as the client sends it.
  bool ProvenUpload(const std::string& id) {
    Writing writing;
    writing.student = "Verseny Vera";
    writing.upload_id = id;
    writing.competition = true;
    const std::string name = NameField("", writing);
    const std::string message = Message(writing, false);
    const FormAnswer answer = SubmitUploadForm(
        kCompetitionPage, kCompetitionSenderEmail, name, message,
        {{kUploadProofField, Proof(id, name, message)}});
    return answer.status == 200 &&
           answer.page.body_text.find(kConfirmationMarker) != std::string::npos;
  }

  long long CompetitionRows() const {
    return QueryNumber(
        "SELECT count(*) FROM results WHERE board = 'competition'");
  }
};

class FloodedQuota : public UploadBudgets {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--quota", "400000", "--quota-reserve", "100000"};
  }
};

TEST_F(FloodedQuota, AProvenCompetitionUploadIsStoredAfterAFlood) {
  // Twenty addresses send until the store refuses them.
  int stored = 0;
  int refused = 0;
  for (int round = 0; round < 20 && refused == 0; ++round) {
    for (int address = 1; address <= 20; ++address) {
      const int status = Flood("127.0.9." + std::to_string(address), 20 * 1024);
      if (status == 200) ++stored;
      if (status == 507) ++refused;
    }
  }
  ASSERT_GT(refused, 0);
  EXPECT_EQ(stored, 300000 / (20 * 1024 + 6));  // message, name and email
  // Then small ones fill what is left, to the last kilobyte.
  for (int n = 0; n < 40 && Flood("127.0.9.21", 1000) == 200; ++n) {
  }
  // They filled the quota less its reserve, and no more.
  EXPECT_GT(QueryNumber("SELECT stored_bytes FROM usage"), 299000);
  EXPECT_LE(QueryNumber("SELECT stored_bytes FROM usage"), 300000);

  EXPECT_TRUE(ProvenUpload("VA1234"));
  EXPECT_TRUE(ProvenUpload("VB2025"));
  EXPECT_EQ(CompetitionRows(), 2);
  // The reserve stays the competition's.
  EXPECT_EQ(Flood("127.0.9.1", 20 * 1024), 507);
}

class SmallByteBudget : public UploadBudgets {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--upload-bytes-per-address", "100000"};
  }
};

TEST_F(SmallByteBudget, OneAddressStoresItsBudgetAnHourAndNoMore) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Flood("127.0.8.1", 20 * 1024), 200) << i;
  }
  // The fifth would pass 100,000 bytes: refused, with when to come back.
  const std::string body =
      "email=a&name=Flood&message=" + std::string(20 * 1024, 'x');
  RawConnection connection(server_->port(), "127.0.8.1");
  ASSERT_TRUE(connection.Send(
      PostHead("/feltoltes/teszt", body.size(), "Connection: close\r\n") +
      body));
  const std::string answer = connection.ReadAll(10);
  EXPECT_EQ(StatusOf(answer), 429);
  EXPECT_NE(answer.find("Retry-After: "), std::string::npos);
  EXPECT_EQ(answer.find(kConfirmationMarker), std::string::npos);
  EXPECT_EQ(SubmissionCount(), 4);

  // Another address has a budget of its own; so have contestants, whose
  // proven uploads come from an address that has spent its own.
  EXPECT_EQ(Flood("127.0.8.2", 20 * 1024), 200);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Flood("127.0.0.1", 20 * 1024), 200);
  }
  EXPECT_EQ(Flood("127.0.0.1", 17000), 200);  // about 1 KB left
  EXPECT_EQ(Flood("127.0.0.1", 2000), 429);
  EXPECT_TRUE(ProvenUpload("VA1234"));
  EXPECT_EQ(CompetitionRows(), 1);
}

TEST(UploadByteBudget, RefillsEvenlyOverThePeriodAndGivesBack) {
  using Clock = UploadByteBudget::Clock;
  const Clock::time_point start{};
  UploadByteBudget budget(3600, std::chrono::hours(1));  // a byte a second
  EXPECT_EQ(budget.Take("a", 3000, start), 0);
  EXPECT_EQ(budget.Take("a", 1000, start), 400);  // 400 bytes short
  EXPECT_EQ(budget.Take("b", 1000, start), 0);
  EXPECT_EQ(budget.Take("a", 1000, start + 400s), 0);
  // Bytes of an upload that was not stored come back.
  budget.Return("a", 1000, start + 400s);
  EXPECT_EQ(budget.Take("a", 1000, start + 400s), 0);
  EXPECT_EQ(budget.Take("a", 1, start + 400s), 1);
  // More than the whole budget is taken from a full bucket, which then
  // owes the rest.
  EXPECT_EQ(budget.Take("c", 5000, start), 0);
  EXPECT_EQ(budget.Take("c", 1, start), 1401);

  UploadByteBudget none(0, std::chrono::hours(1));
  EXPECT_EQ(none.Take("a", 1 << 30, start), 0);
}

}  // namespace
}  // namespace billora::test
