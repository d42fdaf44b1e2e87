// The download loop on its own, over socket pairs and short time limits:
// what it answers, when it hands a connection to the full server and with
// which bytes, and when it gives a connection up.

#include "server/lib/http/ready_answer_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/lib/content/content_source.h"
#include "server/lib/http/ready_answers.h"
#include "server/lib/http/request_log.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"

namespace billora::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPackagePath = "/bq/g.bin";

struct HandedOff {
  int sock = -1;
  std::string read_ahead;
};

class ReadyAnswerLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    content_ = std::make_unique<ContentSource>(
        CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path()),
        "http://127.0.0.1:1");
    ASSERT_TRUE(content_->Load().ok());
    options_.keep_alive.requests = 3;
    options_.keep_alive.idle = 300ms;
    answers_ = std::make_unique<ReadyAnswers>(*content_, options_.keep_alive);
    options_.read_timeout = 400ms;
    options_.write_timeout = 400ms;
    options_.max_quick_head = 1024;
    StartLoop();
  }

  void StartLoop() {
    if (loop_) loop_->Stop();
    loop_ = std::make_unique<ReadyAnswerLoop>(
        *answers_,
        [this](int sock, std::string read_ahead) {
          std::lock_guard lock(mutex_);
          handed_off_.push_back({sock, std::move(read_ahead)});
          handed_off_changed_.notify_all();
        },
        options_);
  }

  void TearDown() override {
    loop_->Stop();
    for (const HandedOff& h : handed_off_) ::close(h.sock);
  }

  // The test's end of a new connection the loop serves.
  int Connect() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    loop_->Adopt(ends[1]);
    peers_.emplace_back(ends[0]);
    return ends[0];
  }

  static void Send(int sock, const std::string& bytes) {
    ASSERT_EQ(::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }

  // What arrives until the loop closes or `wait` passes without a byte.
  static std::string Receive(int sock, std::chrono::milliseconds wait = 2s) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
      pollfd entry{sock, POLLIN, 0};
      if (::poll(&entry, 1, static_cast<int>(wait.count())) <= 0) break;
      const ssize_t got = ::recv(sock, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

  // True when the loop has closed its end within `wait`.
  static bool ClosedWithin(int sock, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    char chunk[65536];
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd entry{sock, POLLIN, 0};
      if (::poll(&entry, 1, 20) <= 0) continue;
      if (::recv(sock, chunk, sizeof chunk, MSG_DONTWAIT) == 0) return true;
    }
    return false;
  }

  HandedOff WaitForHandOff() {
    std::unique_lock lock(mutex_);
    handed_off_changed_.wait_for(lock, 2s,
                                 [this] { return !handed_off_.empty(); });
    return handed_off_.empty() ? HandedOff{} : handed_off_.front();
  }

  const ReadyAnswer& Ready(const std::string& path) {
    table_ = answers_->Current();
    return table_->at(path);
  }

  static std::string Get(const std::string& path,
                         const std::string& headers = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
  }

  ScratchFolder temp_{"billora-server-test"};
  std::unique_ptr<ContentSource> content_;
  std::unique_ptr<ReadyAnswers> answers_;
  std::shared_ptr<const ReadyAnswerTable> table_;
  ReadyAnswerLoopOptions options_;
  std::unique_ptr<ReadyAnswerLoop> loop_;
  std::vector<int> peers_;
  std::mutex mutex_;
  std::condition_variable handed_off_changed_;
  std::vector<HandedOff> handed_off_;

 public:
  ~ReadyAnswerLoopTest() override {
    for (int sock : peers_) ::close(sock);
  }
};

TEST_F(ReadyAnswerLoopTest, AnswersDownloadsAndClosesAfterTheLastAllowed) {
  const int sock = Connect();
  // Four pipelined downloads on a connection that allows three.
  Send(sock, Get(kPackagePath) + Get(kPackagePath) + Get(kPackagePath) +
                 Get(kPackagePath));
  const ReadyAnswer& ready = Ready(kPackagePath);
  EXPECT_EQ(Receive(sock), ready.keep_alive + ready.keep_alive + ready.closing);
  EXPECT_TRUE(handed_off_.empty());
}

// The server compresses no list for a client: whatever it accepts, the
// loop answers.
TEST_F(ReadyAnswerLoopTest, AnswersAListWhateverEncodingTheClientTakes) {
  const int sock = Connect();
  Send(sock, Get("/bq/lista.txt270", "Accept-Encoding: gzip, deflate, br\r\n"));
  EXPECT_EQ(Receive(sock, 200ms), Ready("/bq/lista.txt270").keep_alive);
  EXPECT_TRUE(handed_off_.empty());
}

// More pipelined downloads than go out in one call, to a reader slower
// than the loop: every answer arrives whole, in the order asked, and none
// waits for a further request once the socket has taken the earlier ones.
TEST_F(ReadyAnswerLoopTest, PipelinedDownloadsArriveWholeAndInOrder) {
  options_.keep_alive.requests = 100000;
  StartLoop();
  const std::string package = "/bq/szoveg61.binf";
  const std::string list = "/bq/lista.txt270";
  struct Case {
    const char* what;
    int send_buffer;  // of the loop's end; 0: the system's
    int downloads;
    std::vector<std::string> paths;  // taking turns
  };
  const Case cases[] = {
      {"small buffer, a few dozen", 16384, 50, {package, kPackagePath, list}},
      // One read of requests asks for more than the loop queues for one
      // connection (256 KiB), and the buffer takes it all.
      {"large buffer, past the queue limit", 4 * 1024 * 1024, 1500, {package}},
      // Requests beyond one read's worth, small answers: the socket takes
      // them while the rest of the requests wait unread.
      {"more requests than one read takes", 4 * 1024 * 1024, 1500, {list}},
  };
  for (const Case& c : cases) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    if (c.send_buffer > 0) {
      ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &c.send_buffer,
                   sizeof c.send_buffer);
    }
    peers_.push_back(ends[0]);
    loop_->Adopt(ends[1]);
    std::string requests;
    std::string expected;
    for (int i = 0; i < c.downloads; ++i) {
      const std::string& path =
          c.paths[static_cast<std::size_t>(i) % c.paths.size()];
      requests += Get(path);
      expected += Ready(path).keep_alive;
    }
    std::thread sender([&] { Send(ends[0], requests); });
    const std::string received = Receive(ends[0], 1s);
    sender.join();
    EXPECT_EQ(received.size(), expected.size()) << c.what;
    EXPECT_TRUE(received == expected) << c.what;
  }
  EXPECT_TRUE(handed_off_.empty());
}

// A download answered, the content changed and reloaded: the next download
// on the same connection gets the new content's answer.
TEST_F(ReadyAnswerLoopTest, ANewContentIsAnsweredOnceLoaded) {
  const int sock = Connect();
  const std::string before = Ready(kPackagePath).keep_alive;
  Send(sock, Get(kPackagePath));
  EXPECT_EQ(Receive(sock, 200ms), before);
  {
    const std::filesystem::path path =
        temp_.path() / "content" / "settings.txt";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    const std::size_t at = text.find("setting_4 = -");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, "setting_4 = +\n# changed");
    std::ofstream(path, std::ios::trunc) << text;
  }
  ASSERT_TRUE(content_->ReloadIfChanged().ok());
  const std::string after = Ready(kPackagePath).keep_alive;
  ASSERT_NE(after, before);
  Send(sock, Get(kPackagePath));
  EXPECT_EQ(Receive(sock, 200ms), after);
}

TEST_F(ReadyAnswerLoopTest, ConnectionCloseIsHonoured) {
  const int sock = Connect();
  Send(sock, Get(kPackagePath, "Connection: close\r\n") + Get(kPackagePath));
  EXPECT_EQ(Receive(sock), Ready(kPackagePath).closing);
}

TEST_F(ReadyAnswerLoopTest, HandsOffWithTheBytesNoAnswerUsed) {
  struct Case {
    const char* what;
    std::string answered_first;  // downloads answered before the hand-off
    std::string rest;            // what the full server gets
  };
  const std::string post =
      "POST /feltoltes/gyakorlas HTTP/1.1\r\nContent-Length: 5\r\n\r\nab";
  const Case cases[] = {
      {"upload after a download", Get(kPackagePath), post},
      {"unknown path", "", Get("/nincs/ilyen") + Get(kPackagePath)},
      {"escaped path", Get(kPackagePath), Get("/bq/g.b%69n")},
      {"head longer than the quick limit", "",
       "GET /bq/g.bin HTTP/1.1\r\nX-Long: " + std::string(1100, 'a')},
      {"whole download head longer than the quick limit", "",
       Get(kPackagePath, "X-Long: " + std::string(1100, 'a') + "\r\n")},
      {"whole upload head longer than the quick limit", "",
       "POST /feltoltes/gyakorlas HTTP/1.1\r\nX-Long: " +
           std::string(1100, 'a') + "\r\nContent-Length: 5\r\n\r\nab"},
  };
  for (const Case& c : cases) {
    handed_off_.clear();
    const int sock = Connect();
    Send(sock, c.answered_first + c.rest);
    const HandedOff handed = WaitForHandOff();
    ASSERT_GE(handed.sock, 0) << c.what;
    EXPECT_EQ(handed.read_ahead, c.rest) << c.what;
    EXPECT_EQ(::fcntl(handed.sock, F_GETFL) & O_NONBLOCK, 0) << c.what;
    const std::string expected =
        c.answered_first.empty() ? "" : Ready(kPackagePath).keep_alive;
    EXPECT_EQ(Receive(sock, 200ms), expected) << c.what;
    // The socket is the full server's now: what the client sends next
    // arrives there, not at the loop.
    Send(sock, "cde");
    char got[8] = {};
    EXPECT_EQ(::recv(handed.sock, got, sizeof got, 0), 3) << c.what;
    ::close(handed.sock);
    handed_off_.clear();
  }
}

TEST_F(ReadyAnswerLoopTest, AHeadWithBareLineFeedsIsRefused) {
  const std::string refused =
      "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n"
      "Content-Length: 0\r\n\r\n";
  for (const std::string head :
       {"GET /bq/g.bin HTTP/1.1\nHost: x\n\n",
        "GET /bq/g.bin HTTP/1.1\r\nHost: x\n\r\n",
        "GET /nincs/ilyen HTTP/1.1\r\nHost: x\nX-A: b"}) {
    const int sock = Connect();
    Send(sock, head);
    EXPECT_EQ(Receive(sock), refused) << head;
  }
  EXPECT_TRUE(handed_off_.empty());
}

TEST_F(ReadyAnswerLoopTest, StalledConnectionsAreClosed) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"idle after an answer", Get(kPackagePath)},
      {"idle from the start", ""},
      {"head never finished", "GET /bq/g.bin HTTP/1.1\r\nHost"},
  };
  for (const Case& c : cases) {
    const int sock = Connect();
    if (!c.bytes.empty()) Send(sock, c.bytes);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ClosedWithin(sock, 3s)) << c.what;
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << c.what;
  }
  EXPECT_TRUE(handed_off_.empty());
}

TEST_F(ReadyAnswerLoopTest, AClientThatAsksAndNeverReadsIsGivenUp) {
  options_.keep_alive.requests = 100000;
  StartLoop();
  const int sock = Connect();
  // Megabytes of answers: more than the socket buffers hold.
  std::string requests;
  for (int i = 0; i < 3000; ++i) requests += Get("/bq/szoveg61.binf");
  Send(sock, requests);
  // The loop cannot tell a slow reader from a gone one until the write
  // time passes without progress; then the connection goes.
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(ClosedWithin(sock, 3s));
  EXPECT_TRUE(handed_off_.empty());
}

TEST_F(ReadyAnswerLoopTest, AConnectionShedWhileItsRequestWaitsIsNotServed) {
  // The loop is held in a close while a shed is asked for and the idle
  // connection sends a request: both reach the loop in one batch, the
  // shed first.
  std::mutex held;
  std::unique_lock hold(held);
  std::atomic<int> closes{0};
  options_.shed_grace = 0ms;
  options_.closing = [&](int) {
    if (closes.fetch_add(1) == 0) std::lock_guard wait(held);
  };
  StartLoop();
  const int leaving = Connect();
  std::this_thread::sleep_for(50ms);
  const int idle = Connect();
  std::this_thread::sleep_for(50ms);
  ::shutdown(leaving, SHUT_WR);
  while (closes.load() == 0) std::this_thread::sleep_for(1ms);
  loop_->ShedIdle();
  Send(idle, Get(kPackagePath));
  hold.unlock();
  EXPECT_EQ(Receive(idle, 1s), "");
  EXPECT_TRUE(handed_off_.empty());
  // The loop goes on serving.
  const int next = Connect();
  Send(next, Get(kPackagePath, "Connection: close\r\n"));
  EXPECT_EQ(Receive(next), Ready(kPackagePath).closing);
}

TEST_F(ReadyAnswerLoopTest, ReadingAnswersSlowlyDoesNotPutOffABodysDeadline) {
  options_.keep_alive.requests = 100000;
  options_.write_timeout = 5s;
  options_.max_body = 1000;
  options_.body_deadline = 400ms;
  StartLoop();
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const int small = 16384;
  ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  const int sock = ends[0];
  peers_.push_back(sock);
  loop_->Adopt(ends[1]);
  // Answers short of what the loop queues for one connection, then an
  // upload whose body never comes.
  const std::string path = "/bq/szoveg61.binf";
  const std::size_t answer_size = Ready(path).keep_alive.size();
  const std::size_t downloads = 240 * 1024 / answer_size;
  std::string requests;
  for (std::size_t i = 0; i < downloads; ++i) requests += Get(path);
  Send(sock, requests +
                 "POST /feltoltes/gyakorlas HTTP/1.1\r\nContent-Length: "
                 "100\r\n\r\nab");
  // A trickle of reading: each moment some answer leaves.
  std::size_t received = 0;
  bool closed = false;
  const auto start = std::chrono::steady_clock::now();
  char chunk[2048];
  while (!closed && std::chrono::steady_clock::now() - start < 2500ms) {
    std::this_thread::sleep_for(20ms);
    const ssize_t got = ::recv(sock, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got == 0) closed = true;
    if (got > 0) received += static_cast<std::size_t>(got);
  }
  received += Receive(sock, 500ms).size();
  EXPECT_LT(received, downloads * answer_size);
  EXPECT_TRUE(handed_off_.empty());
}

TEST_F(ReadyAnswerLoopTest, ABodyCutOffAtItsDeadlineIsLogged) {
  const std::filesystem::path log_path = temp_.path() / "log.txt";
  const int log_fd =
      ::open(log_path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(log_fd, 0);
  {
    RequestLog log(log_fd);
    options_.log = &log;
    options_.max_body = 1000;
    options_.body_deadline = 300ms;
    StartLoop();
    const int sock = Connect();
    Send(sock,
         "POST /feltoltes/gyakorlas?x=1 HTTP/1.1\r\nContent-Length: "
         "100\r\n\r\nab");
    EXPECT_TRUE(Receive(sock, 3s).starts_with("HTTP/1.1 408 "));
    loop_->Stop();
  }
  ::close(log_fd);
  std::ifstream in(log_path);
  const std::string logged((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("POST"), std::string::npos) << logged;
  EXPECT_NE(logged.find("/feltoltes/gyakorlas"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("x=1"), std::string::npos) << logged;
  EXPECT_NE(logged.find(" 408 "), std::string::npos) << logged;
}

TEST_F(ReadyAnswerLoopTest, StoppingClosesEveryConnection) {
  const int idle = Connect();
  const int asking = Connect();
  Send(asking, Get(kPackagePath));
  EXPECT_FALSE(Receive(asking, 200ms).empty());
  const auto start = std::chrono::steady_clock::now();
  loop_->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(ClosedWithin(idle, 200ms));
  EXPECT_TRUE(ClosedWithin(asking, 200ms));
  // A connection offered after the end is closed, not kept.
  const int late = Connect();
  EXPECT_TRUE(ClosedWithin(late, 200ms));
}

}  // namespace
}  // namespace billora::test
