/*
 * Exercises DownloadChannel against fakes: a CountingDial for the dial-up path, a ChannelRecorder
 * that captures every pause, status text, busy flag and message box, and a LoopbackServer serving
 * fixed HTTP routes. Each test builds a ChannelFixture, whose member order matters because the
 * Waiter and the channel are built from the recorder and session declared before them. The
 * connection tests check the exact sequence of waits and statuses. The server tests check request
 * headers and timeouts, and that a failed download never leaves a partial or altered file. The
 * package tests check that unpacking deletes both files on success and keeps the package on
 * failure.
 */
#include "engine/online/download_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/online/channel_texts.h"
#include "engine/online/package_codec.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using testing::ChannelRecorder;
using testing::LoopbackServer;

// A dial that comes up after a given number of dial attempts.
class CountingDial : public InternetDial {
 public:
  explicit CountingDial(int dials_needed) : dials_needed_(dials_needed) {}
  // Connected holds once the dial count reaches dials_needed_, so with 0 it is true from the start
  // and with -1 never.
  bool Connected() override {
    return dials_needed_ >= 0 && dials >= dials_needed_;
  }
  void Dial() override {
    // Dial only counts while still disconnected, so the count stops at dials_needed_.
    if (!Connected()) ++dials;
  }
  void HangUp() override {
    ++hang_ups;
    // Resetting the count means that after a hang-up a CountingDial(2) needs two more Dial calls
    // before Connected holds again, while one with dials_needed 0 stays connected.
    dials = 0;
  }
  int dials = 0;
  int hang_ups = 0;

 private:
  int dials_needed_;  // -1: never
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

struct ChannelFixture {
  // Members are initialised in declaration order, so recorder and session exist before the waiter
  // and channel that take their pause, UI and session.
  explicit ChannelFixture(HttpOptions options = {})
      : session(options),
        waiter(recorder.Pause(), &session),
        channel(session, waiter, recorder.Ui()) {}
  ChannelRecorder recorder;
  HttpSession session;
  Waiter waiter;
  DownloadChannel channel;
};

TEST(ConnectInternet, EscalatesItsWaitsUntilTheDialComesUp) {
  struct Case {
    int dials_needed;  // -1: never
    bool connected;
    std::vector<int> pauses;
    std::vector<std::string> statuses;
  };
  // Each row gives the pauses in ms and the status texts the channel must record. For example,
  // dials_needed 2 needs a 200 ms pause and then one 1000 ms pause, and each further dial adds
  // another 1000 ms step and status. A dial that never comes up ends after a final 2500 ms wait
  // with kCheckConnectionText.
  const Case cases[] = {
      // Already online: one 200 ms pause, no dialling.
      {0, true, {200}, {kConnectingText, kConnectedText, kConnectedText}},
      {1, true, {200}, {kConnectingText, kConnectedText, kConnectedText}},
      {2,
       true,
       {200, 1000},
       {kConnectingText, kConnectingText4, kConnectedText}},
      {4,
       true,
       {200, 1000, 1000, 1000},
       {kConnectingText, kConnectingText4, kConnectingText6, kConnectingText8,
        kConnectedText}},
      {-1,
       false,
       {200, 1000, 1000, 1000, 2500},
       {kConnectingText, kConnectingText4, kConnectingText6, kConnectingText8,
        kConnectingText10, kCheckConnectionText}},
  };
  for (const Case& c : cases) {
    ChannelFixture f;
    CountingDial dial(c.dials_needed);
    EXPECT_EQ(f.channel.ConnectInternet(dial), c.connected) << c.dials_needed;
    EXPECT_EQ(f.recorder.pauses, c.pauses) << c.dials_needed;
    EXPECT_EQ(f.recorder.statuses, c.statuses) << c.dials_needed;
    // Whatever the outcome, the busy state is switched on once and off once.
    EXPECT_EQ(f.recorder.busy_changes, (std::vector<bool>{true, false}));
    if (c.connected) {
      EXPECT_TRUE(f.recorder.boxes.empty());
    } else {
      EXPECT_EQ(f.recorder.boxes,
                (std::vector<testing::Box>{
                    {BoxKind::kWarning, kNoConnectionMessage}}));
    }
    // Only when the dial is up before the first check may the channel skip dialling altogether.
    if (c.dials_needed == 0) {
      EXPECT_EQ(dial.dials, 0);
    }
  }
  ChannelFixture f;
  PermanentConnection always;
  // KapcsInt with a PermanentConnection must report a connection.
  EXPECT_TRUE(f.channel.KapcsInt(always));
}

TEST(Redial, HangsUpDialsAndPollsAtMostTenTimes) {
  {
    ChannelFixture f;
    CountingDial dial(0);
    // An already connected dial gets exactly one hang-up and, being connected again at once, no
    // polling pause.
    f.channel.Redial(dial, 1000);
    EXPECT_EQ(dial.hang_ups, 1);
    EXPECT_TRUE(f.recorder.pauses.empty());
  }
  {
    ChannelFixture f;
    CountingDial dial(3);
    // Needing three dials after the hang-up, the dial must be up after a single pause of the given
    // 100 ms.
    f.channel.Redial(dial, 100);
    EXPECT_TRUE(dial.Connected());
    EXPECT_EQ(f.recorder.pauses, (std::vector<int>{100}));
  }
  {
    ChannelFixture f;
    CountingDial dial(-1);
    // A dial that never connects stops the polling after ten pauses of the given length.
    f.channel.Redial(dial, 100);
    EXPECT_EQ(f.recorder.pauses, std::vector<int>(10, 100));
  }
}

class ChannelServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get(
        "/file", [](const httplib::Request&, httplib::Response& res) {
          // The explicit length of 11 is needed because the body starts with a zero byte, which a
          // C-string constructor would cut off; the CR LF checks that nothing is translated on
          // write.
          res.set_content(std::string("\x00\x01payload\r\n", 11),
                          "application/octet-stream");
        });
    server_.server().Get(
        "/fresh", [this](const httplib::Request& req, httplib::Response& res) {
          // Joins the three request headers with "|" so that one comparison checks all of them.
          fresh_headers_ = req.get_header_value("Cache-Control") + "|" +
                           req.get_header_value("Pragma") + "|" +
                           req.get_header_value("User-Agent");
          // A 100000-byte body; the test checks only the headers and the result.
          res.set_content(std::string(100000, 'x'), "text/plain");
        });
    server_.server().Get("/missing",
                         [](const httplib::Request&, httplib::Response& res) {
                           res.status = 404;
                           res.set_content("not here", "text/plain");
                         });
    server_.server().Get(
        "/slow", [](const httplib::Request&, httplib::Response& res) {
          // 900 ms exceeds the 300 ms total_timeout set in
          // ASlowServerTimesOutWhileTheEventLoopRuns.
          std::this_thread::sleep_for(std::chrono::milliseconds(900));
          res.set_content("late", "text/plain");
        });
    server_.Start();
  }

  std::string Url(const std::string& path) const {
    return server_.Base() + path;
  }

  LoopbackServer server_;
  std::string fresh_headers_;
  test::ScratchFolder temp_{"billora-online"};
};

TEST_F(ChannelServerTest, RefreshCacheAsksPastCachesAndDropsTheBody) {
  ChannelFixture f;
  EXPECT_TRUE(f.channel.RefreshCache(Url("fresh")));
  EXPECT_EQ(fresh_headers_, "no-cache|no-cache|MyApp");
  // A 404 answer and an unreachable address both count as failure.
  EXPECT_FALSE(f.channel.RefreshCache(Url("missing")));
  EXPECT_FALSE(f.channel.RefreshCache(testing::DeadAddress() + "fresh"));
}

TEST_F(ChannelServerTest, DownloadFileWritesTheWholeBodyOrNothing) {
  ChannelFixture f;
  const fs::path file = temp_.path() / "Temp.dat";
  ASSERT_TRUE(f.channel.DownloadFile(Url("file"), file));
  EXPECT_EQ(ReadFile(file), std::string("\x00\x01payload\r\n", 11));

  // A failure leaves what was there and no partial file.
  struct Case {
    std::string address;
  };
  // Covers an HTTP error, an unreachable host, a non-web scheme and a string that is no address;
  // each one must return false.
  const Case failures[] = {{Url("missing")},
                           {testing::DeadAddress() + "file"},
                           {"file:///etc/passwd"},
                           {"2"}};
  for (const Case& c : failures) {
    EXPECT_FALSE(f.channel.DownloadFile(c.address, file)) << c.address;
    EXPECT_EQ(ReadFile(file), std::string("\x00\x01payload\r\n", 11));
  }
  // Scanning the folder shows that no temporary or partial file beside Temp.dat survives the
  // failed attempts.
  for (const auto& entry : fs::directory_iterator(temp_.path())) {
    EXPECT_EQ(entry.path().filename(), "Temp.dat");
  }
}

TEST_F(ChannelServerTest, ASlowServerTimesOutWhileTheEventLoopRuns) {
  HttpOptions options;
  options.total_timeout = std::chrono::milliseconds(300);
  ChannelFixture f(options);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(f.channel.DownloadFile(Url("slow"), temp_.path() / "x.dat"));
  const auto took = std::chrono::steady_clock::now() - start;
  // The call must return long before the server's 900 ms answer plus slack; 1200 ms bounds it.
  EXPECT_LT(took, std::chrono::milliseconds(1200));
  // The wait gave the event loop a turn again and again.
  EXPECT_GT(f.recorder.pauses.size(), 10u);
  // A timed-out download creates no target file.
  EXPECT_FALSE(fs::exists(temp_.path() / "x.dat"));
}

TEST(UnpackPackage, ReadsTheLinesAndDeletesBothFiles) {
  test::ScratchFolder temp{"billora-online"};
  ChannelFixture f;
  const fs::path package = temp.path() / "Temp.dat";
  const fs::path inflated = temp.path() / "Temp.kzb";
  // The stale file at the inflated path checks that leftovers from an earlier run neither block
  // unpacking nor survive it.
  WriteFile(package, *BuildPackage({"abc", "", "\xE1rv\xEDz"}));
  WriteFile(inflated, "left over");
  Expected<PackageContent> content = f.channel.UnpackPackage(package, inflated);
  ASSERT_TRUE(content) << content.error();
  EXPECT_EQ(content->payload,
            (std::vector<std::string>{"abc", "", "\xE1rv\xEDz"}));
  // A package made by BuildPackage must pass its own check.
  EXPECT_TRUE(content->check_matches);
  EXPECT_FALSE(fs::exists(package));
  EXPECT_FALSE(fs::exists(inflated));
}

TEST(UnpackPackage, APackageThatDoesNotInflateStaysOnDisk) {
  test::ScratchFolder temp{"billora-online"};
  ChannelFixture f;
  const fs::path package = temp.path() / "Temp.dat";
  const fs::path inflated = temp.path() / "Temp.kzb";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"not zlib", "bde\r\n590\r\n"},
      {"bomb", DeflateZlib(std::string(kMaxInflatedBytes + 1, '\0'))},
  };
  for (const Case& c : cases) {
    WriteFile(package, c.bytes);
    Expected<PackageContent> content =
        f.channel.UnpackPackage(package, inflated);
    EXPECT_FALSE(content) << c.name;
    // On failure the downloaded package is kept on disk.
    EXPECT_TRUE(fs::exists(package)) << c.name;
  }
  // A missing package file also yields an error.
  EXPECT_FALSE(f.channel.UnpackPackage(temp.path() / "none.dat", inflated));
}

}  // namespace
}  // namespace billora
