// The server's own connection loop: requests follow each other on one
// connection, a head without end is cut off, and a stopping server does not
// wait for idle connections.

#include <chrono>
#include <string>
#include <thread>

#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace billora::test {
namespace {

using ConnectionLoop = ServerFixture;

std::size_t CountAnswers(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("HTTP/1.1 "); at != std::string::npos;
       at = bytes.find("HTTP/1.1 ", at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(ConnectionLoop, RequestsFollowEachOtherOnOneConnection) {
  RawConnection connection(server_->port());
  const std::string get = "GET /bq/lista.txt270 HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string post =
      "email=a&name=Kiss+Anna+%28GY-12345678%29-magyar-KOZ&message=x";
  // Two downloads, an upload and a last download that closes.
  ASSERT_TRUE(connection.Send(
      get + get + PostHead("/feltoltes/gyakorlas", post.size()) + post +
      "GET /bq/lista.txt270 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  const std::string answers = connection.ReadAll();
  EXPECT_EQ(CountAnswers(answers), 4u) << answers.substr(0, 200);
  EXPECT_EQ(answers.find("HTTP/1.1 4"), std::string::npos);
  EXPECT_EQ(SubmissionCount(), 1);
}

// Plain downloads are answered from ready bytes; an escaped path takes the
// library's routing to the same resource. The two answers must not differ.
TEST_F(ConnectionLoop, ReadyAnswersAreTheFullServersBytes) {
  struct Case {
    std::string path;
    std::string escaped;
  };
  const Case cases[] = {{"/bq/szoveg61.binf", "/bq/szoveg61.bin%66"},
                        {"/bq/lista.txt270", "/bq/lista.txt27%30"}};
  for (const Case& c : cases) {
    std::string answers[2];
    for (int i = 0; i < 2; ++i) {
      const std::string& path = i == 0 ? c.path : c.escaped;
      RawConnection raw(server_->port());
      // One answer that keeps the connection, one that closes it.
      ASSERT_TRUE(raw.Send("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n" +
                           "GET " + path +
                           " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                           "\r\n"));
      answers[i] = raw.ReadAll();
    }
    EXPECT_EQ(CountAnswers(answers[0]), 2u) << c.path;
    EXPECT_TRUE(answers[0].starts_with("HTTP/1.1 200 OK\r\n")) << c.path;
    EXPECT_EQ(answers[0], answers[1]) << c.path;
  }
}

TEST_F(ConnectionLoop, AHeadWithoutEndIsCutOff) {
  std::string endless_headers = "GET /bq/g.bin HTTP/1.1\r\n";
  for (int i = 0; i < 10000; ++i) endless_headers += "X-Filler: 0123456789\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"request line", std::string(200 * 1024, 'a')},
      {"header block", endless_headers},
  };
  for (const Case& c : cases) {
    RawConnection connection(server_->port());
    const auto start = std::chrono::steady_clock::now();
    connection.Send(c.bytes);  // may be cut off halfway
    const std::string answer = connection.ReadAll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
        << c.what;
    EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << c.what;
  }
  EXPECT_EQ(Get("/bq/g.bin")->status, 200);
}

TEST_F(ConnectionLoop, StoppingDoesNotWaitForIdleConnections) {
  RawConnection idle(server_->port());
  ASSERT_TRUE(idle.Send("GET /bq/g.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server_->Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace billora::test
