// Which requests the download loop answers itself: only the plainest GET,
// everything else goes to the full server.

#include "server/lib/http/quick_request.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "server/lib/http/routes.h"

namespace billora {
namespace {

struct QuickCase {
  const char* what;
  std::string bytes;
  QuickRequestKind kind;
  std::string path = "";
  bool close = false;
};

class QuickRequestTest : public testing::TestWithParam<QuickCase> {};

TEST_P(QuickRequestTest, Reads) {
  const QuickCase& c = GetParam();
  const QuickRequest request = ReadQuickRequest(c.bytes);
  ASSERT_EQ(request.kind, c.kind) << c.what;
  if (c.kind != QuickRequestKind::kQuick) return;
  EXPECT_EQ(request.path, c.path) << c.what;
  EXPECT_EQ(request.close, c.close) << c.what;
  EXPECT_EQ(c.bytes.substr(request.head_length), "NEXT") << c.what;
}

const std::string kGet = "GET /bq/g.bin HTTP/1.1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, QuickRequestTest,
    testing::Values(
        QuickCase{"plain", kGet + "Host: x\r\n\r\nNEXT",
                  QuickRequestKind::kQuick, "/bq/g.bin"},
        QuickCase{"no headers", kGet + "\r\nNEXT", QuickRequestKind::kQuick,
                  "/bq/g.bin"},
        QuickCase{"query dropped",
                  "GET /bq/szoveg61.binf?t=12&x=%20 HTTP/1.1\r\n\r\nNEXT",
                  QuickRequestKind::kQuick, "/bq/szoveg61.binf"},
        QuickCase{"close", kGet + "host: x\r\nConnection:  close \r\n\r\nNEXT",
                  QuickRequestKind::kQuick, "/bq/g.bin", true},
        QuickCase{"keep-alive asked",
                  kGet + "CONNECTION: keep-alive\r\n\r\nNEXT",
                  QuickRequestKind::kQuick, "/bq/g.bin", false},
        QuickCase{"close in other letters",
                  kGet + "Connection: Close\r\n\r\nNEXT",
                  QuickRequestKind::kQuick, "/bq/g.bin", false},
        QuickCase{"encoding", kGet + "Accept-Encoding: gzip\r\n\r\nNEXT",
                  QuickRequestKind::kQuick, "/bq/g.bin"},
        QuickCase{"head not whole", kGet + "Host: x\r\n",
                  QuickRequestKind::kIncomplete},
        QuickCase{"nothing yet", "", QuickRequestKind::kIncomplete},
        QuickCase{"bare LF, not whole", "GET / HTTP/1.1\nHost: x\n",
                  QuickRequestKind::kBareLineFeed},
        QuickCase{"bare LF, whole", "GET / HTTP/1.1\nHost: x\n\n",
                  QuickRequestKind::kBareLineFeed},
        QuickCase{"bare LF then CR LF end", "GET / HTTP/1.1\nHost: x\r\n\r\n",
                  QuickRequestKind::kBareLineFeed},
        QuickCase{"bare LF, CR LF empty line", "GET / HTTP/1.1\nHost: x\n\r\n",
                  QuickRequestKind::kBareLineFeed},
        QuickCase{"bare LF inside", kGet + "Host: x\n\r\n\r\n",
                  QuickRequestKind::kBareLineFeed},
        QuickCase{"POST", "POST /bq/g.bin HTTP/1.1\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"HEAD", "HEAD /bq/g.bin HTTP/1.1\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"HTTP/1.0", "GET /bq/g.bin HTTP/1.0\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"escaped path", "GET /bq/g.b%69n HTTP/1.1\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"plus in path", "GET /bq/g+bin HTTP/1.1\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"absolute form", "GET http://x/bq/g.bin HTTP/1.1\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"space in query", "GET /bq/g.bin?a b HTTP/1.1\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"body announced", kGet + "Content-Length: 3\r\n\r\nabc",
                  QuickRequestKind::kOther},
        QuickCase{"chunked", kGet + "Transfer-Encoding: chunked\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"range", kGet + "Range: bytes=0-3\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"expect", kGet + "Expect: 100-continue\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"no colon", kGet + "Host x\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"space before colon", kGet + "Host : x\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"folded header", kGet + "Host: x\r\n y\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"control in value", kGet + "Host: x\x01y\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"two Connection headers",
                  kGet + "Connection: keep-alive\r\nConnection: close\r\n\r\n",
                  QuickRequestKind::kOther},
        QuickCase{"empty line first", "\r\n" + kGet + "\r\n",
                  QuickRequestKind::kOther}),
    [](const testing::TestParamInfo<QuickCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

TEST(QuickRequestForwardedFor, IsTakenForTheLogWithoutChangingTheAnswer) {
  const QuickRequest request = ReadQuickRequest(
      "GET /bq/g.bin HTTP/1.1\r\nX-Forwarded-For:  192.0.2.1, 198.51.100.7 "
      "\r\n\r\n");
  EXPECT_EQ(request.kind, QuickRequestKind::kQuick);
  EXPECT_EQ(request.forwarded_for, "192.0.2.1, 198.51.100.7");
  EXPECT_TRUE(
      ReadQuickRequest("GET /bq/g.bin HTTP/1.1\r\n\r\n").forwarded_for.empty());
}

struct LengthCase {
  const char* what;
  std::string bytes;
  bool found;
  std::size_t head_length = 0;
  std::size_t body_length = 0;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.what; }

class AnnouncedLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(AnnouncedLengthTest, IsReadFromAWholePlainHead) {
  const std::optional<AnnouncedLength> got =
      ReadAnnouncedLength(GetParam().bytes);
  ASSERT_EQ(got.has_value(), GetParam().found);
  if (!got) return;
  EXPECT_EQ(got->head_length, GetParam().head_length);
  EXPECT_EQ(got->body_length, GetParam().body_length);
}

const std::string kPost = "POST /feltoltes/gyakorlas HTTP/1.1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Heads, AnnouncedLengthTest,
    testing::Values(
        LengthCase{"plain", kPost + "Content-Length: 12\r\n\r\nemail=", true,
                   kPost.size() + 22, 12},
        LengthCase{"bare LF", "POST / HTTP/1.1\ncontent-length:  7 \n\nab",
                   true, 37, 7},
        LengthCase{"zero", kPost + "Content-Length: 0\r\n\r\n", true,
                   kPost.size() + 21, 0},
        LengthCase{"head not whole", kPost + "Content-Length: 12\r\n", false},
        LengthCase{"no length", kPost + "Host: x\r\n\r\n", false},
        LengthCase{
            "chunked",
            kPost + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
            false},
        LengthCase{"expects 100",
                   kPost + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n",
                   false},
        LengthCase{"two lengths",
                   kPost + "Content-Length: 5\r\nContent-Length: 5\r\n\r\n",
                   false},
        LengthCase{"not a number", kPost + "Content-Length: 5x\r\n\r\n", false},
        LengthCase{"signed", kPost + "Content-Length: +5\r\n\r\n", false},
        LengthCase{"too long a number",
                   kPost + "Content-Length: 1234567890123456\r\n\r\n", false}),
    [](const testing::TestParamInfo<LengthCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

TEST(ResourcePathsWithOwnRoute, AreTheRoutesBeforeTheResources) {
  for (const char* path :
       {"/", "/feltoltes/gyakorlas", "/feltoltes/verseny", "/feltoltes/teszt",
        "/eredmenyek/gyakorlas", "/eredmenyek/verseny", "/bq/jelzo/AB12.txt",
        "/eredmenyek/gyakorlas.csv", "/eredmenyek/verseny.csv"}) {
    EXPECT_TRUE(HasOwnRoute(path)) << path;
  }
  for (const char* path :
       {"/bq/g.bin", "/bq/jelzo/.txt", "/bq/jelzo/AB12",
        "/feltoltes/gyakorlas/x", "/index.html", "/eredmenyek/gyakorlas.csvx",
        "/eredmenyek/teszt.csv"}) {
    EXPECT_FALSE(HasOwnRoute(path)) << path;
  }
}

}  // namespace
}  // namespace billora
