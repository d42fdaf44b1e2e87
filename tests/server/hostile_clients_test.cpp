// Clients that try to wear the server out, each against a real server with
// small caps and short deadlines: the attacker plays other loopback
// addresses (127.0.X.Y), the honest client is 127.0.0.1.

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/online/upload_channel.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace billora::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const kForm = "application/x-www-form-urlencoded";
const char* const kUploadPath = "/feltoltes/gyakorlas";

std::string Upload(int number) {
  return "email=a%40b.hu&name=Honest+" + std::to_string(number) + "&message=x";
}

// A whole POST of `body` to the practice page.
std::string WholePost(const std::string& body) {
  return PostHead(kUploadPath, body.size(), "Connection: close\r\n") + body;
}

// The status of the first answer in `bytes`, 0 when there is none.
int StatusOf(const std::string& bytes) {
  return bytes.starts_with("HTTP/1.1 ") && bytes.size() > 12
             ? std::stoi(bytes.substr(9, 3))
             : 0;
}

long long Milliseconds(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

bool Confirmed(const httplib::Result& result) {
  return result && result->status == 200 &&
         result->body.find(kConfirmationMarker) != std::string::npos;
}

class SlowBodies : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--upload-slots",
            "2",
            "--upload-slots-per-address",
            "2",
            "--body-deadline",
            "1500",
            "--threads",
            "32"};
  }
};

TEST_F(SlowBodies, HoldNoUploadSlotAndAreCutOffAtTheirDeadline) {
  // Twice as many trickling bodies as there are upload slots, from two
  // addresses.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (const char* source :
       {"127.0.2.1", "127.0.2.1", "127.0.2.2", "127.0.2.2"}) {
    slow.push_back(std::make_unique<RawConnection>(server_->port(), source));
    ASSERT_TRUE(slow.back()->Send(PostHead(kUploadPath, 1000) + "email=a"));
  }
  std::this_thread::sleep_for(200ms);

  EXPECT_TRUE(Confirmed(Client().Post(kUploadPath, Upload(1), kForm)));

  // A byte now and then does not keep a body alive past its deadline.
  const Clock::time_point start = Clock::now();
  std::string answer;
  while (Clock::now() - start < 6s) {
    if (!slow[0]->Send("a")) break;
    if (slow[0]->ClosedWithin(300)) break;
  }
  EXPECT_LT(Milliseconds(Clock::now() - start), 4000);
  // One that stopped sending is told why.
  EXPECT_EQ(StatusOf(slow[2]->ReadAll(5)), 408);
  EXPECT_EQ(SubmissionCount(), 1);
}

TEST_F(SlowBodies, OneAddressReadsOnlyItsShareOfBodiesAtOnce) {
  // Large trickling bodies from one address: two fill its share of the
  // bodies waited for without a thread, two more hold its two readers on
  // threads of the full server, and the fifth is refused at once.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 4; ++i) {
    slow.push_back(
        std::make_unique<RawConnection>(server_->port(), "127.0.2.3"));
    ASSERT_TRUE(slow.back()->Send(PostHead(kUploadPath, 1000000) + "email=a"));
  }
  std::this_thread::sleep_for(200ms);
  for (auto& connection : slow) EXPECT_FALSE(connection->ClosedWithin(0));

  RawConnection fifth(server_->port(), "127.0.2.3");
  ASSERT_TRUE(fifth.Send(PostHead(kUploadPath, 1000000) + "email=a"));
  const std::string refused = fifth.ReadAll(5);
  EXPECT_EQ(StatusOf(refused), 429);
  EXPECT_NE(refused.find("Retry-After: 5\r\n"), std::string::npos);
  // Another address is not held up by it.
  RawConnection other(server_->port(), "127.0.2.4");
  ASSERT_TRUE(other.Send(WholePost(Upload(2))));
  EXPECT_EQ(StatusOf(other.ReadAll(5)), 200);
}

class SlowBodiesFromManyAddresses : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--threads", "2", "--body-deadline", "20000"};
  }
};

TEST_F(SlowBodiesFromManyAddresses, HoldNoThreadOfTheFullServer) {
  // Three times as many trickling bodies as the full server has threads,
  // each from an address of its own.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 6; ++i) {
    const std::string source = "127.0.7." + std::to_string(1 + i);
    slow.push_back(
        std::make_unique<RawConnection>(server_->port(), source.c_str()));
    ASSERT_TRUE(slow.back()->Send(PostHead(kUploadPath, 1000) + "email=a"));
  }
  std::this_thread::sleep_for(300ms);
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(Confirmed(Client().Post(kUploadPath, Upload(7), kForm)));
  const httplib::Result page = Get("/eredmenyek/gyakorlas");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_LT(Milliseconds(Clock::now() - start), 2000);
  // A body that does arrive whole in the end is taken.
  ASSERT_TRUE(
      slow[0]->Send("&name=Late&message=" + std::string(1000 - 26, 'x')));
  EXPECT_EQ(StatusOf(slow[0]->ReadAll(5)), 200);
  EXPECT_EQ(SubmissionCount(), 2);
}

// What an honest client on 127.0.0.1 needs while others attack: an
// upload, the competition package and a results board, each on a new
// connection. Each must be answered well within the attackers' deadlines
// (20 s), which is where a held thread would put it.
class UnderAttack : public ServerFixture {
 protected:
  void ExpectHonestClientServed(int number) const;
};

void UnderAttack::ExpectHonestClientServed(int number) const {
  struct Need {
    const char* what;
    std::function<httplib::Result()> send;
    bool upload;
  };
  const Need needs[] = {
      {"upload",
       [&] { return Client().Post(kUploadPath, Upload(number), kForm); }, true},
      {"download", [&] { return Get("/bq/szoveg61.binf"); }, false},
      {"board", [&] { return Get("/eredmenyek/gyakorlas"); }, false},
  };
  for (const Need& need : needs) {
    const Clock::time_point start = Clock::now();
    const httplib::Result result = need.send();
    const long long took = Milliseconds(Clock::now() - start);
    ASSERT_TRUE(result) << need.what << " got no answer in " << took << " ms";
    EXPECT_EQ(result->status, 200) << need.what;
    if (need.upload) {
      EXPECT_TRUE(Confirmed(result)) << need.what;
    }
    EXPECT_LT(took, 5000) << need.what;
  }
}

class PipelinedHeads : public UnderAttack {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--threads", "4", "--head-deadline", "20000"};
  }
};

TEST_F(PipelinedHeads, APartialHeadAfterAWholeRequestHoldsNoThread) {
  // From four addresses, twice as many connections as the full server has
  // threads: a whole request for a page of the full server, and the start
  // of the next head behind it.
  const std::string page = "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n";
  std::vector<std::unique_ptr<RawConnection>> attackers;
  for (int i = 0; i < 8; ++i) {
    const std::string source = "127.0.8." + std::to_string(1 + i % 4);
    attackers.push_back(
        std::make_unique<RawConnection>(server_->port(), source.c_str()));
    ASSERT_TRUE(attackers.back()->Send(page + "\r\n" + page));
  }
  // Each first request is answered, whatever waits behind it.
  for (auto& attacker : attackers) {
    char answer[16] = {};
    pollfd entry{attacker->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 5000), 1);
    ASSERT_GT(::recv(attacker->fd(), answer, sizeof answer - 1, 0), 0);
    EXPECT_EQ(StatusOf(answer), 200);
  }
  ExpectHonestClientServed(1);
  // The attackers were still connected all along, and a head made whole
  // in the end is answered on its connection.
  for (auto& attacker : attackers) EXPECT_FALSE(attacker->ClosedWithin(0));
  ASSERT_TRUE(attackers[0]->Send("Connection: close\r\n\r\n"));
  const std::string rest = attackers[0]->ReadAll(5);
  EXPECT_NE(rest.find("HTTP/1.1 200 OK\r\n"), std::string::npos);
}

class BodiesFromManyAddresses : public UnderAttack {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--threads", "16", "--body-deadline", "20000"};
  }
};

TEST_F(BodiesFromManyAddresses, HoldNoThreadTheHonestClientNeeds) {
  // Six connections from each of 70 addresses, each with a body the
  // server has to read or refuse: chunked and trickling, waiting for "100
  // Continue", of no stated length, or announcing nearly the largest body
  // allowed and trickling (three of these: more than one address's share
  // of the bodies waited for without a thread).
  struct Kind {
    const char* what;
    std::string request;
    int status;  // the answer on the head; 0: none yet
  };
  const std::string post = "POST " + std::string(kUploadPath) +
                           " HTTP/1.1\r\nHost: x\r\n"
                           "Content-Type: " +
                           kForm + "\r\n";
  const Kind kinds[] = {
      {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n5\r\nemail", 411},
      {"100 Continue",
       post + "Content-Length: 1000\r\nExpect: 100-continue\r\n\r\n", 417},
      {"no length", post + "\r\nemail=a", 411},
      {"announced", post + "Content-Length: 1000000\r\n\r\nemail=a", 0},
      {"announced", post + "Content-Length: 1000000\r\n\r\nemail=a", 0},
      {"announced", post + "Content-Length: 1000000\r\n\r\nemail=a", 0},
  };
  std::vector<std::unique_ptr<RawConnection>> attackers;
  for (int address = 0; address < 70; ++address) {
    const std::string source = "127.0.9." + std::to_string(1 + address);
    for (const Kind& kind : kinds) {
      attackers.push_back(
          std::make_unique<RawConnection>(server_->port(), source.c_str()));
      ASSERT_TRUE(attackers.back()->Send(kind.request)) << kind.what;
    }
  }
  std::this_thread::sleep_for(300ms);
  ExpectHonestClientServed(1);
  // Those that no client of ours sends are refused on their heads.
  for (std::size_t i = 0; i < attackers.size(); ++i) {
    const Kind& kind = kinds[i % std::size(kinds)];
    if (kind.status == 0) continue;
    const std::string answer = attackers[i]->ReadAll(5);
    EXPECT_EQ(StatusOf(answer), kind.status) << kind.what << " " << i;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos)
        << kind.what;
  }
  EXPECT_EQ(SubmissionCount(), 1);
}

class SlowHeads : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--head-deadline", "1000", "--threads", "2"};
  }
};

struct DribbleCase {
  const char* what;
  int dribblers;
  std::string first;  // sent whole (and answered) before the dribble
  std::string dribble;
};

void PrintTo(const DribbleCase& c, std::ostream* out) { *out << c.what; }

class HeadDeadline : public SlowHeads,
                     public testing::WithParamInterface<DribbleCase> {};

TEST_P(HeadDeadline, ADribbledHeadIsCutOffWhileOthersAreServed) {
  std::vector<std::unique_ptr<RawConnection>> dribblers;
  for (int i = 0; i < GetParam().dribblers; ++i) {
    dribblers.push_back(std::make_unique<RawConnection>(server_->port()));
    if (!GetParam().first.empty()) {
      ASSERT_TRUE(dribblers.back()->Send(GetParam().first));
    }
  }
  std::this_thread::sleep_for(300ms);
  const std::string& dribble = GetParam().dribble;
  const Clock::time_point start = Clock::now();
  std::size_t at = 0;
  bool closed = false;
  while (!closed && Clock::now() - start < 5s && at < dribble.size()) {
    for (auto& d : dribblers) d->Send(dribble.substr(at, 1));
    ++at;
    closed = dribblers[0]->ClosedWithin(200);
    if (at == 2) {
      // The results page needs the full server, which is not waiting for
      // any of the heads.
      const httplib::Result page = Get("/eredmenyek/gyakorlas");
      ASSERT_TRUE(page);
      EXPECT_EQ(page->status, 200);
    }
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(Milliseconds(Clock::now() - start), 3000);
}

TEST_F(SlowHeads, ConnectionsKeptOpenAfterAnAnswerHoldNoThread) {
  // Twice as many clients as the full server has threads get a page and
  // keep their connections open.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(idle.back()->Send(
        "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  std::this_thread::sleep_for(300ms);
  const Clock::time_point start = Clock::now();
  const httplib::Result page = Get("/eredmenyek/gyakorlas");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // Well before the idle connections' keep-alive runs out.
  EXPECT_LT(Milliseconds(Clock::now() - start), 2000);
  // And each of them is still served on its connection.
  for (auto& connection : idle) {
    connection->Send(
        "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\nConnection: "
        "close\r\n\r\n");
    const std::string answers = connection->ReadAll(5);
    EXPECT_EQ(StatusOf(answers), 200);
    EXPECT_NE(answers.find("HTTP/1.1 200", 10), std::string::npos);
  }
}

const std::string kBareLfHead =
    "GET /eredmenyek/gyakorlas HTTP/1.1\nHost: x\nX-A: "
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n\n";
const std::string kCrLfHead =
    "GET /bq/g.bin HTTP/1.1\r\nHost: x\r\nX-A: bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Dribbles, HeadDeadline,
    testing::Values(
        // More dribblers than the full server has threads.
        DribbleCase{"loop, CR LF", 4, "", kCrLfHead},
        DribbleCase{"loop, bare LF", 4, "", kBareLfHead},
        // A connection the full server has already answered on: its next
        // head is read by the loop again.
        DribbleCase{"full server", 1,
                    "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n\r\n",
                    kBareLfHead}),
    [](const testing::TestParamInfo<DribbleCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

class ConnectionsPerAddress : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--connections-per-address", "3", "--trusted-proxy", "127.0.3.9"};
  }
};

TEST_F(ConnectionsPerAddress, AnAddressBeyondItsShareIsRefusedOthersAreServed) {
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(
        std::make_unique<RawConnection>(server_->port(), "127.0.3.1"));
  }
  std::this_thread::sleep_for(200ms);
  RawConnection extra(server_->port(), "127.0.3.1");
  ASSERT_TRUE(extra.connected());
  const std::string refused = extra.ReadAll(5);
  EXPECT_EQ(StatusOf(refused), 503);
  EXPECT_EQ(refused.find("BQ"), std::string::npos);

  EXPECT_EQ(Get("/bq/g.bin")->status, 200);
  // A held connection of the full address is still served.
  held[0]->Send(
      "GET /bq/g.bin HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusOf(held[0]->ReadAll(5)), 200);
}

TEST_F(ConnectionsPerAddress, ATrustedProxyCarriesManyClients) {
  std::vector<std::unique_ptr<RawConnection>> proxied;
  for (int i = 0; i < 6; ++i) {
    proxied.push_back(
        std::make_unique<RawConnection>(server_->port(), "127.0.3.9"));
  }
  std::this_thread::sleep_for(200ms);
  for (auto& connection : proxied) {
    connection->Send(
        "GET /bq/g.bin HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 192.0.2.7\r\n"
        "Connection: close\r\n\r\n");
  }
  for (auto& connection : proxied) {
    EXPECT_EQ(StatusOf(connection->ReadAll(5)), 200);
  }
}

TEST_F(ConnectionsPerAddress, TheProxysOwnForwardedForLineIsTheOneBelieved) {
  // A client's own line comes first; the proxy adds its line after it.
  for (const char* path : {"/bq/g.bin", "/eredmenyek/gyakorlas"}) {
    RawConnection proxied(server_->port(), "127.0.3.9");
    ASSERT_TRUE(proxied.Send(std::string("GET ") + path +
                             " HTTP/1.1\r\nHost: x\r\n"
                             "X-Forwarded-For: 198.51.100.66\r\n"
                             "X-Forwarded-For: 192.0.2.44\r\n"
                             "Connection: close\r\n\r\n"));
    EXPECT_EQ(StatusOf(proxied.ReadAll(5)), 200) << path;
  }
  // The log is written in batches.
  std::string log;
  for (int i = 0; i < 100; ++i) {
    log = server_->ErrorOutput();
    if (log.find("/eredmenyek/gyakorlas") != std::string::npos &&
        log.find("/bq/g.bin") != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(log.find("198.51.100.66"), std::string::npos) << log;
  EXPECT_NE(log.find("192.0.2.44"), log.rfind("192.0.2.44")) << log;
}

// Under "ulimit -n 128" the server keeps room for its own files: idle
// connections beyond its cap make room for newcomers instead of leaving
// accept() out of descriptors.
class FewOpenFiles : public ServerFixture {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    ASSERT_FALSE(temp_.path().empty());
    content_ = CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
    database_ = temp_.path() / "billora.db";
    server_ = std::make_unique<ServerProcess>(ServerSetup{
        BILLORA_SERVER_BIN, content_, database_, temp_.path() / "run"});
    server_->LimitOpenFiles(kOpenFiles);
    ASSERT_TRUE(server_->Start()) << server_->ErrorOutput();
  }
  static constexpr int kOpenFiles = 128;
};

TEST_F(FewOpenFiles, IdleConnectionsAreShedForNewcomers) {
  // More idle connections than the server has descriptors, from several
  // addresses.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < kOpenFiles + 40; ++i) {
    const std::string source = "127.0.5." + std::to_string(1 + i % 20);
    idle.push_back(
        std::make_unique<RawConnection>(server_->port(), source.c_str()));
  }
  std::this_thread::sleep_for(500ms);

  for (int i = 0; i < 5; ++i) {
    const httplib::Result got = Get("/bq/g.bin");
    ASSERT_TRUE(got) << i;
    EXPECT_EQ(got->status, 200);
  }
  EXPECT_TRUE(Confirmed(Client().Post(kUploadPath, Upload(3), kForm)));
  // Some of the idle ones were given up, the oldest stay.
  int closed = 0;
  for (auto& connection : idle) closed += connection->ClosedWithin(1) ? 1 : 0;
  EXPECT_GT(closed, 40);
  EXPECT_FALSE(idle[0]->ClosedWithin(1));
}

class Desync : public ServerFixture {};

TEST_F(Desync, AnErrorInAHeadEndsTheConnection) {
  // A header line over the library's limit, and a POST hidden after it in
  // the same head: once the head is refused, nothing of it is a request.
  const std::string body = Upload(4);
  const std::string hidden = PostHead(kUploadPath, body.size()) + body;
  RawConnection attacker(server_->port());
  ASSERT_TRUE(attacker.Send("GET /eredmenyek/gyakorlas HTTP/1.1\r\nX-Long: " +
                            std::string(9000, 'a') + "\r\n" + hidden));
  const std::string answer = attacker.ReadAll(5);
  EXPECT_EQ(StatusOf(answer), 400);
  EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
  EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos);
  EXPECT_EQ(SubmissionCount(), 0);
}

TEST_F(Desync, AHeadIsTakenUpTo64KiBWhereverItIsRead) {
  // A download the event loop answers, and a page of the full server.
  for (const std::string path : {"/bq/g.bin", "/eredmenyek/gyakorlas"}) {
    for (const std::size_t size :
         {std::size_t{64 * 1024}, std::size_t{64 * 1024 + 1},
          std::size_t{70000}, std::size_t{80 * 1024}}) {
      const std::string start = "GET " + path + " HTTP/1.1\r\nHost: x\r\n";
      const std::string end = "Connection: close\r\n\r\n";
      std::string head = start;
      while (head.size() + end.size() < size) {
        const std::size_t room = size - head.size() - end.size();
        // Lines under the library's 8 KB, none shorter than "X: \r\n".
        const std::size_t line = room > 4000 + 6 ? 4000 : room;
        head += "X: " + std::string(line - 5, 'a') + "\r\n";
      }
      head += end;
      ASSERT_EQ(head.size(), size);
      RawConnection client(server_->port());
      ASSERT_TRUE(client.Send(head));
      EXPECT_EQ(StatusOf(client.ReadAll(5)), size <= 64 * 1024 ? 200 : 400)
          << path << " " << size;
    }
  }
}

TEST_F(Desync, AnErrorInABodyEndsTheConnection) {
  // Each followed by a whole POST, which must not be read as a request.
  const std::string hidden = WholePost(Upload(5));
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const Case cases[] = {
      // Refused on its head: the body is never read.
      {"a wrong chunk size",
       "POST " + std::string(kUploadPath) +
           " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
           "zz\r\n",
       411},
      {"a broken escape", PostHead(kUploadPath, 9) + "email=%zz", 400},
  };
  for (const Case& c : cases) {
    RawConnection attacker(server_->port());
    ASSERT_TRUE(attacker.Send(c.request + hidden)) << c.what;
    const std::string answer = attacker.ReadAll(5);
    EXPECT_EQ(StatusOf(answer), c.status) << c.what;
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.what;
  }
  EXPECT_EQ(SubmissionCount(), 0);
}

TEST_F(Desync, ABodyNoPageTakesIsRefusedOnItsHeadAndEndsTheConnection) {
  // Each carries a whole upload as its body: none of it may be read as a
  // request of its own.
  const std::string body = Upload(6);
  const std::string hidden = WholePost(body);
  const std::string length =
      "Content-Length: " + std::to_string(hidden.size()) + "\r\n";
  std::string chunk_size(16, '\0');
  chunk_size.resize(std::snprintf(chunk_size.data(), chunk_size.size(), "%zx",
                                  hidden.size()));
  const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n" +
                              chunk_size + "\r\n" + hidden + "\r\n0\r\n\r\n";
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"GET with a length",
       "GET /bq/g.bin HTTP/1.1\r\nHost: x\r\n" + length + "\r\n" + hidden, 400},
      {"GET chunked",
       "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n" + chunked, 400},
      {"HEAD with a length",
       "HEAD /bq/g.bin HTTP/1.1\r\nHost: x\r\n" + length + "\r\n" + hidden,
       400},
      {"OPTIONS with a length",
       "OPTIONS /bq/g.bin HTTP/1.1\r\nHost: x\r\n" + length + "\r\n" + hidden,
       400},
      {"POST chunked off the upload pages",
       "POST /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n" + chunked, 404},
      {"POST waiting for 100 Continue off the upload pages",
       "POST /nincs/ilyen HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n" +
           length + "\r\n" + hidden,
       404},
      {"PUT to an upload page",
       "PUT " + std::string(kUploadPath) + " HTTP/1.1\r\nHost: x\r\n" + length +
           "\r\n" + hidden,
       405},
  };
  for (const Case& c : cases) {
    RawConnection attacker(server_->port());
    ASSERT_TRUE(attacker.Send(c.request)) << c.what;
    const std::string answer = attacker.ReadAll(5);
    EXPECT_EQ(StatusOf(answer), c.status) << c.what;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos)
        << c.what;
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.what;
  }
  EXPECT_EQ(SubmissionCount(), 0);
  // A GET announcing no body is served as ever.
  RawConnection plain(server_->port());
  ASSERT_TRUE(plain.Send(
      "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n"));
  EXPECT_EQ(StatusOf(plain.ReadAll(5)), 200);
}

class OneThread : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--threads", "1",          "--body-deadline",
            "3000",      "--max-body", "4000000"};
  }
};

TEST_F(OneThread, NoMoreConnectionsWaitForTheFullServerThanItHasThreads) {
  // A trickling upload larger than an address's share of the bodies waited
  // for without a thread holds the only thread until its deadline.
  RawConnection holder(server_->port(), "127.0.6.1");
  ASSERT_TRUE(holder.Send(PostHead(kUploadPath, 3000000) + "email"));
  std::this_thread::sleep_for(300ms);
  // Sixteen may wait for the thread; the rest are refused at once.
  std::vector<std::unique_ptr<RawConnection>> waiting;
  for (int i = 0; i < 20; ++i) {
    waiting.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(
        waiting.back()->Send("GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n"
                             "Connection: close\r\n\r\n"));
  }
  std::this_thread::sleep_for(500ms);
  int refused = 0;
  for (auto& connection : waiting) {
    char answer[64] = {};
    const ssize_t got =
        ::recv(connection->fd(), answer, sizeof answer - 1, MSG_DONTWAIT);
    if (got > 0 && StatusOf(answer) == 503) ++refused;
  }
  EXPECT_EQ(refused, 4);
  // Once the upload is cut off, the thread serves again.
  int status = 0;
  for (const Clock::time_point start = Clock::now();
       status != 200 && Clock::now() - start < 6s;) {
    const httplib::Result page = Get("/eredmenyek/gyakorlas");
    status = page ? page->status : 0;
    if (status != 200) std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(status, 200);
}

class UploadRate : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--uploads-per-minute", "20"};
  }
};

TEST_F(UploadRate, BeyondTheRateUploadsWaitThenAreTakenAgain) {
  httplib::Client client = Client();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(Confirmed(client.Post(kUploadPath, Upload(i), kForm))) << i;
  }
  const httplib::Result refused = client.Post(kUploadPath, Upload(20), kForm);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->body.find(kConfirmationMarker), std::string::npos);
  // One upload comes back every three seconds.
  const int retry_after =
      std::atoi(refused->get_header_value("Retry-After").c_str());
  EXPECT_GE(retry_after, 1);
  EXPECT_LE(retry_after, 3);
  EXPECT_EQ(SubmissionCount(), 20);

  // Another address has its own allowance.
  RawConnection other(server_->port(), "127.0.6.1");
  ASSERT_TRUE(other.Send(WholePost(Upload(21))));
  EXPECT_EQ(StatusOf(other.ReadAll(5)), 200);

  std::this_thread::sleep_for(std::chrono::seconds(retry_after) + 100ms);
  EXPECT_TRUE(Confirmed(client.Post(kUploadPath, Upload(22), kForm)));
  EXPECT_EQ(SubmissionCount(), 22);
}

class SmallQuota : public ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override { return {"--quota", "300"}; }
};

TEST_F(SmallQuota, AFullStoreRefusesWithInsufficientStorage) {
  const std::string message(200, 'm');
  EXPECT_TRUE(Confirmed(Client().Post(
      kUploadPath, "email=a&name=First&message=" + message, kForm)));
  const httplib::Result refused = Client().Post(
      kUploadPath, "email=a&name=Second&message=" + message, kForm);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 507);
  EXPECT_NE(refused->body.find("A szerver tárhelye megtelt"),
            std::string::npos);
  EXPECT_EQ(refused->body.find(kConfirmationMarker), std::string::npos);
  EXPECT_EQ(SubmissionCount(), 1);
}

}  // namespace
}  // namespace billora::test
