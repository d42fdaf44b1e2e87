// The client channel against the real billora-server: start-up check, test
// upload and a result upload with its package, over loopback.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "channel_recorder.h"
#include "online/address_scrambling.h"
#include "online/down_check.h"
#include "online/package_codec.h"
#include "online/upload_channel.h"
#include "online/zlib_stream.h"

extern char** environ;

namespace billora {
namespace {

namespace fs = std::filesystem;

#if defined(BILLORA_SERVER_BIN) && defined(BILLORA_SAMPLE_CONTENT)

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// billora-server on a free loopback port with the sample content and a
// fresh database; stopped with the object.
class RealServer {
 public:
  explicit RealServer(const fs::path& folder) : folder_(folder) {
    fs::copy(BILLORA_SAMPLE_CONTENT, folder / "content",
             fs::copy_options::recursive);
    const fs::path out = folder / "server.out";
    std::vector<std::string> args = {BILLORA_SERVER_BIN,
                                     "--content",
                                     (folder / "content").string(),
                                     "--db",
                                     (folder / "results.db").string(),
                                     "--listen",
                                     "127.0.0.1:0"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 1000 && pid_ > 0 && port_ == 0; ++i) {
      std::smatch match;
      const std::string text = ReadFile(out);
      if (std::regex_search(text, match, listening)) {
        port_ = std::stoi(match[1].str());
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  ~RealServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool running() const { return port_ != 0; }
  std::string Base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
  }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

class RealServerTest : public ::testing::Test {
 protected:
  RealServerTest() {
    folder_ = fs::temp_directory_path() /
              ("billora-real-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "work");
    server_ = std::make_unique<RealServer>(folder_);
  }
  ~RealServerTest() override {
    server_.reset();
    fs::remove_all(folder_);
  }

  fs::path folder_;
  std::unique_ptr<RealServer> server_;
  testing::ChannelRecorder recorder_;
  HttpSession session_;
  Waiter waiter_{recorder_.Pause(), &session_};
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
  PermanentConnection dial_;
};

TEST_F(RealServerTest, StartUpCheckThenUploads) {
  ASSERT_TRUE(server_->running());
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

  std::string text;
  for (const char* line :
       {"", "ELOZETES", "munka", "Kiss Anna (GY-12345678)-magyar-A"}) {
    text += ScrambleLine(line) + std::string("\r\n");
  }
  const fs::path package = folder_ / "work/Kiss Anna-GY-12345678.BIN";
  std::ofstream(package, std::ios::binary) << DeflateZlib(text);
  UploadState upload;
  upload.upload_id = "GY-12345678";
  EXPECT_TRUE(uploads.SendFile(upload, kPracticeSenderEmail,
                               "_Kiss Anna (GY-12345678)-magyar-A", "",
                               package));
  EXPECT_TRUE(uploads.SendFile(upload, kPracticeSenderEmail,
                               "Kiss Anna (GY-12345678)-magyar-A", "",
                               package));
  EXPECT_TRUE(upload.upload_confirmed);
  EXPECT_TRUE(fs::exists(folder_ / "work/GY-12345678.dat"));
}

#else

TEST(RealServerTest, StartUpCheckThenUploads) {
  GTEST_SKIP() << "billora-server is not part of this build";
}

#endif

}  // namespace
}  // namespace billora
