// The client channel against the real billora-server: start-up check, test
// upload and a result upload with its package, over loopback.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/online/address_scrambling.h"
#include "engine/online/down_check.h"
#include "engine/online/package_codec.h"
#include "engine/online/upload_channel.h"
#include "engine/online/upload_proof.h"
#include "engine/online/zlib_stream.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

#if defined(BILLORA_SERVER_BIN) && defined(BILLORA_SAMPLE_CONTENT)

// Members initialise in declaration order: folder_ refers to the scratch folder, and waiter_ and
// channel_ are built on recorder_ and session_, which are declared above them. The constructor
// body then creates the work folder and starts the server in the scratch folder.
class RealServerTest : public ::testing::Test {
 protected:
  RealServerTest() {
    fs::create_directories(folder_ / "work");
    server_ = test::StartFreshServer(BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
                                     folder_);
  }

  test::ScratchFolder scratch_{"billora-real"};
  const fs::path& folder_ = scratch_.path();
  std::unique_ptr<test::ServerProcess> server_;
  testing::ChannelRecorder recorder_;
  HttpSession session_;
  Waiter waiter_{recorder_.Pause(), &session_};
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
  PermanentConnection dial_;
};

// The down check must verify the settings and fill both directory lists before any upload. The
// test upload page is expected under the server base at feltoltes/teszt.
TEST_F(RealServerTest, StartUpCheckThenUploads) {
  ASSERT_TRUE(server_->Running());
  const StoredEndpoints endpoints = *EndpointsForBase(server_->Base());
  OnlineState state;
  ASSERT_TRUE(
      DownCheck(channel_, dial_, endpoints, folder_ / "work/Temp.RTF", state));
  EXPECT_TRUE(state.settings.verified);
  EXPECT_FALSE(state.directory.school_list.empty());
  EXPECT_FALSE(state.directory.member_list.empty());
  EXPECT_EQ(state.settings.TestUploadPage(),
            server_->Base() + "feltoltes/teszt");

  FormBrowser browser(session_);
  UploadHooks hooks;
  hooks.now_text = [] { return std::string("2024.03.15. 9:05:07"); };
  UploadChannel uploads(
      channel_, browser, dial_, state.settings,
      UploadEnvironment{DescrambleAddress(endpoints.catalogue),
                        folder_ / "work/Temp.RTF", folder_ / "work"},
      hooks);
  EXPECT_TRUE(
      uploads.SendFile3("Teszt-2.8.2 Kiss \xC1nna", "Kiss \xC1nna, Bolyai"));

  // The package text: each line is scrambled and ended with CR LF, and the whole is
  // zlib-compressed into a .BIN file in the work folder.
  std::string text;
  for (const char* line :
       {"", "ELOZETES", "munka", "Kiss Anna (GY-12345678)-magyar-KOZ"}) {
    text += ScrambleLine(line) + std::string("\r\n");
  }
  const fs::path package = folder_ / "work/Kiss Anna-GY-12345678.BIN";
  std::ofstream(package, std::ios::binary) << DeflateZlib(text);
  UploadState upload;
  upload.upload_id = "GY-12345678";
  // The underscore-prefixed name is sent first and the plain name second. Only after both does the
  // test check upload_confirmed and the receipt GY-12345678.dat in the work folder.
  EXPECT_TRUE(uploads.SendFile(upload, kPracticeSenderEmail,
                               "_Kiss Anna (GY-12345678)-magyar-KOZ", "",
                               package));
  EXPECT_TRUE(uploads.SendFile(upload, kPracticeSenderEmail,
                               "Kiss Anna (GY-12345678)-magyar-KOZ", "",
                               package));
  EXPECT_TRUE(upload.upload_confirmed);
  EXPECT_TRUE(fs::exists(folder_ / "work/GY-12345678.dat"));
}

// A competition upload carries a key derived from the upload id and a password. A key from the
// wrong password must be refused and leave no marker, so the marker request gets 404. The right
// key confirms the upload and makes the marker answer 200.
TEST_F(RealServerTest, CompetitionUploadLandsOnlyWithTheContestantsKey) {
  ASSERT_TRUE(server_->Running());
  const StoredEndpoints endpoints = *EndpointsForBase(server_->Base());
  OnlineState state;
  ASSERT_TRUE(
      DownCheck(channel_, dial_, endpoints, folder_ / "work/Temp.RTF", state));
  FormBrowser browser(session_);
  UploadHooks hooks;
  hooks.now_text = [] { return std::string("2024.03.15. 9:05:07"); };
  UploadChannel uploads(
      channel_, browser, dial_, state.settings,
      UploadEnvironment{DescrambleAddress(endpoints.catalogue),
                        folder_ / "work/Temp.RTF", folder_ / "work"},
      hooks);
  std::string text;
  for (const char* line :
       {"", "ELOZETES", "munka", "Kiss \xC1nna (VA1234)-v-magyar-KOZ"}) {
    text += ScrambleLine(line) + std::string("\r\n");
  }
  const fs::path package = folder_ / "work/Kiss Anna-VA1234.BIN";
  std::ofstream(package, std::ios::binary) << DeflateZlib(text);
  // Base() ends with a slash, which is cut off before the address is handed to the httplib client.
  httplib::Client client(server_->Base().substr(0, server_->Base().size() - 1));
  // Gives 0 when the request itself fails, so a dead server can be told apart from a missing
  // marker.
  auto marker_status = [&] {
    const httplib::Result marker = client.Get("/bq/jelzo/VA1234.txt");
    return marker ? marker->status : 0;
  };

  UploadState upload;
  upload.competition_mode = true;
  upload.upload_id = "VA1234";
  // The key of another password: the server refuses, no marker.
  upload.upload_key = DeriveUploadKey("VA1234", "alma6");
  EXPECT_FALSE(uploads.SendFile(upload, kCompetitionSenderEmail,
                                "Kiss \xC1nna (VA1234)-v-magyar-KOZ", "",
                                package));
  EXPECT_EQ(marker_status(), 404);

  upload.upload_key = DeriveUploadKey("VA1234", "alma5");
  EXPECT_TRUE(uploads.SendFile(upload, kCompetitionSenderEmail,
                               "Kiss \xC1nna (VA1234)-v-magyar-KOZ", "",
                               package));
  EXPECT_TRUE(upload.upload_confirmed);
  EXPECT_EQ(marker_status(), 200);
}

#else

// Keeps the test name visible, reported as skipped, when the build defines no server binary or
// sample content.
TEST(RealServerTest, StartUpCheckThenUploads) {
  GTEST_SKIP() << "billora-server is not part of this build";
}

#endif

}  // namespace
}  // namespace billora
