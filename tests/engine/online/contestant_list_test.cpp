#include "engine/online/contestant_list.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/online/upload_proof.h"
#include "tests/support/memory_cap.h"

namespace billora {
namespace {

// A mismatch reads false and an error reads the opposite of what is
// expected, so that neither passes for the other.
bool Admits(const std::vector<std::string>& payload, std::string_view id,
            std::string_view password) {
  return ContestantPasswordMatches(payload, id, password).value_or(false);
}
bool Refuses(const std::vector<std::string>& payload, std::string_view id,
             std::string_view password) {
  return !ContestantPasswordMatches(payload, id, password).value_or(true);
}

// A verifier at libsodium's least cost: what is tested here does not
// depend on the cost, and the published one takes a second a check.
std::string CheapLine(std::string_view id, std::string_view password) {
  if (sodium_init() < 0) return {};
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_MIN, 8192,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return std::string(id) + " " + hash;
}

// A real verifier with its limits part replaced: the hash no longer fits,
// but the limits are read before anything is run.
std::string WithLimits(const std::string& verifier, const std::string& limits) {
  const std::size_t start = verifier.find("$m=") + 1;
  const std::size_t end = verifier.find('$', start);
  return verifier.substr(0, start) + limits + verifier.substr(end);
}

TEST(ContestantList, AdmitsExactlyTheIdAndPasswordOfALine) {
  const std::string line = ContestantListLine("AB1234", "jel5x");
  ASSERT_EQ(line.rfind("AB1234 $argon2id$", 0), 0u);
  EXPECT_EQ(line.find("jel5x"), std::string::npos);
  const std::vector<std::string> payload = {CheapLine("ZZ9999", "other"), line,
                                            ""};
  struct Case {
    const char* id;
    const char* password;
    bool admitted;
  };
  const Case cases[] = {
      {"AB1234", "jel5x", true}, {"AB1234", "jel5y", false},
      {"AB1234", "", false},     {"AB123", "jel5x", false},
      {"ZZ9999", "other", true}, {"ZZ9999", "jel5x", false},
      {"", "jel5x", false},
  };
  for (const Case& c : cases) {
    const Expected<bool> admitted =
        ContestantPasswordMatches(payload, c.id, c.password);
    ASSERT_TRUE(admitted) << admitted.error();
    EXPECT_EQ(*admitted, c.admitted) << c.id << " " << c.password;
  }
  // The same line with a trailing space does not match.
  EXPECT_TRUE(Refuses({line + " "}, "AB1234", "jel5x"));
  // Nor does a list that carries the password itself, or a cut verifier.
  EXPECT_TRUE(Refuses({"AB1234 jel5x"}, "AB1234", "jel5x"));
  EXPECT_TRUE(Refuses({line.substr(0, line.size() - 1)}, "AB1234", "jel5x"));
}

// The check makes the hash again instead of handing the string to
// crypto_pwhash_str_verify: both must agree on every verifier the tools
// write, at every limit.
TEST(ContestantList, AgreesWithLibsodiumOnItsOwnVerifiers) {
  ASSERT_GE(sodium_init(), 0);
  struct Limits {
    unsigned long long ops;
    std::size_t mem;
  };
  for (const Limits limits :
       {Limits{1, 8192}, Limits{2, 8u << 20}, Limits{4, 1u << 20}}) {
    char hash[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str_alg(hash, "k\xF6rte", 5, limits.ops, limits.mem,
                                    crypto_pwhash_ALG_ARGON2ID13),
              0);
    const std::vector<std::string> payload = {std::string("VB2025 ") + hash};
    for (const char* typed : {"k\xF6rte", "korte"}) {
      const bool libsodium =
          crypto_pwhash_str_verify(hash, typed, std::strlen(typed)) == 0;
      const Expected<bool> ours =
          ContestantPasswordMatches(payload, "VB2025", typed);
      ASSERT_TRUE(ours) << ours.error();
      EXPECT_EQ(*ours, libsodium) << hash << " " << typed;
    }
  }
}

// A tampered list cannot make the station allocate gigabytes or run for
// minutes: such a verifier is refused before anything is computed.
TEST(ContestantList, AVerifierBeyondTheLimitsIsRefusedAtOnce) {
  const std::string real = CheapLine("VA1234", "alma5");
  struct Case {
    const char* limits;
    const char* what;
  };
  const Case cases[] = {
      {"m=4194304,t=3,p=1", "4 GiB"},
      {"m=524289,t=3,p=1", "1 KiB over 512 MiB"},
      {"m=65536,t=4294967295,p=1", "2^32 - 1 passes"},
      {"m=65536,t=11,p=1", "one pass too many"},
      {"m=65536,t=2,p=4", "four lanes"},
      {"m=18014398509481984,t=2,p=1", "2^54 KiB, 0 bytes in 64 bits"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const Expected<bool> admitted = ContestantPasswordMatches(
        {WithLimits(real, c.limits)}, "VA1234", "alma5");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(admitted) << c.what;
    EXPECT_EQ(admitted.error_kind(), ErrorKind::kTooLarge) << c.what;
    EXPECT_LT(took, std::chrono::seconds(2)) << c.what;
  }
  // The published limits themselves are within them.
  EXPECT_LE(kContestantPasswordOpsLimit, VerifierLimits{}.max_opslimit);
  EXPECT_EQ(kContestantPasswordMemLimit, VerifierLimits{}.max_memlimit);
}

// A list can repeat an ID, but the slow check runs once: on its first line.
TEST(ContestantList, OnlyTheFirstLineOfAnIdIsChecked) {
  const std::string wrong = CheapLine("VA1234", "korte");
  const std::string right = CheapLine("VA1234", "alma5");
  EXPECT_TRUE(Refuses({wrong, right}, "VA1234", "alma5"));
  EXPECT_TRUE(Admits({right, wrong}, "VA1234", "alma5"));
  // A line with a blank after the verifier is not the ID's line.
  EXPECT_TRUE(Refuses({wrong + " ", right}, "VA1234", "korte"));
  EXPECT_TRUE(Admits({wrong + " ", right}, "VA1234", "alma5"));
}

// Not enough memory is not a wrong password.
TEST(ContestantList, AnAllocationThatFailsIsAnErrorNotAMismatch) {
  if (std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1') {
    GTEST_SKIP() << "with overcommit always on, 4 TiB would be granted";
  }
  const std::string real = CheapLine("VA1234", "alma5");
  // 4 TiB, the most argon2id takes: no machine grants it.
  VerifierLimits unbounded;
  unbounded.max_memlimit = crypto_pwhash_MEMLIMIT_MAX;
  const Expected<bool> admitted = ContestantPasswordMatches(
      {WithLimits(real, "m=4294967295,t=1,p=1")}, "VA1234", "alma5", unbounded);
  ASSERT_FALSE(admitted);
  EXPECT_EQ(admitted.error_kind(), ErrorKind::kOutOfMemory) << admitted.error();
}

// As under "ulimit -v 400000": the published verifier's 512 MiB cannot be
// had, and the right password must not read as wrong.
TEST(ContestantList, TheRealVerifierUnderAMemoryCapIsAnErrorNotAMismatch) {
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "a cap on the address space breaks AddressSanitizer";
  }
  // The published limits (upload_proof.h); the hash need not fit, as the
  // memory is asked for first.
  const std::vector<std::string> payload = {
      WithLimits(CheapLine("VA1234", "alma5"), "m=524288,t=3,p=1")};
  const std::optional<int> code = test::RunWithAddressSpaceCap(256u << 20, [&] {
    const Expected<bool> admitted =
        ContestantPasswordMatches(payload, "VA1234", "alma5");
    if (admitted) return *admitted ? 1 : 2;
    return admitted.error_kind() == ErrorKind::kOutOfMemory ? 3 : 4;
  });
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 3) << "1 admitted, 2 a mismatch, 4 another error";
}

TEST(ContestantList, TheIndexLineSaysHowManyBucketBits) {
  EXPECT_EQ(ContestantIndexLine(8), "BQC1;8");
  EXPECT_EQ(ParseContestantIndexLine("BQC1;8"), 8u);
  EXPECT_EQ(ParseContestantIndexLine("BQC1;0"), 0u);
  EXPECT_EQ(ParseContestantIndexLine("BQC1;20"), 20u);
  for (const char* bad : {"BQC1;21", "BQC1;", "BQC1;x", "BQC1;8 ", "BQC2;8",
                          "VA1234 $argon2id$v=19$m=8,t=1,p=1$a$b"}) {
    EXPECT_FALSE(ParseContestantIndexLine(bad)) << bad;
  }
}

// A national list comes in buckets of about eight lines, none much larger,
// and the station finds the ID's line in the bucket its address names.
TEST(ContestantList, BucketsStaySmallAsTheListGrows) {
  struct Case {
    std::size_t contestants;
    unsigned bits;
  };
  for (const Case c :
       {Case{1, 0}, Case{8, 0}, Case{9, 1}, Case{2000, 8}, Case{20000, 12}}) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < c.contestants; ++i) {
      std::string digits = std::to_string(100000 + i);
      ids.push_back("V" + digits.substr(digits.size() - 5));
    }
    const unsigned bits = ContestantBucketBits(ids);
    EXPECT_GE(bits, c.bits) << c.contestants;
    EXPECT_LE(bits, c.bits + 1) << c.contestants;
    std::map<std::uint32_t, std::size_t> lines;
    std::size_t fullest = 0;
    for (const std::string& id : ids) {
      const std::uint32_t bucket = ContestantBucket(id, bits);
      EXPECT_LT(bucket, std::uint32_t{1} << bits);
      fullest = std::max(fullest, ++lines[bucket]);
    }
    EXPECT_LE(fullest, kMaxContestantLinesPerBucket) << c.contestants;
  }
  EXPECT_EQ(ContestantBucketSuffixOf(0x2a, 8), "-2a.dat27");
  EXPECT_EQ(ContestantBucketSuffixOf(0, 0), "-0.dat27");
  EXPECT_EQ(ContestantBucketSuffixOf(0x5, 9), "-005.dat27");
  EXPECT_EQ(ContestantBucketSuffix("VA1234", 8),
            ContestantBucketSuffixOf(ContestantBucket("VA1234", 8), 8));
  // The bucket is the hash's leading bits: one bit more splits a bucket
  // in two.
  EXPECT_EQ(ContestantBucket("VA1234", 9) >> 1, ContestantBucket("VA1234", 8));
}

}  // namespace
}  // namespace billora
