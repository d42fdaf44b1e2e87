/*
 * Drives UploadChannel against a loopback HTTP server that serves probe files, three form pages
 * and the form target, and records what arrives. The fixture wires an HttpSession, Waiter,
 * DownloadChannel and FormBrowser into the channel. Its settings point at the server's pages, and
 * its hooks log the idle timer and supply fixed editor text and a fixed clock. The tests cover
 * short and full uploads, where the message comes from, late and missing confirmations, the proof
 * field, probe rotation, dead servers and the test upload. Separate tests cover receipt file names
 * and the headers a large form post carries.
 */
#include "engine/online/upload_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/online/channel_texts.h"
#include "engine/online/package_codec.h"
#include "engine/online/upload_proof.h"
#include "engine/online/upload_texts.h"
#include "engine/online/zlib_stream.h"
#include "engine/text/cp1250.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing::ChannelRecorder;
using testing::LoopbackServer;

// A printf template. The trailing %s lets a test put the confirmation marker on the upload page
// itself, to check that it is not taken for the server's answer.
constexpr char kFormPage[] =
    "<html><body><h1>Eredm\xC3\xA9nyek</h1>"
    "<form method=post action=take.php><input name=email><input name=name>"
    "<textarea name=message></textarea><input type=hidden name=proof>"
    "</form>%s</body></html>";

// One post to take.php. It is tagged with the page fetched last, because the post itself does not
// say which form it came from.
struct Submission {
  std::string page, email, name, message, proof;
};

// The servers' side of an upload: probe resources, the three upload pages
// and the address their forms post to.
class UploadServer {
 public:
  // Handlers run on server threads, so every read or write of state shared with the test takes
  // mutex_.
  UploadServer() {
    auto& server = server_.server();
    // Only the aa, nn and ff suffixes match. Each request is logged before the 404 check, so a
    // missing probe still shows up in probes_.
    server.Get(R"(/bq/lista\.(txtaa|txtnn|txtff))",
               [this](const httplib::Request& req, httplib::Response& res) {
                 std::lock_guard lock(mutex_);
                 probes_.push_back(req.path);
                 if (probe_missing_) {
                   res.status = 404;
                   return;
                 }
                 res.set_content("lista", "text/plain");
               });
    // Serves the form page, or only the marker when page_has_form_ is off. The page name from the
    // URL is kept for the next submission.
    server.Get(R"(/up/(\w+)\.html)",
               [this](const httplib::Request& req, httplib::Response& res) {
                 std::lock_guard lock(mutex_);
                 char page[1024];
                 std::snprintf(page, sizeof page, kFormPage,
                               page_shows_marker_ ? kConfirmationMarker : "");
                 res.set_content(page_has_form_ ? page : kConfirmationMarker,
                                 "text/html; charset=utf-8");
                 last_page_ = req.matches[1];
               });
    // The record is stored and the switches are copied under the lock. The lock is released before
    // the sleep, so answer_delay_ does not block other handlers or the test's reads.
    server.Post("/up/take.php", [this](const httplib::Request& req,
                                       httplib::Response& res) {
      std::chrono::milliseconds delay;
      bool confirm;
      {
        std::lock_guard lock(mutex_);
        submissions_.push_back({last_page_, req.get_param_value("email"),
                                req.get_param_value("name"),
                                req.get_param_value("message"),
                                req.get_param_value("proof")});
        delay = answer_delay_;
        confirm = confirm_;
      }
      std::this_thread::sleep_for(delay);
      // The confirmation wraps the marker in spaces and markup, so a passing test shows the marker
      // is found inside the body.
      res.set_content(
          confirm ? std::string("<body><p>  K\xC3\xB6sz\xC3\xB6nj\xC3\xBCk  ") +
                        kConfirmationMarker + "</p></body>"
                  : std::string("<body>Hiba</body>"),
          "text/html; charset=utf-8");
    });
    // Started only after all routes are registered.
    server_.Start();
  }

  std::string Base() const { return server_.Base(); }
  // These return copies taken under the lock, so the test can read them while handlers keep
  // running.
  std::vector<Submission> submissions() {
    std::lock_guard lock(mutex_);
    return submissions_;
  }
  std::vector<std::string> probes() {
    std::lock_guard lock(mutex_);
    return probes_;
  }

  // Public switches that tests set between calls; handlers read them under mutex_.
  std::mutex mutex_;
  bool probe_missing_ = false;
  bool page_shows_marker_ = false;
  bool page_has_form_ = true;
  bool confirm_ = true;
  std::chrono::milliseconds answer_delay_{0};

 private:
  LoopbackServer server_;
  std::vector<std::string> probes_;
  std::vector<Submission> submissions_;
  // The name captured by the page route, e.g. gyakorlas for up/gyakorlas.html.
  std::string last_page_;
};

class UploadChannelTest : public ::testing::Test {
 protected:
  // Slots 0, 1 and 2 hold the practice, competition and test pages. The tests show that practice
  // posts come from gyakorlas, competition posts from verseny and SendFile3 posts from teszt.
  UploadChannelTest() {
    settings_.values[0] = server_.Base() + "up/gyakorlas.html";
    settings_.values[1] = server_.Base() + "up/verseny.html";
    settings_.values[2] = server_.Base() + "up/teszt.html";
    UploadHooks hooks;
    // Logs each switch, so tests can see that the timer is turned off for an upload and turned
    // back on after a failed one.
    hooks.set_idle_timer = [this](bool on) { idle_timer_.push_back(on); };
    hooks.editor_text = [] {
      // Single-byte text with CR LF, so the editor case shows the UTF-8 conversion the server
      // receives.
      return std::string("szerkeszt\xF5\r\nsz\xF6veg");
    };
    hooks.now_text = [] { return std::string("2024.03.15. 9:05:07"); };
    // The probe address ends in lista.txt. The channel adds a two-letter suffix, seen in probes as
    // txtaa, txtnn and txtff.
    uploads_ = std::make_unique<UploadChannel>(
        channel_, browser_, dial_, settings_,
        UploadEnvironment{server_.Base() + "bq/lista.txt", folder_ / "Temp.RTF",
                          folder_},
        hooks);
    // An id of this form names the receipt GY-12345678.dat in folder_.
    state_.upload_id = "GY-12345678";
  }
  // Builds a package the way the channel reads it: each line scrambled, joined with CR LF, then
  // zlib-deflated. The file name carries the writer and the id.
  fs::path WritePackage(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += ScrambleLine(line) + "\r\n";
    const fs::path file = folder_ / "Kiss Anna-GY-12345678.BIN";
    std::ofstream(file, std::ios::binary) << DeflateZlib(text);
    return file;
  }

  // Members are built top to bottom. That order means server_ is listening before the constructor
  // reads Base, and session_ exists before waiter_, channel_ and browser_ take it.
  UploadServer server_;
  ChannelRecorder recorder_;
  HttpSession session_;
  Waiter waiter_{recorder_.Pause(), &session_};
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
  FormBrowser browser_{session_};
  PermanentConnection dial_;
  OnlineSettings settings_;
  test::ScratchFolder scratch_{"billora-upload"};
  // A reference into scratch_, valid only because scratch_ is declared above it.
  const fs::path& folder_ = scratch_.path();
  std::vector<bool> idle_timer_;
  UploadState state_;
  std::unique_ptr<UploadChannel> uploads_;
};

// The accented byte in this name line is flattened to plain Kiss Anna in the posted name field.
constexpr char kNameLine[] = "Kiss \xC1nna (GY-12345678)-magyar-A";

TEST_F(UploadChannelTest, ShortThenFullUploadOfAPackage) {
  Lines lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("sor " + std::to_string(i));
  // An empty first line checks that empty lines are kept in the message.
  lines[0] = "";
  lines.push_back(kNameLine);
  const fs::path package = WritePackage(lines);

  // A leading underscore asks for a short upload. Only the first 15 lines are sent, the statuses
  // end with the short-upload text, and neither a confirmation nor a receipt is recorded.
  ASSERT_TRUE(uploads_->SendFile(state_, kPracticeSenderEmail,
                                 std::string("_") + kNameLine, "", package));
  std::vector<Submission> sent = server_.submissions();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].page, "gyakorlas");
  EXPECT_EQ(sent[0].email, kPracticeSenderEmail);
  EXPECT_EQ(sent[0].name, "_Kiss Anna (GY-12345678)-magyar-A");
  std::string first15;
  for (int i = 0; i < 15; ++i) first15 += lines[i] + "\r\n";
  EXPECT_EQ(sent[0].message, first15);
  EXPECT_EQ(recorder_.statuses,
            (Lines{kConnectingServerText, kPageLoadedText, kUploadingText,
                   kUploadOkFirstText, kShortUploadSentText}));
  EXPECT_FALSE(state_.upload_confirmed);
  EXPECT_FALSE(fs::exists(folder_ / "GY-12345678.dat"));
  // successful_uploads is still 0, so both fetches use the aa probe.
  EXPECT_EQ(server_.probes(), (Lines{"/bq/lista.txtaa", "/bq/lista.txtaa"}));

  // Without the underscore the whole package is sent in UTF-8. The confirmed answer sets
  // upload_confirmed and writes a receipt holding the now_text stamp.
  ASSERT_TRUE(
      uploads_->SendFile(state_, kPracticeSenderEmail, kNameLine, "", package));
  sent = server_.submissions();
  ASSERT_EQ(sent.size(), 2u);
  std::string all;
  for (const std::string& line : lines) all += Cp1250ToUtf8(line) + "\r\n";
  EXPECT_EQ(sent[1].message, all);
  EXPECT_TRUE(state_.upload_confirmed);
  std::ifstream receipt(folder_ / "GY-12345678.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(receipt), {}),
            "2024.03.15. 9:05:07\r\n");
  EXPECT_TRUE(fs::exists(package));  // the package stays for later
  EXPECT_TRUE(idle_timer_ == std::vector<bool>({false, false}));
}

TEST_F(UploadChannelTest, TheMessageComesFromTheArgumentTheEditorOrThePackage) {
  const fs::path package = WritePackage({"", "csomag"});
  struct Case {
    const char* name_line;
    fs::path package;
    std::string message;  // as the server reads it (UTF-8)
  };
  // With no package, the argument is sent. With a missing package, a not-available note is added
  // to it. With the name line "Kiss Anna (GY-1)", the editor text is sent. With kNameLine and the
  // package, the package lines are sent.
  const Case cases[] = {
      {kNameLine, {}, "az \xC3\xBCzenet"},
      {kNameLine, folder_ / "elt\xC5\xB1nt.BIN",
       "az \xC3\xBCzenet f\xC3\xA1jl nem el\xC3\xA9rhet\xC5\x90"},
      {"Kiss Anna (GY-1)", package, "szerkeszt\xC5\x91\r\nsz\xC3\xB6veg"},
      {kNameLine, package, "\r\ncsomag\r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(uploads_->SendFile(state_, kPracticeSenderEmail, c.name_line,
                                   "az \xFCzenet", c.package))
        << c.message;
    EXPECT_EQ(server_.submissions().back().message, c.message);
  }
}

TEST_F(UploadChannelTest, ALateAnswerIsTakenAtTheSecondReading) {
  // With a 2-second delay the first reading misses the answer; the confirmation comes at the
  // second reading.
  server_.answer_delay_ = std::chrono::milliseconds(2000);
  ASSERT_TRUE(
      uploads_->SendFile(state_, kPracticeSenderEmail, kNameLine, "m", {}));
  EXPECT_TRUE(recorder_.Showed(kUploadOkSecondText));
  EXPECT_FALSE(recorder_.Showed(kUploadOkFirstText));
  EXPECT_TRUE(state_.upload_confirmed);
}

TEST_F(UploadChannelTest, AnUnconfirmedUploadFails) {
  struct Case {
    const char* name;
    bool page_shows_marker;
    bool page_has_form;
  };
  // The upload page itself showing the marker must not pass for an answer,
  // not even when it has no form to submit.
  for (const Case c :
       {Case{"plain page", false, true}, Case{"marker page", true, true},
        Case{"marker page without a form", true, false}}) {
    // State is reset for every case: upload_confirmed starts true, so its clearing proves the
    // failure, and the timer log is per case.
    server_.confirm_ = false;
    server_.page_shows_marker_ = c.page_shows_marker;
    server_.page_has_form_ = c.page_has_form;
    state_.competition_mode = true;
    state_.upload_confirmed = true;
    idle_timer_.clear();
    EXPECT_FALSE(
        uploads_->SendFile(state_, kCompetitionSenderEmail, kNameLine, "m", {}))
        << c.name;
    EXPECT_EQ(recorder_.statuses.back(), kUploadFailedText) << c.name;
    EXPECT_FALSE(state_.upload_confirmed) << c.name;
    EXPECT_TRUE(idle_timer_ == std::vector<bool>({false, true})) << c.name;
  }
  // Only two posts arrive, because the page without a form offers nothing to submit and still
  // counts as a failure.
  EXPECT_EQ(server_.submissions().size(), 2u);
  EXPECT_EQ(server_.submissions().back().page, "verseny");
  // A failed upload writes no receipt.
  EXPECT_FALSE(fs::exists(folder_ / "GY-12345678.dat"));
}

TEST_F(UploadChannelTest, OnlyACompetitionUploadWithAKeyCarriesTheProof) {
  const Lines lines = {"", "N\xE9v: \xC1rv\xEDzt\xFBr\xF5", "m\xE1sodik",
                       "Kiss \xC1nna (VA1234)-v-magyar-A"};
  const fs::path package = WritePackage(lines);
  // A key of kUploadKeyBytes identical bytes. Only its length and its reuse in the check below
  // matter.
  const std::string key(kUploadKeyBytes, '\x5A');
  struct Case {
    const char* name;
    bool competition;
    std::string key;
    bool proof;
  };
  // A proof is sent only when competition mode and a key are both set; otherwise the proof field
  // arrives empty.
  for (const Case& c : {Case{"competition with a key", true, key, true},
                        Case{"competition without a key", true, "", false},
                        Case{"practice with a key", false, key, false}}) {
    state_.competition_mode = c.competition;
    state_.upload_key = c.key;
    ASSERT_TRUE(uploads_->SendFile(state_, kCompetitionSenderEmail,
                                   "Kiss \xC1nna (VA1234)-v-magyar-A", "",
                                   package))
        << c.name;
    const Submission sent = server_.submissions().back();
    EXPECT_EQ(sent.name, "Kiss Anna (VA1234)-v-magyar-A") << c.name;
    // Over the UTF-8 values as they arrived, accents and CR LF included.
    EXPECT_EQ(sent.message, Cp1250ToUtf8(lines[0] + "\r\n" + lines[1] + "\r\n" +
                                         lines[2] + "\r\n" + lines[3] + "\r\n"))
        << c.name;
    if (c.proof) {
      EXPECT_EQ(sent.proof.size(), kUploadProofHexLength) << c.name;
      EXPECT_TRUE(UploadProofMatches(key, sent.name, sent.message, sent.proof))
          << c.name;
    } else {
      EXPECT_EQ(sent.proof, "") << c.name;
    }
  }
}

TEST_F(UploadChannelTest, TheProbeFollowsTheSuccessfulUploads) {
  // successful_uploads 0, 1, 2 and 3 select aa, nn, ff, then aa again, so the suffix repeats every
  // three uploads.
  for (int done = 0; done <= 3; ++done) {
    state_.successful_uploads = done;
    ASSERT_TRUE(
        uploads_->SendFile(state_, kPracticeSenderEmail, kNameLine, "m", {}));
  }
  // Each probe is fetched twice: the cache refresh and the download.
  EXPECT_EQ(server_.probes(),
            (Lines{"/bq/lista.txtaa", "/bq/lista.txtaa", "/bq/lista.txtnn",
                   "/bq/lista.txtnn", "/bq/lista.txtff", "/bq/lista.txtff",
                   "/bq/lista.txtaa", "/bq/lista.txtaa"}));
}

TEST_F(UploadChannelTest, NoProbeOrNoPageMeansNoUpload) {
  // A missing probe fails the refresh and costs exactly one 2000 ms pause.
  server_.probe_missing_ = true;
  EXPECT_FALSE(
      uploads_->SendFile(state_, kPracticeSenderEmail, kNameLine, "m", {}));
  EXPECT_TRUE(recorder_.Showed(kRefreshFailedText));
  EXPECT_EQ(recorder_.LongPauses(2000), (std::vector<int>{2000}));
  server_.probe_missing_ = false;
  // With a dead page address nothing is posted, and the busy flag ends cleared.
  settings_.values[0] = testing::DeadAddress() + "up/gyakorlas.html";
  EXPECT_FALSE(
      uploads_->SendFile(state_, kPracticeSenderEmail, kNameLine, "m", {}));
  EXPECT_TRUE(server_.submissions().empty());
  EXPECT_FALSE(recorder_.busy_changes.back());
}

TEST_F(UploadChannelTest, ADeadServerFailsAtOnce) {
  UploadChannel dead(channel_, browser_, dial_, settings_,
                     UploadEnvironment{testing::DeadAddress() + "bq/lista.txt",
                                       folder_ / "Temp.RTF", folder_},
                     {});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(dead.SendFile(state_, kPracticeSenderEmail, kNameLine, "m", {}));
  // Under 2 seconds, which rules out the 2000 ms pause of the missing-probe case.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(UploadChannelTest, TestUpload) {
  // SendFile3 posts to the test page with kTestUploadEmail. The name is flattened and the message
  // is converted to UTF-8.
  ASSERT_TRUE(
      uploads_->SendFile3("Teszt-2.8.2 Kiss \xC1nna", "Kiss \xC1nna, Iskola"));
  const Submission sent = server_.submissions().back();
  EXPECT_EQ(sent.page, "teszt");
  EXPECT_EQ(sent.email, kTestUploadEmail);
  EXPECT_EQ(sent.name, "Teszt-2.8.2 Kiss Anna");
  EXPECT_EQ(sent.message, "Kiss \xC3\x81nna, Iskola");
  EXPECT_EQ(recorder_.statuses, (Lines{kTestConnectingText, kTestPageLoadedText,
                                       kTestUploadingText, kTestUploadOkText}));

  server_.confirm_ = false;
  EXPECT_FALSE(uploads_->SendFile3("n", "m"));
  EXPECT_EQ(recorder_.statuses.back(), kTestUploadFailedText);

  // An empty test-page setting fails with its own status text, and the busy flag ends cleared.
  settings_.values[2] = "";
  EXPECT_FALSE(uploads_->SendFile3("n", "m"));
  EXPECT_EQ(recorder_.statuses.back(), kTestPageFailedText);
  EXPECT_FALSE(recorder_.busy_changes.back());
}

TEST(UploadReceipt, OnlyPlainIdsNameAReceipt) {
  EXPECT_EQ(UploadReceiptFile("/data", "GY-12345678"),
            fs::path("/data/GY-12345678.dat"));
  EXPECT_EQ(UploadReceiptFile("/data", "AB1234"), fs::path("/data/AB1234.dat"));
  // Empty, dot and dot-dot names, either kind of path separator and a drive-style colon all give
  // an empty path, so no receipt lands outside the folder.
  for (const char* id : {"", ".", "..", "../x", "a/b", "a\\b", "C:x"}) {
    EXPECT_TRUE(UploadReceiptFile("/data", id).empty()) << id;
  }
  // A name line is short only when it starts with an underscore.
  EXPECT_TRUE(IsShortUpload("_x"));
  EXPECT_FALSE(IsShortUpload("x_"));
}

// The server refuses a body that waits for "100 Continue" (417) or comes
// in chunks (411): a form post states its length and sends its body at
// once, also past the size from which libcurl would otherwise ask first.
TEST(UploadPost, StatesItsLengthAndWaitsForNoContinue) {
  LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> heads;
  // The head is all that matters: it is answered before the body is read.
  server.server().set_pre_routing_handler(
      [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        heads.push_back(
            "Expect=" + req.get_header_value("Expect") +
            " Transfer-Encoding=" + req.get_header_value("Transfer-Encoding") +
            " Content-Length=" + req.get_header_value("Content-Length"));
        // Closing each connection after the head lets both requests finish without the body being
        // read.
        res.set_header("Connection", "close");
        res.set_content("ok", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      });
  server.Start();
  HttpSession session;
  int answered = 0;
  // Sizes of 10 bytes and 1536 << 10 = 1572864 bytes; the second is past the point where a body
  // would otherwise wait for 100 Continue.
  for (const std::size_t size : {std::size_t{10}, std::size_t{1536} << 10}) {
    HttpRequest request;
    request.url = server.Base() + "take";
    request.post = true;
    request.body = std::string(size, 'x');
    request.content_type = "application/x-www-form-urlencoded";
    // Both requests are started before any polling; answered counts the callbacks.
    session.Start(request, [&](HttpResponse response) {
      EXPECT_TRUE(response.succeeded())
          << response.status << " " << response.transfer.error();
      ++answered;
    });
  }
  // Up to 1000 polls of 20 ms, about 20 seconds, before giving up.
  for (int i = 0; i < 1000 && answered < 2; ++i) {
    session.PollWaiting(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(answered, 2);
  // Sorted, because the two requests may reach the server in either order.
  std::sort(heads.begin(), heads.end());
  EXPECT_EQ(heads, (std::vector<std::string>{
                       "Expect= Transfer-Encoding= Content-Length=10",
                       "Expect= Transfer-Encoding= Content-Length=1572864"}));
}

}  // namespace
}  // namespace billora
