/*
 * Tests the start-up check that downloads a settings package and a directory package and stores
 * both in an OnlineState. DownCheckServer serves the settings at /bq/g.bin and the directory at
 * /tagok2, each either present or answered with 404, and can refuse requests that carry
 * Cache-Control. RunCheck builds a fresh session, channel and recorder for each run and returns
 * the result with everything the recorder saw. The cases cover a full pass, a refused refresh,
 * each fault that makes the check fail, packages that do not inflate, and a directory whose check
 * line is not numeric.
 */
#include "engine/online/down_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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
using Lines = std::vector<std::string>;
using testing::Box;
using testing::ChannelRecorder;
using testing::LoopbackServer;

// Builds a sound package; BuildPackage's optional result is taken directly.
std::string Package(const Lines& lines) { return *BuildPackage(lines); }

// A package with its check line written by hand.
std::string PackageWithCheckLine(const Lines& lines, const std::string& check) {
  std::string text;
  // Each line is scrambled and ended with CRLF, and the given check line is appended before the
  // whole text is deflated.
  for (const std::string& line : lines) text += ScrambleLine(line) + "\r\n";
  return DeflateZlib(text + check + "\r\n");
}

// The server side of the check: the settings package and the directory
// package, each either served or missing (404).
class DownCheckServer {
 public:
  DownCheckServer() {
    server_.server().Get("/bq/g.bin", [this](const httplib::Request& req,
                                             httplib::Response& res) {
      // A request carrying Cache-Control is treated as the refresh request.
      const bool refresh = req.has_header("Cache-Control");
      if (!settings_ || (refresh && refuse_refresh_)) {
        // A refused refresh of a present package gets 500, and a missing package gets 404 for
        // every request.
        res.status = refresh && settings_ ? 500 : 404;
        return;
      }
      res.set_content(*settings_, "application/octet-stream");
    });
    server_.server().Get(
        "/tagok2", [this](const httplib::Request&, httplib::Response& res) {
          if (!directory_) {
            res.status = 404;
            return;
          }
          res.set_content(*directory_, "application/octet-stream");
        });
    server_.Start();
  }

  std::string Base() const { return server_.Base(); }
  // Settings whose sixth line points at this server's directory.
  Lines Settings(const std::string& third = "http://x/teszt") const {
    // Six lines: two upload pages, the third line given by the caller, two further fields, and a
    // directory address on this server.
    return {"http://x/gyakorlas", "http://x/verseny", third, "negy", "+",
            Base() + "tagok"};
  }

  std::optional<std::string> settings_;
  std::optional<std::string> directory_;
  bool refuse_refresh_ = false;

 private:
  LoopbackServer server_;
};

// Holds the run's outcome together with the recorder the channel reported into.
struct CheckRun {
  bool result = false;
  OnlineState state;
  ChannelRecorder recorder;
};

std::unique_ptr<CheckRun> RunCheck(const std::string& base) {
  // Returned by pointer, so the recorder it holds is never copied or moved.
  auto run = std::make_unique<CheckRun>();
  HttpSession session;
  Waiter waiter(run->recorder.Pause(), &session);
  DownloadChannel channel(session, waiter, run->recorder.Ui());
  PermanentConnection dial;
  const test::ScratchFolder scratch("billora-check");
  const fs::path work = scratch.path() / "Temp.RTF";
  run->result =
      DownCheck(channel, dial, *EndpointsForBase(base), work, run->state);
  return run;
}

TEST(DownCheck, FetchesTheSettingsAndTheDirectory) {
  // A blank third line leaves the test page empty yet still available. In the directory, "s1"
  // repeats "S1" and the empty lines are dropped. The run also shows four pauses of 500, the
  // editor shown once and busy switched off at the end.
  DownCheckServer server;
  server.settings_ = Package(server.Settings(""));
  server.directory_ =
      Package({"S1", "S3", "", "S2", "s1", "***", "H", "M1", "", "M2"});
  auto run = RunCheck(server.Base());
  ASSERT_TRUE(run->result);
  const OnlineSettings& settings = run->state.settings;
  EXPECT_TRUE(settings.verified);
  EXPECT_EQ(settings.PracticeUploadPage(), "http://x/gyakorlas");
  EXPECT_EQ(settings.CompetitionUploadPage(), "http://x/verseny");
  EXPECT_EQ(settings.TestUploadPage(), "");  // a blank third line
  EXPECT_TRUE(settings.TestUploadAvailable());
  EXPECT_EQ(settings.DirectoryAddress(), server.Base() + "tagok");
  EXPECT_EQ(run->state.directory.school_list, (Lines{"S1", "S2", "S3"}));
  EXPECT_EQ(run->state.directory.member_list, (Lines{"M1", "M2"}));
  EXPECT_EQ(run->recorder.boxes,
            (std::vector<Box>{{BoxKind::kInformation, kCheckComingMessage},
                              {BoxKind::kInformation, kCheckPassedMessage}}));
  EXPECT_EQ(run->recorder.statuses,
            (Lines{kRefreshSettingsText, kRefreshSettingsOkText,
                   kRefreshDirectoryText, kRefreshDirectoryOkText}));
  EXPECT_EQ(run->recorder.LongPauses(), (std::vector<int>(4, 500)));
  EXPECT_EQ(run->recorder.editor_shown, 1);
  EXPECT_FALSE(run->recorder.busy_changes.back());
}

TEST(DownCheck, AFailedCacheRefreshIsNoFailure) {
  // Only refreshes are refused. The check passes, and the settings success status is missing while
  // the directory one appears.
  DownCheckServer server;
  server.settings_ = Package(server.Settings());
  server.directory_ = Package({"S"});
  server.refuse_refresh_ = true;
  auto run = RunCheck(server.Base());
  EXPECT_TRUE(run->result);
  EXPECT_FALSE(run->recorder.Showed(kRefreshSettingsOkText));
  EXPECT_TRUE(run->recorder.Showed(kRefreshDirectoryOkText));
}

TEST(DownCheck, EachFailureStopsTheProgram) {
  struct Case {
    const char* name;
    bool server_up;
    std::function<std::optional<std::string>(const DownCheckServer&)> settings;
    std::optional<std::string> directory;
  };
  // The same valid directory is used by every case except the last, so only the named fault can
  // fail the check.
  const std::string directory = Package({"S", "***", "H", "M"});
  const Case cases[] = {
      {"server down", false,
       [](const DownCheckServer& s) { return Package(s.Settings()); },
       directory},
      {"settings missing", true,
       [](const DownCheckServer&) { return std::nullopt; }, directory},
      {"checksum differs", true,
       [](const DownCheckServer& s) {
         return PackageWithCheckLine(s.Settings(), "12345");
       },
       directory},
      {"check line not a number", true,
       [](const DownCheckServer& s) {
         return PackageWithCheckLine(s.Settings(), "abc");
       },
       directory},
      {"fewer than six settings", true,
       [](const DownCheckServer&) {
         // Five lines, one fewer than the six settings needed.
         return Package({"a", "b", "c", "d", "+"});
       },
       directory},
      {"directory missing", true,
       [](const DownCheckServer& s) { return Package(s.Settings()); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    DownCheckServer server;
    server.settings_ = c.settings(server);
    server.directory_ = c.directory;
    // For the "server down" case, the check is pointed at an address where nothing answers.
    const std::string base =
        c.server_up ? server.Base() : testing::DeadAddress();
    auto run = RunCheck(base);
    // Each fault must end with an error box, an empty member list and busy switched off.
    EXPECT_FALSE(run->result) << c.name;
    ASSERT_FALSE(run->recorder.boxes.empty()) << c.name;
    EXPECT_EQ(run->recorder.boxes.back(),
              (Box{BoxKind::kError, kCheckFailedMessage}))
        << c.name;
    EXPECT_TRUE(run->state.directory.member_list.empty()) << c.name;
    EXPECT_FALSE(run->recorder.busy_changes.back()) << c.name;
  }
}

TEST(DownCheck, APackageThatDoesNotInflateIsReported) {
  struct Case {
    const char* name;
    bool break_settings;
  };
  // A body that is not zlib gives an error box starting with kUnpackErrorPrefix, whether it is the
  // settings or the directory that is broken.
  for (const Case c : {Case{"settings", true}, Case{"directory", false}}) {
    DownCheckServer server;
    server.settings_ =
        c.break_settings ? "not zlib at all" : Package(server.Settings());
    server.directory_ = c.break_settings ? Package({"S"}) : "not zlib either";
    auto run = RunCheck(server.Base());
    EXPECT_FALSE(run->result) << c.name;
    ASSERT_FALSE(run->recorder.boxes.empty());
    EXPECT_EQ(run->recorder.boxes.back().kind, BoxKind::kError) << c.name;
    EXPECT_EQ(run->recorder.boxes.back().text.rfind(kUnpackErrorPrefix, 0), 0u)
        << c.name;
  }
}

TEST(DownCheck, ADirectoryWithoutANumericCheckLineGivesEmptyLists) {
  // With a check line of "x1", the directory is dropped whole and the check still passes. A
  // numeric line such as 7 is accepted without any comparison.
  DownCheckServer server;
  server.settings_ = Package(server.Settings());
  server.directory_ = PackageWithCheckLine({"S1", "***", "H", "M1"}, "x1");
  auto run = RunCheck(server.Base());
  EXPECT_TRUE(run->result);
  EXPECT_TRUE(run->state.directory.school_list.empty());
  EXPECT_TRUE(run->state.directory.member_list.empty());
  // The directory's checksum itself is never compared.
  server.directory_ = PackageWithCheckLine({"S1", "***", "H", "M1"}, "7");
  run = RunCheck(server.Base());
  EXPECT_TRUE(run->result);
  EXPECT_EQ(run->state.directory.member_list, (Lines{"M1"}));
}

}  // namespace
}  // namespace billora
