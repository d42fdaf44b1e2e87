// Requests with a Range header against a real server: one range of a
// content file is served as a part, several ranges (overlapping or not) get
// the whole body once, and nothing the server makes anew for each request
// (boards, pages, the CSV) is served in parts.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <random>
#include <string>

#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace billora::test {
namespace {

// The directory package, made from schools.txt.
constexpr const char* kDirectory = "/bq/nevsor2";

// "bytes=0-,0-,…": 2,700 ranges of the whole body, just under the
// library's limit of 8 KB for a header line.
std::string OverlappingRanges() {
  std::string ranges = "bytes=0-";
  for (int i = 1; i < 2700; ++i) ranges += ",0-";
  return ranges;
}

int StatusOf(const std::string& bytes) {
  return bytes.starts_with("HTTP/1.1 ") && bytes.size() > 12
             ? std::stoi(bytes.substr(9, 3))
             : 0;
}

// The most memory the process has held, from /proc; -1 when unreadable.
long long PeakMemoryKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6));
  }
  return -1;
}

class ByteRanges : public ServerFixture {
 protected:
  // A directory package of some 100 KB: letters at random do not compress,
  // so thousands of copies of it are hundreds of megabytes.
  void PrepareContent(const fs::path& content) override {
    std::mt19937 random(25);
    std::ofstream schools(content / "schools.txt", std::ios::trunc);
    for (int i = 0; i < 3000; ++i) {
      std::string name(40, ' ');
      for (char& c : name) c = static_cast<char>('a' + random() % 26);
      schools << name << "\n";
    }
  }
};

TEST_F(ByteRanges, ThousandsOfOverlappingRangesGetTheWholeBodyOnce) {
  const httplib::Result whole = Get(kDirectory);
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->status, 200);
  ASSERT_GT(whole->body.size(), 50'000u);
  const long long peak_before = PeakMemoryKiB(server_->pid());
  ASSERT_GT(peak_before, 0);

  for (int i = 0; i < 4; ++i) {
    RawConnection attacker(server_->port());
    ASSERT_TRUE(attacker.Send(
        std::string("GET ") + kDirectory + " HTTP/1.1\r\nHost: x\r\nRange: " +
        OverlappingRanges() + "\r\nConnection: close\r\n\r\n"));
    const std::string answer = attacker.ReadAll();
    EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 300);
    EXPECT_LT(answer.size(), whole->body.size() + 1024) << i;
    EXPECT_TRUE(answer.ends_with(whole->body)) << i;
  }
  // Each of the library's multipart answers would be some 270 MB.
  const long long grown_kib = PeakMemoryKiB(server_->pid()) - peak_before;
  EXPECT_LT(grown_kib, 50 * 1024)
      << "peak memory grew by " << grown_kib << " KiB";
  EXPECT_TRUE(server_->Running());
}

TEST_F(ByteRanges, OnlyOneRangeOfAContentFileIsServedAsAPart) {
  struct Case {
    const char* what;
    std::string path;
    std::string range;
    bool part;  // 206 with bytes 0-9, else 200 with the whole body
  };
  const Case cases[] = {
      {"one range of a package", kDirectory, "bytes=0-9", true},
      {"two ranges of a package", kDirectory, "bytes=0-9,20-29", false},
      {"overlapping ranges of a package", kDirectory, "bytes=0-9,5-14", false},
      {"the practice board", "/eredmenyek/gyakorlas", "bytes=0-9", false},
      {"the competition board", "/eredmenyek/verseny", "bytes=0-9", false},
      {"a board's CSV", "/eredmenyek/gyakorlas.csv", "bytes=0-9", false},
      {"an upload page", "/feltoltes/gyakorlas", "bytes=0-9", false},
      {"the index page", "/", "bytes=0-9", false},
  };
  for (const Case& c : cases) {
    const httplib::Result whole = Get(c.path);
    ASSERT_TRUE(whole) << c.what;
    ASSERT_EQ(whole->status, 200) << c.what;
    ASSERT_GT(whole->body.size(), 30u) << c.what;
    const httplib::Result ranged =
        Client().Get(c.path.c_str(), {{"Range", c.range}});
    ASSERT_TRUE(ranged) << c.what;
    if (c.part) {
      EXPECT_EQ(ranged->status, 206) << c.what;
      EXPECT_EQ(ranged->body, whole->body.substr(0, 10)) << c.what;
      EXPECT_EQ(ranged->get_header_value("Content-Range"),
                "bytes 0-9/" + std::to_string(whole->body.size()))
          << c.what;
    } else {
      EXPECT_EQ(ranged->status, 200) << c.what;
      EXPECT_EQ(ranged->body.size(), whole->body.size()) << c.what;
      EXPECT_FALSE(ranged->has_header("Content-Range")) << c.what;
    }
  }
}

}  // namespace
}  // namespace billora::test
