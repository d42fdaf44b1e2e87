// The sample content is one copy away from production, and its
// contestants' passwords are printed in the READMEs: a server that others
// reach refuses them unless told to serve them.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/online/package_codec.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Passed as --public-url, this makes the server one that others reach.
constexpr const char* kPublic = "https://billora.example.org";

// Every content folder, database and server folder a test makes lives in one scratch folder,
// temp_.
class WalkthroughContestants : public testing::Test {
 protected:
  // A content folder of billora-pack new-content, in `name`.
  fs::path NewContent(const std::string& name) {
    const fs::path folder = temp_.path() / name;
    // A failed new-content only marks the test failed, and the folder path is still returned.
    const test::ProcessResult made = Pack({"new-content", folder.string()}, "");
    EXPECT_EQ(made.exit_code, 0) << made.err;
    return folder;
  }

  test::ProcessResult Pack(const std::vector<std::string>& args,
                           const std::string& input) {
    // billora-pack always runs in the "pack" scratch folder, which is created on first use, and
    // `input` is fed to its standard input.
    const fs::path scratch = temp_.path() / "pack";
    fs::create_directories(scratch);
    return test::RunProcessWithInput(BILLORA_PACK_BIN, args, scratch, input);
  }

  std::unique_ptr<test::ServerProcess> Start(const fs::path& content,
                                             const std::string& name,
                                             std::vector<std::string> options) {
    // Each server gets its own database file, name + ".db", and its own folder, so the cases of
    // one test share no state.
    auto server = std::make_unique<test::ServerProcess>(test::ServerSetup{
        BILLORA_SERVER_BIN, content, temp_.path() / (name + ".db"),
        temp_.path() / name, std::move(options)});
    server->Start();
    return server;
  }

  test::ScratchFolder temp_{"billora-server-test"};
};

TEST_F(WalkthroughContestants, AServerOthersReachRefusesThemUnlessAllowed) {
  // The servers are given a copy of the sample content inside the scratch folder.
  const fs::path sample =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
  // A contestant of the walkthrough added again with the printed password
  // is the same contestant, however new the folder.
  const fs::path readded = NewContent("readded");
  // --force is passed, and the password is typed on standard input with its newline.
  ASSERT_EQ(
      Pack({"add-contestant", readded.string(), "VB2025", "--force"}, "korte\n")
          .exit_code,
      0);
  const fs::path own = NewContent("own");
  // This folder's contestant has a password of its own, not the one in the READMEs.
  ASSERT_EQ(Pack({"add-contestant", own.string(), "VB2025"}, "Qx7\xC3\xA9K\n")
                .exit_code,
            0);
  struct Case {
    const char* name;
    fs::path content;
    std::vector<std::string> options;
    bool starts;
  };
  // Only two cases refuse: the sample reached from outside without the allow flag, and a folder
  // whose contestant has the walkthrough password.
  const Case cases[] = {
      {"sample on loopback", sample, {}, true},
      {"sample behind a public address",
       sample,
       {"--public-url", kPublic},
       false},
      {"sample, allowed",
       sample,
       {"--public-url", kPublic, "--allow-sample-contestants"},
       true},
      {"walkthrough password again", readded, {"--public-url", kPublic}, false},
      {"own contestants", own, {"--public-url", kPublic}, true},
  };
  for (const Case& c : cases) {
    // A fresh server per case; it is destroyed at the end of the iteration.
    const auto server = Start(c.content, c.name, c.options);
    EXPECT_EQ(server->Running(), c.starts) << c.name << server->ErrorOutput();
    if (!c.starts) {
      // A refusing server's error output must name the contestant and both ways out: making new
      // content and the allow flag.
      const std::string error = server->ErrorOutput();
      EXPECT_NE(error.find("VB2025"), std::string::npos) << error;
      EXPECT_NE(error.find("billora-pack new-content"), std::string::npos)
          << error;
      EXPECT_NE(error.find("--allow-sample-contestants"), std::string::npos)
          << error;
    }
  }
}

TEST_F(WalkthroughContestants, ARunningServerDoesNotTakeThemInLater) {
  const fs::path content = NewContent("content");
  const auto server = Start(content, "server", {"--public-url", kPublic});
  ASSERT_TRUE(server->Running()) << server->ErrorOutput();
  for (const char* name : {"contestants.txt", "contestant-keys.txt"}) {
    // The sample's contestant files are copied over the running server's own content while it
    // serves.
    test::WriteWholeFile(
        content / name,
        test::ReadWholeFile(fs::path(BILLORA_SAMPLE_CONTENT) / name));
  }
  // Polls every 50 ms for up to 20 s until the server reports that it kept its content.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server->ErrorOutput().find("content not reloaded") ==
             std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(server->ErrorOutput().find("content not reloaded"),
            std::string::npos)
      << server->ErrorOutput();
  httplib::Client client("127.0.0.1", server->port());
  const httplib::Result list = client.Get("/bq/lista.dat27");
  ASSERT_TRUE(list && list->status == 200);
  // The list is decoded as the client would decode it; an empty payload shows that no sample
  // contestant was taken in.
  const Expected<PackageContent> decoded = DecodePackage(list->body);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->payload.empty());
}

}  // namespace
}  // namespace billora
