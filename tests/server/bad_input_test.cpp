// Input the server must refuse without storing anything and without
// falling over: malformed, oversized, truncated and flooding requests.

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/online/upload_channel.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";

using BadInput = ServerFixture;

TEST_F(BadInput, MalformedPostsAreRefusedAndNothingIsStored) {
  struct Case {
    const char* what;
    const char* path;
    const char* content_type;
    std::string body;
    int status;
  };
  const std::string control = "email=a&name=b%01c&message=x";
  const Case cases[] = {
      {"no message field", "/feltoltes/gyakorlas", kForm, "email=a&name=b",
       400},
      {"no fields at all", "/feltoltes/verseny", kForm, "", 400},
      {"broken escape", "/feltoltes/gyakorlas", kForm,
       "email=a&name=b&message=%zz", 400},
      {"escape cut off", "/feltoltes/teszt", kForm, "email=a&name=b&message=%4",
       400},
      {"empty name", "/feltoltes/gyakorlas", kForm,
       "email=a&name=+++&message=x", 400},
      {"control character in the name", "/feltoltes/gyakorlas", kForm, control,
       400},
      {"name too long", "/feltoltes/gyakorlas", kForm,
       "email=a&message=x&name=" + std::string(300, 'n'), 400},
      {"not a form", "/feltoltes/gyakorlas", "text/plain",
       "email=a&name=b&message=x", 415},
      {"JSON", "/feltoltes/verseny", "application/json",
       R"({"email":"a","name":"b","message":"x"})", 415},
      {"unknown page", "/feltoltes/egyeb", kForm, "email=a&name=b&message=x",
       404},
      {"a package path", "/bq/g.bin", kForm, "email=a&name=b&message=x", 404},
  };
  for (const Case& c : cases) {
    const httplib::Result result =
        Client().Post(c.path, c.body, c.content_type);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what;
    EXPECT_EQ(result->body.find(kConfirmationMarker), std::string::npos)
        << c.what;
  }

  // A client that writes its whole body before it reads: the server answers
  // on the head and closes, so the client may see the answer or, when the
  // close overtakes its writing, a reset; never anything else.
  const std::string oversized =
      "email=a&name=b&message=" + std::string(2 * 1024 * 1024, 'x');
  const httplib::Result result =
      Client().Post("/feltoltes/verseny", oversized, kForm);
  if (result) {
    EXPECT_EQ(result->status, 413);
  } else {
    EXPECT_EQ(result.error(), httplib::Error::Write);
  }

  EXPECT_EQ(SubmissionCount(), 0);
  EXPECT_TRUE(server_->Running());
}

// A form that breaks its encoding, in either encoding, is answered as a bad
// form, not as an upload that came incomplete.
TEST_F(BadInput, ABrokenFormIsABadForm) {
  const std::string bad_form = "<p>Hibás űrlap.</p>";
  const httplib::Result escape = Client().Post(
      "/feltoltes/gyakorlas", "email=a&name=b&message=%zz", kForm);
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->status, 400);
  EXPECT_NE(escape->body.find(bad_form), std::string::npos) << escape->body;

  httplib::MultipartFormDataItems items;
  for (int i = 0; i < 17; ++i) {
    items.push_back({"field" + std::to_string(i), "x", "", ""});
  }
  const httplib::Result parts = Client().Post("/feltoltes/gyakorlas", items);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->status, 400);
  EXPECT_NE(parts->body.find(bad_form), std::string::npos) << parts->body;
  EXPECT_EQ(SubmissionCount(), 0);
}

TEST_F(BadInput, AnnouncedOversizeIsRefusedOnItsHead) {
  constexpr std::size_t k50Mb = 50u << 20;
  const std::string smuggled = "GET /bq/g.bin HTTP/1.1\r\nHost: x\r\n\r\n";
  struct Case {
    const char* what;
    std::string head;
    std::string body_start;  // sent right after the head
    const char* status;
  };
  const Case cases[] = {
      {"head only", PostHead("/feltoltes/verseny", k50Mb), "", "413"},
      {"body on its way", PostHead("/feltoltes/gyakorlas", k50Mb),
       "email=a&name=b&message=" + std::string(256 * 1024, 'x'), "413"},
      {"a request inside the body", PostHead("/feltoltes/teszt", k50Mb),
       smuggled, "413"},
      {"waiting for 100 Continue",
       PostHead("/feltoltes/verseny", k50Mb, "Expect: 100-continue\r\n"), "",
       "413"},
      {"a path without uploads", PostHead("/bq/g.bin", k50Mb), smuggled, "413"},
      {"length beyond any number",
       PostHead("/feltoltes/verseny", "99999999999999999999999"), "", "413"},
      {"length that is no number", PostHead("/feltoltes/verseny", "12abc"),
       smuggled, "400"},
      {"two lengths that disagree",
       PostHead("/feltoltes/verseny", 5, "Content-Length: 500\r\n"), smuggled,
       "400"},
  };
  for (const Case& c : cases) {
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.connected()) << c.what;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(connection.Send(c.head + c.body_start)) << c.what;
    // The server closes after its answer, so everything it sends arrives
    // at once: the one answer, and nothing for the rest of the body.
    const std::string answer = connection.ReadAll();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(2)) << c.what;
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u)
        << c.what << ": " << answer.substr(0, 80);
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.what;
  }
  EXPECT_EQ(SubmissionCount(), 0);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 0);
  EXPECT_TRUE(server_->Running());
}

TEST_F(BadInput, RefusedUploadEndsItsConnection) {
  // Refused before its body is read: the body must not be taken for the
  // next request of the connection.
  const std::string smuggled = "GET /bq/g.bin HTTP/1.1\r\nHost: x\r\n\r\n";
  RawConnection connection(server_->port());
  const std::string head =
      "POST /feltoltes/verseny HTTP/1.1\r\nHost: x\r\n"
      "Content-Type: text/plain\r\nContent-Length: " +
      std::to_string(smuggled.size()) + "\r\n\r\n";
  ASSERT_TRUE(connection.Send(head + smuggled));
  const std::string answer = connection.ReadAll();
  EXPECT_EQ(answer.rfind("HTTP/1.1 415", 0), 0u) << answer.substr(0, 80);
  EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos);
  EXPECT_EQ(SubmissionCount(), 0);
}

TEST_F(BadInput, TruncatedUploadStoresNothing) {
  Writing writing;
  const std::string body =
      "email=a&name=Kiss+Anna+%28GY-12345678%29-magyar-KOZ&message=" +
      std::string(5000, 'x');
  {
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.Send(PostHead("/feltoltes/gyakorlas", body.size()) +
                                body.substr(0, body.size() / 2)));
  }  // the connection drops halfway
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(SubmissionCount(), 0);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 0);

  // The same upload whole is taken.
  const httplib::Result whole =
      Client().Post("/feltoltes/gyakorlas", body, kForm);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(SubmissionCount(), 1);
}

class BusyServer : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    // One address plays every client here.
    return {"--upload-slots",
            "1",
            "--threads",
            "8",
            "--upload-slots-per-address",
            "1024",
            "--uploads-per-minute",
            "1000000"};
  }
};

TEST_F(BusyServer, AHalfSentBodyHoldsNoUploadSlot) {
  // The slot is taken once a body is whole, so a slow client with a
  // half-sent body does not keep the only slot from others.
  RawConnection slow(server_->port());
  ASSERT_TRUE(slow.Send(PostHead("/feltoltes/gyakorlas", 100) + "email=a"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const std::string body = "email=a&name=b&message=x";
  const httplib::Result taken =
      Client().Post("/feltoltes/gyakorlas", body, kForm);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, 200);
  // Downloads are not held up by uploads.
  EXPECT_EQ(Get("/bq/g.bin")->status, 200);
  EXPECT_EQ(SubmissionCount(), 1);
}

TEST_F(BusyServer, FloodIsAnsweredAndEveryConfirmedUploadIsKept) {
  constexpr int kClients = 40;
  constexpr int kRequestsEach = 10;
  std::atomic<int> confirmed{0};
  std::atomic<int> refused{0};
  std::atomic<int> downloads{0};
  std::atomic<int> unexpected{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server_->port());
      client.set_read_timeout(20, 0);
      for (int r = 0; r < kRequestsEach; ++r) {
        if ((c + r) % 2 == 0) {
          const httplib::Result got = client.Get("/bq/szoveg61.binf");
          if (got && got->status == 200) {
            ++downloads;
          } else {
            ++unexpected;
          }
          continue;
        }
        // The practice page: the competition page takes only uploads
        // that prove their contestant.
        const std::string body = "email=a&name=Flood+" + std::to_string(c) +
                                 "-" + std::to_string(r) + "&message=x";
        const httplib::Result got =
            client.Post("/feltoltes/gyakorlas", body, kForm);
        if (!got) {
          ++unexpected;
        } else if (got->status == 200 &&
                   got->body.find(kConfirmationMarker) != std::string::npos) {
          ++confirmed;
        } else if (got->status == 429) {
          ++refused;
        } else {
          ++unexpected;
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();

  EXPECT_EQ(unexpected.load(), 0);
  EXPECT_EQ(downloads.load(), kClients * kRequestsEach / 2);
  EXPECT_EQ(confirmed + refused, kClients * kRequestsEach / 2);
  EXPECT_GT(confirmed.load(), 0);
  EXPECT_EQ(SubmissionCount(), confirmed.load());
  EXPECT_TRUE(server_->Running());
}

}  // namespace
}  // namespace billora::test
