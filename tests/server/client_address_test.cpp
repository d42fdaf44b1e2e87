// Which address a request is counted and logged under: X-Forwarded-For is
// believed only from a trusted proxy, and only as far as proxies wrote it.
// A real server logs, stores and refuses under that address.

#include "server/lib/http/client_address.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace billora {
namespace {

// TrustedProxies compares addresses after bringing each to one spelling: an IPv4-mapped form
// matches its IPv4 address, and IPv6 letter case, zero groups and brackets do not matter. A dotted
// quad with leading zeros is still not taken as 127.0.0.1. An entry that is no address, such as
// "not-an-ip", matches nothing, not even its own text, and an empty set matches nothing and
// reports empty().
TEST(TrustedProxies, CompareAddressesInOneSpelling) {
  const TrustedProxies proxies({"127.0.0.1", "2001:DB8:0:0::1", "not-an-ip"});
  EXPECT_TRUE(proxies.Trusts("127.0.0.1"));
  EXPECT_TRUE(proxies.Trusts("::ffff:127.0.0.1"));
  EXPECT_TRUE(proxies.Trusts("2001:db8::1"));
  EXPECT_TRUE(proxies.Trusts("2001:0db8:0000::0001"));
  EXPECT_TRUE(proxies.Trusts("[2001:db8::1]"));
  EXPECT_FALSE(proxies.Trusts("127.0.0.2"));
  EXPECT_FALSE(proxies.Trusts("127.000.000.001"));
  EXPECT_FALSE(proxies.Trusts("not-an-ip"));
  EXPECT_FALSE(proxies.Trusts(""));
  EXPECT_FALSE(TrustedProxies().Trusts("127.0.0.1"));
  EXPECT_TRUE(TrustedProxies().empty());
}

// One row of the ClientAddress table: `peer` is the socket's address, `forwarded_for` the raw
// X-Forwarded-For value ("" for no header), and `client` the address expected back.
struct Case {
  const char* what;
  const char* peer;
  const char* forwarded_for;
  const char* client;
};

class ClientAddressCases : public testing::TestWithParam<Case> {};

TEST_P(ClientAddressCases, Client) {
  const TrustedProxies proxies({"127.0.0.1", "10.0.0.7", "::1"});
  EXPECT_EQ(ClientAddress(GetParam().peer, GetParam().forwarded_for, proxies),
            GetParam().client);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClientAddressCases,
    testing::Values(
        Case{"direct client, no header", "203.0.113.9", "", "203.0.113.9"},
        Case{"untrusted peer's header is not believed", "203.0.113.9",
             "198.51.100.1", "203.0.113.9"},
        Case{"untrusted peer naming a proxy", "203.0.113.9", "127.0.0.1",
             "203.0.113.9"},
        Case{"a mapped peer in its IPv4 spelling", "::ffff:203.0.113.9", "",
             "203.0.113.9"},
        Case{"an IPv6 peer in its one spelling", "2001:DB8:0::0:1", "",
             "2001:db8::1"},
        Case{"trusted proxy, no header", "127.0.0.1", "", "127.0.0.1"},
        Case{"trusted proxy names the client", "127.0.0.1", "203.0.113.9",
             "203.0.113.9"},
        Case{"trusted proxy through a mapped address", "::ffff:127.0.0.1",
             "203.0.113.9", "203.0.113.9"},
        Case{"client's own entries on the left are ignored", "127.0.0.1",
             "6.6.6.6, 198.51.100.1 ,203.0.113.9", "203.0.113.9"},
        Case{"trusted proxies on the right are skipped", "127.0.0.1",
             "6.6.6.6, 203.0.113.9, 10.0.0.7", "203.0.113.9"},
        Case{"every entry a proxy: the left-most", "127.0.0.1",
             "10.0.0.7, 127.0.0.1", "10.0.0.7"},
        Case{"IPv6 client in one spelling", "::1", "2001:DB8:0::0:5",
             "2001:db8::5"},
        Case{"bracketed IPv6 client", "127.0.0.1", "[2001:db8::5]",
             "2001:db8::5"},
        Case{"mapped client is logged as IPv4", "127.0.0.1",
             "::ffff:203.0.113.9", "203.0.113.9"},
        Case{"a host name gives the peer", "127.0.0.1", "evil.example",
             "127.0.0.1"},
        Case{"an address with a port gives the peer", "127.0.0.1",
             "203.0.113.9:4711", "127.0.0.1"},
        Case{"garbage on the right gives the peer", "127.0.0.1",
             "203.0.113.9, x\r\nX-Evil: 1", "127.0.0.1"},
        Case{"garbage behind a proxy entry gives the peer", "127.0.0.1",
             "bogus, 10.0.0.7", "127.0.0.1"},
        Case{"an empty entry gives the peer", "127.0.0.1", "203.0.113.9, ",
             "127.0.0.1"},
        Case{"a line of blanks gives the peer", "127.0.0.1", "  ", "127.0.0.1"},
        Case{"forged header cannot make an untrusted peer trusted",
             "198.51.100.1", "127.0.0.1, 10.0.0.7", "198.51.100.1"}),
    [](const testing::TestParamInfo<Case>& info) {
      // Gtest takes only letters, digits and underscores in a parameter name, so every other
      // character of `what` is dropped: "direct client, no header" becomes "directclientnoheader".
      std::string name;
      for (const char* c = info.param.what; *c; ++c) {
        // The cast keeps std::isalnum defined for bytes above 127, which a plain char would pass
        // as negative values.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

class BehindAProxy : public test::ServerFixture {
 protected:
  std::vector<std::string> ServerArgs() override {
    return {"--trusted-proxy", "127.0.8.9"};
  }

  // The status of the answer to `request`, sent from `source`.
  int Answer(const char* source, const std::string& request) const {
    test::RawConnection connection(server_->port(), source);
    if (!connection.Send(request)) return 0;
    const std::string answer = connection.ReadAll(10);
    // The three status digits follow "HTTP/1.1 ". A failed send or an answer too short for a
    // status line gives 0, which fails the expectation instead of reading past the end.
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
  }

  // Whether the server's log comes to hold `text` (it is written in
  // batches, so it is read again for a while).
  bool Logged(const std::string& text) const {
    // 200 tries 50 ms apart give the batched log about ten seconds to show the text.
    for (int i = 0; i < 200; ++i) {
      if (server_->ErrorOutput().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

// A practice upload through the proxy is stored with its forwarded address as remote_address, not
// with the proxy's own 127.0.8.9.
TEST_F(BehindAProxy, UploadsAreStoredAndRefusedUnderTheClientsAddress) {
  const std::string upload = "email=a%40b.hu&name=Kis+Anna&message=x";
  EXPECT_EQ(
      Answer("127.0.8.9", test::PostHead("/feltoltes/gyakorlas", upload.size(),
                                         "X-Forwarded-For: 192.0.2.45\r\n"
                                         "Connection: close\r\n") +
                              upload),
      200);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM submissions WHERE "
                        "remote_address = '192.0.2.45'"),
            1);

  // A competition upload through the proxy is refused with 403, and the refusal must be logged
  // under the forwarded 192.0.2.46.
  const std::string forged =
      "email=a&name=Verseny+Vera+%28VA1234%29-v-magyar-KOZ&message=x&proof=" +
      std::string(64, '0');
  EXPECT_EQ(
      Answer("127.0.8.9", test::PostHead("/feltoltes/verseny", forged.size(),
                                         "X-Forwarded-For: 192.0.2.46\r\n"
                                         "Connection: close\r\n") +
                              forged),
      403);
  EXPECT_TRUE(Logged("competition upload from 192.0.2.46 refused"))
      << server_->ErrorOutput();
  // No log line names the proxy's address as an upload's source, whether the upload was stored or
  // refused.
  EXPECT_EQ(server_->ErrorOutput().find("upload from 127.0.8.9"),
            std::string::npos);
}

// A head refused for its size is still logged with its client: a direct sender by its own address,
// and a sender behind the proxy by the X-Forwarded-For value that came before the oversized line.
TEST_F(BehindAProxy, ARefusedHeadIsLoggedUnderItsClient) {
  // A header line over the library's limit breaks the head.
  const std::string broken = "X-Long: " + std::string(9000, 'a') + "\r\n\r\n";
  EXPECT_EQ(
      Answer("127.0.8.7",
             "GET /eredmenyek/gyakorlas HTTP/1.1\r\nHost: x\r\n" + broken),
      400);
  EXPECT_TRUE(Logged(" 127.0.8.7 GET /eredmenyek/gyakorlas 400 "))
      << server_->ErrorOutput();
  // Through the proxy, its word on the client comes before the fault.
  EXPECT_EQ(Answer("127.0.8.9",
                   "GET /eredmenyek/verseny HTTP/1.1\r\nHost: x\r\n"
                   "X-Forwarded-For: 192.0.2.47\r\n" +
                       broken),
            400);
  EXPECT_TRUE(Logged(" 192.0.2.47 GET /eredmenyek/verseny 400 "))
      << server_->ErrorOutput();
}

}  // namespace
}  // namespace billora
