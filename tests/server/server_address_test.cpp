// The addresses the server is started with: the public address it gives
// its clients when none is named, and which hosts only this machine
// reaches.

#include "server/lib/http/server_address.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/online/package_codec.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

TEST(ServerAddress, AnIpv6HostGoesInBracketsInThePublicAddress) {
  EXPECT_EQ(DefaultPublicBase("::1", 8077), "http://[::1]:8077");
  EXPECT_EQ(DefaultPublicBase("[::1]", 8077), "http://[::1]:8077");
  EXPECT_EQ(DefaultPublicBase("fd00::2", 80), "http://[fd00::2]:80");
  EXPECT_EQ(DefaultPublicBase("127.0.0.1", 8077), "http://127.0.0.1:8077");
  EXPECT_EQ(DefaultPublicBase("localhost", 1), "http://localhost:1");
}

TEST(ServerAddress, TheHostOfAUrl) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://billora.example.org", "billora.example.org"},
      {"https://billora.example.org:8443/x", "billora.example.org"},
      {"http://[::1]:8077", "::1"},
      {"http://[::1]", "::1"},
      {"http://user:secret@127.0.0.1:80/", "127.0.0.1"},
      {"http://10.0.0.7?x", "10.0.0.7"},
      {"billora.example.org", ""},
      {"http://[::1", ""},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(UrlHost(url), host) << url;
}

TEST(ServerAddress, OnlyLoopbackHostsAreLoopback) {
  for (const char* host : {"127.0.0.1", "127.3.2.1", "localhost", "LocalHost",
                           "::1", "[::1]", "::ffff:127.0.0.1"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  for (const char* host :
       {"", "0.0.0.0", "::", "10.0.0.7", "128.0.0.1", "billora.example.org",
        "fd00::2", "::ffff:10.0.0.1", "localhost.example.org", "126.0.0.1"}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

// The address the server prints and puts into the settings package, for
// "--listen ::1:0" as an organiser writes it.
TEST(ServerAddress, AServerOnIpv6LoopbackGivesAUsableAddress) {
  test::ScratchFolder temp{"billora-server-test"};
  const fs::path content =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp.path());
  const fs::path out = temp.path() / "server.out";
  test::BackgroundProcess server;
  ASSERT_TRUE(
      server.Start({BILLORA_SERVER_BIN, "--content", content.string(), "--db",
                    (temp.path() / "results.db").string(), "--listen", "::1:0"},
                   out, temp.path() / "server.err"));
  const std::regex listening(
      "listening on ::1:([0-9]+), public address http://\\[::1\\]:([0-9]+)");
  std::smatch match;
  std::string printed;
  for (int i = 0; i < 500 && !std::regex_search(printed, match, listening);
       ++i) {
    ASSERT_TRUE(server.Running())
        << test::ReadWholeFile(temp.path() / "server.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    printed = test::ReadWholeFile(out);
  }
  ASSERT_FALSE(match.empty()) << printed;
  EXPECT_EQ(match[1].str(), match[2].str());
  httplib::Client client("::1", std::stoi(match[1].str()));
  const httplib::Result settings = client.Get("/bq/g.bin");
  ASSERT_TRUE(settings);
  const Expected<PackageContent> decoded = DecodePackage(settings->body);
  ASSERT_TRUE(decoded && !decoded->payload.empty());
  EXPECT_EQ(decoded->payload[0],
            "http://[::1]:" + match[1].str() + "/feltoltes/gyakorlas");
}

}  // namespace
}  // namespace billora
