// The result upload after an online writing, against the real
// billora-server over loopback, and against an upload page that refuses the
// short upload.

#include "engine/online/result_upload.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/online/address_scrambling.h"
#include "engine/online/down_check.h"
#include "engine/online/result_upload_texts.h"
#include "engine/online/upload_error_log.h"
#include "engine/online/upload_message.h"
#include "engine/online/work_package.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using testing::Box;

// Reads a whole file in binary mode, so CR LF line ends and CP1250 bytes come back unchanged.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads a sample file relative to the test data folder, converted to CP1250 with its line ends
// normalised.
std::string Sample(const char* name) {
  return NormalizeLineEnds(Utf8ToCp1250(
      ReadAll(fs::path(BILLORA_TEST_DATA) / "../../samples" / name)));
}

// A practice writing of the sample text, evaluated as the program does.
class ResultUploadTest : public ::testing::Test {
 protected:
  // Evaluates the sample work against its etalon over 10 minutes, writes the work to work/m.txt,
  // and fills the upload input; the preliminary result is taken from that evaluation.
  ResultUploadTest() {
    for (const char* sub : {"personal", "data", "tmp", "work"}) {
      fs::create_directories(folder_ / sub);
    }
    StoredEvaluationOptions options;
    options.minutes = 10;
    evaluation_ =
        EvaluateStoredWork(Sample("work.txt"), Sample("etalon.txt"), options);
    std::ofstream(folder_ / "work/m.txt", std::ios::binary)
        << Sample("work.txt");

    input_.preliminary_result = evaluation_.score.preliminary_result;
    input_.work_text_file = folder_ / "work/m.txt";
    input_.editor_text = Sample("work.txt");
    input_.irregularity_marks = "R";
    input_.minutes = 10;
    input_.student_name = "Ruzide Zeze";
    input_.language = CopyTextLanguage::kHungarian;
    input_.category_code = "KOZ";
    input_.personal_folder = folder_ / "personal";
    input_.work_file = folder_ / "work/Temp.RTF";
    input_.data_root = folder_ / "data";
    input_.temp_folder = folder_ / "tmp";
    // The download stamp names the staging file tmp/90001123.bin, which a successful upload
    // removes. The finish time 9:10:02 reappears in the error log's file name.
    input_.download_stamp = "90001123";
    input_.download_time_text = "2024.03.15. 9:00:01";
    input_.finish_time_text = "2024.03.15. 9:10:02";
    input_.user_name = "tanulo";
    state_.upload_id = "GY-12345678";

    // The hooks record what the upload would show instead of showing it; show_summary also notes
    // whether the package file existed at the moment it was called.
    hooks_.show_summary = [this](const std::vector<std::string>& lines,
                                 const fs::path& package) {
      summaries_.push_back(lines);
      summary_package_there_ = fs::exists(package);
    };
    hooks_.set_title = [this](std::string_view t) { titles_.emplace_back(t); };
    hooks_.open_folder = [this](const fs::path& f) { opened_.push_back(f); };
    hooks_.set_idle_timer = [this](bool on) { idle_timer_.push_back(on); };
    // Each call advances a fake clock by 1500 ms, so the seconds the upload measures depend only
    // on how many times it reads the clock.
    hooks_.tick_ms = [this] { return ticks_ += 1500; };
  }
  // Creates the channel to the given catalogue address; the third environment entry is the data
  // folder, where the tests expect the receipt .dat file.
  void Connect(const std::string& catalogue) {
    uploads_ = std::make_unique<UploadChannel>(
        channel_, browser_, dial_, settings_,
        UploadEnvironment{catalogue, folder_ / "work/Temp.RTF",
                          folder_ / "data"},
        UploadHooks{});
  }

  ResultUploadOutcome Run() {
    return RunResultUpload(*uploads_, state_, input_, hooks_);
  }

  // The package file RunResultUpload writes to the personal folder, named from the student and the
  // upload id.
  fs::path Package() const {
    return folder_ / "personal/Ruzide Zeze-GY-12345678.BIN";
  }
  // Traced: _Hiba-, then the finish time 2024.03.15. 9:10:02 written as 20240315_9-10-02, then the
  // package's base name.
  fs::path ErrorLog() const {
    return folder_ /
           "personal/_Hiba-20240315_9-10-02_Ruzide Zeze-GY-12345678.txt";
  }

  test::ScratchFolder scratch_{"billora-result-upload"};
  const fs::path& folder_ = scratch_.path();
  Evaluation evaluation_;
  ResultUploadInput input_;
  ResultUploadHooks hooks_;
  UploadState state_;
  std::vector<std::vector<std::string>> summaries_;
  bool summary_package_there_ = false;
  std::vector<std::string> titles_;
  std::vector<fs::path> opened_;
  std::vector<bool> idle_timer_;
  std::int64_t ticks_ = 0;

  testing::ChannelRecorder recorder_;
  HttpSession session_;
  Waiter waiter_{recorder_.Pause(), &session_};
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
  FormBrowser browser_{session_};
  PermanentConnection dial_;
  OnlineSettings settings_;
  std::unique_ptr<UploadChannel> uploads_;
};

class RealServerUploadTest : public ResultUploadTest {
 protected:
  // Starts the server in its own subfolder and runs the down check to get the settings. It then
  // connects to the descrambled catalogue and clears what the down check recorded, so the tests
  // see only the upload's boxes and statuses.
  void StartServer() {
    server_ = test::StartFreshServer(BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
                                     folder_ / "server");
    ASSERT_TRUE(server_->Running());
    const StoredEndpoints endpoints = *EndpointsForBase(server_->Base());
    OnlineState online;
    ASSERT_TRUE(DownCheck(channel_, dial_, endpoints, folder_ / "work/Temp.RTF",
                          online));
    settings_ = online.settings;
    Connect(DescrambleAddress(endpoints.catalogue));
    recorder_.boxes.clear();
    recorder_.statuses.clear();
  }

  // Returns the practice results board as HTML, or an empty string when the request fails.
  std::string Board() {
    httplib::Client client("127.0.0.1", server_->port());
    const httplib::Result board = client.Get("/eredmenyek/gyakorlas");
    return board ? board->body : std::string();
  }

  std::unique_ptr<test::ServerProcess> server_;
};

// A full success: two uploads counted, no message box, the title set once to the success text, and
// no folder opened for the user.
TEST_F(RealServerUploadTest, APracticeWorkReachesTheBoard) {
  fs::create_directories(folder_ / "server");
  StartServer();
  ASSERT_TRUE(evaluation_.evaluated.ok()) << evaluation_.evaluated.error();
  const ScoreResult& score = evaluation_.score;

  const ResultUploadOutcome outcome = Run();

  EXPECT_TRUE(outcome.any_upload_succeeded);
  EXPECT_TRUE(outcome.full_upload_confirmed);
  EXPECT_TRUE(outcome.competition_enabled);
  EXPECT_EQ(outcome.package_file, Package());
  EXPECT_EQ(outcome.error_log, ErrorLog());
  EXPECT_EQ(outcome.seconds, 1);
  EXPECT_EQ(state_.successful_uploads, 2);
  EXPECT_TRUE(state_.upload_confirmed);
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_TRUE(recorder_.Showed(kUploadSucceededStatus));
  EXPECT_EQ(recorder_.statuses.back(), kResultUploadSucceededText);
  EXPECT_EQ(titles_, std::vector<std::string>{kResultUploadSucceededText});
  EXPECT_TRUE(opened_.empty());

  // Both copies of the package, the receipt; the log and the staging file
  // are gone.
  EXPECT_TRUE(fs::exists(Package()));
  EXPECT_EQ(ReadAll(folder_ / "data/Ruzide Zeze-GY-12345678.BIN"),
            ReadAll(Package()));
  EXPECT_TRUE(fs::exists(folder_ / "data/GY-12345678.dat"));
  EXPECT_FALSE(fs::exists(ErrorLog()));
  EXPECT_FALSE(fs::exists(folder_ / "tmp/90001123.bin"));

  // The last package line is the name line, and the one before it is R10p, which begins with the
  // mark R and the 10 minutes given in the input. work/m.bak holds the same lines in work-package
  // form.
  const Expected<std::vector<std::string>> lines =
      DescramblePackageLines(ReadAll(Package()));
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->back(), "Ruzide Zeze (GY-12345678)-magyar-KOZ");
  EXPECT_EQ((*lines)[lines->size() - 2], "R10p");
  EXPECT_EQ(ReadAll(folder_ / "work/m.bak"), WorkPackageText(*lines));

  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_TRUE(summary_package_there_);
  EXPECT_EQ(summaries_[0][0], "Gyakorl\xF3: Ruzide Zeze GY-12345678");
  // The idle timer is switched off for the upload and back on afterwards, in that order.
  EXPECT_EQ(idle_timer_, (std::vector<bool>{false, true}));

  // Builds one numeric table cell, so a row's figures can be matched in their column order.
  const auto cell = [](int n) {
    return "<td class=\"n\">" + std::to_string(n) + "</td>";
  };
  const std::string board = Board();
  // The first board row holds rank 1, the student's name, the category and the language.
  EXPECT_NE(board.find("<tr><td class=\"n\">1</td><td>Ruzide Zeze</td>"
                       "<td>K\xC3\xB6z\xC3\xA9piskola</td><td>magyar</td>"),
            std::string::npos)
      << board;
  // The package names no copy text the server served, so the server shows
  // the stated figures, without a grade, and marks them unchecked.
  EXPECT_NE(board.find(cell(score.keystrokes) +
                       cell(evaluation_.tables.total_errors) +
                       cell(score.net_keystrokes) + "<td class=\"n\"></td>" +
                       cell(score.keystrokes_per_minute) + cell(10)),
            std::string::npos)
      << board;
  EXPECT_NE(
      board.find("<td class=\"jelzes\">nem ellen\xC5\x91rz\xC3\xB6tt</td>"),
      std::string::npos)
      << board;
}

// With the server stopped, every upload fails: nothing is counted and no receipt appears. Both
// package copies stay, and an error log records the path, the finish time and the user, ending in
// a line of 58 dashes.
TEST_F(RealServerUploadTest, AStoppedServerLeavesPackageAndLog) {
  fs::create_directories(folder_ / "server");
  StartServer();
  server_->Stop();

  const ResultUploadOutcome outcome = Run();

  EXPECT_FALSE(outcome.any_upload_succeeded);
  EXPECT_FALSE(outcome.full_upload_confirmed);
  EXPECT_FALSE(outcome.competition_enabled);
  EXPECT_EQ(state_.successful_uploads, 0);
  EXPECT_TRUE(fs::exists(Package()));
  EXPECT_TRUE(fs::exists(folder_ / "data/Ruzide Zeze-GY-12345678.BIN"));
  EXPECT_FALSE(fs::exists(folder_ / "data/GY-12345678.dat"));
  const std::string personal = PathText((folder_ / "personal").string());
  EXPECT_EQ(ReadAll(ErrorLog()),
            "Sikertelen f\xE1jl felt\xF6lt\xE9se:\r\n" + personal +
                "/Ruzide Zeze-GY-12345678.BIN\r\n"
                "2024.03.15. 9:10:02\r\nFelhaszn\xE1l\xF3 tanulo\r\n" +
                std::string(58, '-') + "\r\n");

  // Two failure warnings appear, then a notice naming the personal folder and the package file;
  // the personal folder is then opened for the user.
  const Box failed{BoxKind::kWarning, kUploadFailedWarning};
  const Box notice{
      BoxKind::kInformation,
      "\r\nA felt\xF6lt\xE9s sikertelen!\r\n\r\nMunk\xE1\x64 biztons\xE1gi "
      "m\xE1solata itt tal\xE1lhat\xF3:\r\n\r\n" +
          personal +
          "\r\n\r\nF\xE1jl: Ruzide Zeze-GY-12345678.BIN\r\n\r\n"
          "Tov\xE1\x62\x62\xEDtsd a verseny szervez\xF5j\xE9nek.\r\n"};
  EXPECT_EQ(recorder_.boxes, (std::vector<Box>{failed, failed, notice}));
  EXPECT_EQ(opened_, std::vector<fs::path>{folder_ / "personal"});
  EXPECT_EQ(titles_, std::vector<std::string>{kResultUploadFailedText});
  EXPECT_TRUE(
      recorder_.Showed("Ism\xE9telt pr\xF3\x62\xE1lkoz\xE1s..........."));
  EXPECT_TRUE(recorder_.Showed(kUploadFailedStatus));
}

// A personal folder that does not exist makes the package unwritable, and the catalogue points at
// port 9 on loopback. The missing folder is reported in an information box twice, while the
// data-folder copy remains.
TEST_F(ResultUploadTest, APackageThatCouldNotBeWrittenIsNotSent) {
  input_.personal_folder = folder_ / "no such folder";
  Connect("http://127.0.0.1:9/bq/lista.txt");

  const ResultUploadOutcome outcome = Run();

  EXPECT_FALSE(outcome.any_upload_succeeded);
  const std::string missing =
      "\r\nA felt\xF6lt\xE9st nem lehet v\xE9grehajtani!\r\n\r\n"
      "Az al\xE1\x62\x62i f\xE1jl nem tal\xE1lhat\xF3:\r\n\r\n" +
      PathText((folder_ / "no such folder").string()) +
      "\r\n\r\nF\xE1jl: Ruzide Zeze-GY-12345678.BIN\r\n\r\n";
  const Box box{BoxKind::kInformation, missing};
  EXPECT_EQ(recorder_.boxes, (std::vector<Box>{box, box}));
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(titles_, std::vector<std::string>{kResultUploadFailedText});
  // The copy in the data folder is still there for a later manual upload.
  EXPECT_TRUE(fs::exists(folder_ / "data/Ruzide Zeze-GY-12345678.BIN"));
}

// An upload page that takes only full uploads.
class RefusingShortUploads {
 public:
  // Serves a catalogue at /bq/lista.txtaa and an upload form. The take handler records every
  // posted name and answers with the confirmation marker only for names not starting with an
  // underscore.
  RefusingShortUploads() {
    auto& server = server_.server();
    // The client outlives this server in the test: no connection may be
    // left open for the server's stop to wait on.
    server.set_keep_alive_max_count(1);
    server.Get("/bq/lista.txtaa",
               [](const httplib::Request&, httplib::Response& res) {
                 res.set_content("lista", "text/plain");
               });
    server.Get("/up.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><body><form method=post action=take><input name=email>"
          "<input name=name><textarea name=message></textarea></form>"
          "</body></html>",
          "text/html");
    });
    server.Post(
        "/take", [this](const httplib::Request& req, httplib::Response& res) {
          const std::string name = req.get_param_value("name");
          names_.push_back(name);
          res.set_content(
              name.starts_with("_")
                  ? std::string("<body>Hiba</body>")
                  : std::string("<body>") + kConfirmationMarker + "</body>",
              "text/html");
        });
    server_.Start();
  }
  std::string Base() const { return server_.Base(); }
  const std::vector<std::string>& names() const { return names_; }

 private:
  testing::LoopbackServer server_;
  std::vector<std::string> names_;
};

// settings_.values[0] is pointed at the form page. The refused underscore upload is tried twice,
// then the full one is confirmed, so only one upload counts, one warning box appears and no error
// log is kept.
TEST_F(ResultUploadTest, AFailedShortUploadIsNoFailureWhenTheFullOneGoesIn) {
  RefusingShortUploads server;
  settings_.values[0] = server.Base() + "up.html";
  Connect(server.Base() + "bq/lista.txt");

  const ResultUploadOutcome outcome = Run();

  EXPECT_EQ(server.names(),
            (std::vector<std::string>{"_Ruzide Zeze (GY-12345678)-magyar-KOZ",
                                      "_Ruzide Zeze (GY-12345678)-magyar-KOZ",
                                      "Ruzide Zeze (GY-12345678)-magyar-KOZ"}));
  EXPECT_TRUE(outcome.any_upload_succeeded);
  EXPECT_TRUE(outcome.full_upload_confirmed);
  EXPECT_EQ(state_.successful_uploads, 1);
  EXPECT_FALSE(fs::exists(ErrorLog()));
  EXPECT_EQ(recorder_.boxes,
            (std::vector<Box>{{BoxKind::kWarning, kUploadFailedWarning}}));
  EXPECT_EQ(titles_, std::vector<std::string>{kResultUploadSucceededText});
}

// The bitmap sits beside the package, with .BIN replaced by -47.bmp.
TEST(SummaryBitmapFile, NextToThePackage) {
  EXPECT_EQ(SummaryBitmapFile("/p/Ruzide Zeze-GY-12345678.BIN", 47),
            fs::path("/p/Ruzide Zeze-GY-12345678-47.bmp"));
}

}  // namespace
}  // namespace billora
