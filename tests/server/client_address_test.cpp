// Which address a request is counted and logged under: X-Forwarded-For is
// believed only from a trusted proxy, and only as far as proxies wrote it.

#include "server/lib/http/client_address.h"

#include <gtest/gtest.h>

#include <cctype>

namespace billora {
namespace {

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
      std::string name;
      for (const char* c = info.param.what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace billora
