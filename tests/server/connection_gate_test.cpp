// The count of open connections, overall and per client address.

#include "server/lib/http/connection_gate.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

TEST(ConnectionGate, AnAddressHoldsItsShareAndTheServerItsCap) {
  ConnectionGate gate(4, 2, TrustedProxies({"10.0.0.9"}));
  EXPECT_EQ(gate.Admit(10, "10.0.0.1"), Admission::kAdmitted);
  EXPECT_EQ(gate.Admit(11, "10.0.0.1"), Admission::kAdmitted);
  EXPECT_EQ(gate.Admit(12, "10.0.0.1"), Admission::kAddressFull);
  // A trusted proxy carries many clients: no share of its own.
  EXPECT_EQ(gate.Admit(13, "10.0.0.9"), Admission::kAdmitted);
  EXPECT_EQ(gate.Admit(14, "10.0.0.9"), Admission::kAdmitted);
  EXPECT_EQ(gate.Admit(15, "10.0.0.9"), Admission::kServerFull);
  EXPECT_EQ(gate.Admit(15, "10.0.0.2"), Admission::kServerFull);
  // After an idle connection was shed for it.
  EXPECT_EQ(gate.Admit(15, "10.0.0.2", /*over_cap=*/true),
            Admission::kAdmitted);
  // over_cap let a fifth connection in past the cap of 4.
  EXPECT_EQ(gate.open(), 5);

  // Release is keyed by the connection number, so a repeat or a number never admitted changes
  // nothing, and open() drops only from 5 to 4.
  gate.Release(10);
  gate.Release(10);  // once only
  gate.Release(99);  // never admitted
  EXPECT_EQ(gate.open(), 4);
  gate.Release(15);
  EXPECT_EQ(gate.Admit(12, "10.0.0.1"), Admission::kAdmitted);
}

// An IPv4 address counts as itself, a mapped one as its IPv4 form, and an IPv6 address by its
// first four groups as a /64. So 2001:db8::1 and 2001:db8::2 share a per-address limit of 1, while
// 2001:db8:0:1::2 has its own.
TEST(AddressKey, AnIpv6HostCountsByItsSlash64) {
  EXPECT_EQ(AddressKey("192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(AddressKey("2001:db8:1:2:aaaa::1"), "2001:db8:1:2::/64");
  EXPECT_EQ(AddressKey("2001:db8:1:2:bbbb:cccc:dddd:eeee"),
            "2001:db8:1:2::/64");
  EXPECT_EQ(AddressKey("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(AddressKey(""), "");

  ConnectionGate gate(10, 1, TrustedProxies());
  EXPECT_EQ(gate.Admit(3, "2001:db8::1"), Admission::kAdmitted);
  EXPECT_EQ(gate.Admit(4, "2001:db8::2"), Admission::kAddressFull);
  EXPECT_EQ(gate.Admit(4, "2001:db8:0:1::2"), Admission::kAdmitted);
}

struct CapCase {
  int configured;
  int open_file_limit;
  int cap;
};

class ConnectionCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(ConnectionCapTest, LeavesRoomForTheServersOwnFiles) {
  EXPECT_EQ(ConnectionCap(GetParam().configured, GetParam().open_file_limit),
            GetParam().cap);
}

// With 0 configured, the cap is the open-file limit less 64, e.g. 1024 gives 960. A configured
// value is kept only up to that bound, so 5000 becomes 960, and a limit of 40 still yields 16.
INSTANTIATE_TEST_SUITE_P(Caps, ConnectionCapTest,
                         testing::Values(CapCase{0, 1024, 960},
                                         CapCase{0, 65536, 65472},
                                         CapCase{100, 1024, 100},
                                         // Not beyond what the limit allows.
                                         CapCase{5000, 1024, 960},
                                         CapCase{0, 40, 16}));

}  // namespace
}  // namespace billora
