// The contestant list carries the password verifiers, so it is published
// only from the competition's opening time: before it the list is not
// there, from the event loop and from the full server alike, while the
// rest of the content is served as ever.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/online/package_codec.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kList = "/bq/lista.dat27";
constexpr const char* kBucket = "/bq/lista-0.dat27";

class ContestantListOpening : public testing::Test {
 protected:
  // A server whose settings.txt ends with `line` (none when empty).
  std::unique_ptr<test::ServerProcess> Start(const std::string& line,
                                             const std::string& name) {
    const fs::path folder = temp_.path() / name;
    test::ServerSetup setup = test::FreshServerSetup(
        BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, folder);
    const fs::path settings = setup.content / "settings.txt";
    test::WriteWholeFile(settings, test::ReadWholeFile(settings) + line);
    auto server = std::make_unique<test::ServerProcess>(std::move(setup));
    server->Start();
    return server;
  }

  test::ScratchFolder temp_{"billora-server-test"};
};

TEST_F(ContestantListOpening, TheListIsThereOnlyFromTheOpeningTime) {
  struct Case {
    const char* name;
    std::string line;
    int whole;  // the list asked for whole: the event loop answers
    int part;   // one range of it: the full server answers
  };
  const Case cases[] = {
      {"no opening time", "", 200, 206},
      {"opened", "competition_opens = 2020-03-14 09:00 +01:00\n", 200, 206},
      {"not yet", "competition_opens = 2200-03-14 09:00 +01:00\n", 404, 404},
  };
  for (const Case& c : cases) {
    const auto server = Start(c.line, c.name);
    ASSERT_TRUE(server->Running()) << c.name << server->ErrorOutput();
    httplib::Client client("127.0.0.1", server->port());
    // The index, then the one bucket of the sample's three contestants.
    for (const char* path : {kList, kBucket}) {
      const std::string row = std::string(c.name) + " " + path;
      const httplib::Result whole = client.Get(path);
      ASSERT_TRUE(whole) << row;
      EXPECT_EQ(whole->status, c.whole) << row;
      const httplib::Result part = client.Get(path, {{"Range", "bytes=0-9"}});
      ASSERT_TRUE(part) << row;
      EXPECT_EQ(part->status, c.part) << row;
      if (c.whole == 200) {
        const Expected<PackageContent> list = DecodePackage(whole->body);
        ASSERT_TRUE(list) << row;
        if (path == kList) {
          EXPECT_EQ(list->payload, std::vector<std::string>{"BQC1;0"}) << row;
        } else {
          ASSERT_EQ(list->payload.size(), 3u) << row;
          EXPECT_EQ(list->payload[0].rfind("VA1234 $argon2id$", 0), 0u) << row;
        }
      } else {
        // Nothing of the list in the refusal.
        EXPECT_EQ(whole->body.find("argon2id"), std::string::npos) << row;
        EXPECT_EQ(whole->body.find("BQC1"), std::string::npos) << row;
        EXPECT_EQ(part->body.find("argon2id"), std::string::npos) << row;
      }
    }
    // The rest of the content does not wait for the opening.
    for (const char* path : {"/bq/g.bin", "/bq/lista.txt27", "/bq/nevsor2"}) {
      const httplib::Result other = client.Get(path);
      ASSERT_TRUE(other) << c.name << path;
      EXPECT_EQ(other->status, 200) << c.name << path;
    }
  }
}

TEST_F(ContestantListOpening, AnOpeningTimeWithoutItsOffsetStopsTheStart) {
  const auto server =
      Start("competition_opens = 2026-03-14 09:00\n", "no offset");
  EXPECT_FALSE(server->Running());
  EXPECT_NE(server->ErrorOutput().find("settings.txt, line 9"),
            std::string::npos)
      << server->ErrorOutput();
}

}  // namespace
}  // namespace billora
