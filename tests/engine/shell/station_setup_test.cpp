#include "engine/shell/station_setup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/online/member_sealing.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "tests/support/memory_cap.h"

namespace billora {
namespace {

TEST(StationSetup, ReadsTheStationLinesAfterTheFirstTwo) {
  const std::string classroom = std::string(kClassroomStartLabel) + "igen";
  const std::string password =
      std::string(kTeacherPasswordLabel) + "$argon2id$v=19$x";
  EXPECT_EQ(ParseStationSetup({"a", "b", classroom, password}),
            (StationSetup{true, "$argon2id$v=19$x"}));
  // Lines 1 and 2 belong to the installation settings.
  EXPECT_EQ(ParseStationSetup({classroom, password}), StationSetup{});
  EXPECT_FALSE(
      ParseStationSetup({"a", "b", std::string(kClassroomStartLabel) + "nem"})
          .classroom_start);
  EXPECT_TRUE(
      ParseStationSetup({"a", "b", std::string(kClassroomStartLabel) + "IGEN"})
          .classroom_start);
}

TEST(StationSetup, WritingKeepsTheInstallationLines) {
  const std::vector<std::string> original = {
      std::string(kShortTaskRepeatsLabel) + "5",
      std::string(kLongNamesLabel) + "igen"};
  const StationSetup setup{true, "HASH"};
  const std::vector<std::string> written = WithStationSetup(original, setup);
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[0], original[0]);
  EXPECT_EQ(written[1], original[1]);
  EXPECT_EQ(ParseStationSetup(written), setup);
  EXPECT_EQ(ParseSetupLines(written).short_task_repeats, 5);
  // Written again: replaced in place, not appended.
  const std::vector<std::string> again =
      WithStationSetup(written, StationSetup{false, "H2"});
  EXPECT_EQ(again.size(), 4u);
  EXPECT_EQ(ParseStationSetup(again), (StationSetup{false, "H2"}));
  // A new file gets the installation defaults.
  const std::vector<std::string> fresh = WithStationSetup({}, setup);
  EXPECT_EQ(ParseSetupLines(fresh), SetupSettings{});
  EXPECT_EQ(ParseStationSetup(fresh), setup);
}

// The lab's lines travel with the file: written once, replaced in place, and
// kept when billora-station later changes only the password.
TEST(StationSetup, LabLinesAreReadAndReplacedInPlace) {
  StationSetup lab{true, "HASH", "/srv/billora", "billora-tanar"};
  const std::vector<std::string> written = WithStationSetup({}, lab);
  ASSERT_EQ(written.size(), 6u);
  EXPECT_EQ(written[4], std::string(kLabDataRootLabel) + "/srv/billora");
  EXPECT_EQ(written[5], std::string(kLabTeachersGroupLabel) + "billora-tanar");
  EXPECT_EQ(ParseStationSetup(written), lab);

  StationSetup moved = lab;
  moved.lab_data_root = "/srv/lab2";
  const std::vector<std::string> again = WithStationSetup(written, moved);
  EXPECT_EQ(again.size(), 6u);
  EXPECT_EQ(ParseStationSetup(again), moved);

  StationSetup password_only = ParseStationSetup(again);
  password_only.teacher_password_hash = "H2";
  EXPECT_EQ(
      ParseStationSetup(WithStationSetup(again, password_only)).lab_data_root,
      "/srv/lab2");
}

TEST(StationSetup, PasswordIsKeptOnlyAsASaltedHash) {
  const std::string hash = SaltedPasswordHash("tan\xE1r-2026");
  ASSERT_FALSE(hash.empty());
  EXPECT_EQ(hash.find("tan\xE1r"), std::string::npos);
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_NE(SaltedPasswordHash("tan\xE1r-2026"), hash);  // salted
  EXPECT_TRUE(PasswordMatchesHash(hash, "tan\xE1r-2026").value_or(false));
  EXPECT_FALSE(PasswordMatchesHash(hash, "tanar-2026").value_or(true));
  EXPECT_FALSE(PasswordMatchesHash(hash, "").value_or(true));
  EXPECT_FALSE(PasswordMatchesHash("", "").value_or(true));
  EXPECT_FALSE(PasswordMatchesHash("not a hash", "x").value_or(true));
}

// The file is readable by every account: a guess at the teacher password
// must cost what a guess at a member ID costs, and hashes written by the
// earlier, cheaper setup still open the teacher tools.
TEST(StationSetup, TeacherPasswordCostsWhatAMemberGuessCosts) {
  const std::string hash = TeacherPasswordHash("tan\xE1r-2026");
  const MemberLimits member = SealingMemberLimits();
  const std::string cost = "$m=" + std::to_string(member.memlimit / 1024) +
                           ",t=" + std::to_string(member.opslimit) + ",";
  EXPECT_NE(hash.find(cost), std::string::npos) << hash;
  EXPECT_TRUE(PasswordMatchesHash(hash, "tan\xE1r-2026").value_or(false));
  const std::string earlier = SaltedPasswordHash("tan\xE1r-2026");
  EXPECT_EQ(earlier.find(cost), std::string::npos) << earlier;
  EXPECT_TRUE(PasswordMatchesHash(earlier, "tan\xE1r-2026").value_or(false));
}

// Not enough memory is not a wrong password: the teacher would be told the
// right password is wrong.
TEST(StationSetup, AHashWhoseMemoryCannotBeHadIsAnErrorNotAMismatch) {
  if (std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1') {
    GTEST_SKIP() << "with overcommit always on, 4 TiB would be granted";
  }
  std::string hash = SaltedPasswordHash("tan\xE1r-2026");
  // 4 TiB, the most argon2id takes: no machine grants it.
  const std::size_t limits = hash.find("$m=");
  ASSERT_NE(limits, std::string::npos) << hash;
  hash.replace(limits, hash.find('$', limits + 1) - limits,
               "$m=4294967295,t=1,p=1");
  const Expected<bool> matched = PasswordMatchesHash(hash, "tan\xE1r-2026");
  ASSERT_FALSE(matched);
  EXPECT_EQ(matched.error_kind(), ErrorKind::kOutOfMemory) << matched.error();
}

// As under "ulimit -v": the teacher hash's 256 MiB cannot be had.
TEST(StationSetup, TheTeacherHashUnderAMemoryCapIsAnErrorNotAMismatch) {
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "a cap on the address space breaks AddressSanitizer";
  }
  const std::string hash = TeacherPasswordHash("tan\xE1r-2026");
  ASSERT_FALSE(hash.empty());
  const std::optional<int> code = test::RunWithAddressSpaceCap(128u << 20, [&] {
    const Expected<bool> matched = PasswordMatchesHash(hash, "tan\xE1r-2026");
    if (matched) return *matched ? 1 : 2;
    return matched.error_kind() == ErrorKind::kOutOfMemory ? 3 : 4;
  });
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 3) << "1 matched, 2 a mismatch, 4 another error";
}

}  // namespace
}  // namespace billora
