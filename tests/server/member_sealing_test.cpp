// Member lines that only the member's ID opens, and the keys kept for them.

#include "content/member_sealing.h"

#include <gtest/gtest.h>

#include "content/member_keyring.h"

namespace billora {
namespace {

// NewMemberSealing supplies the salt, and only the limits are lowered here. Two calls give
// different salts, which the tag comparison below relies on.
MemberSealing FastSealing() {
  // The real limits take a tenth of a second per derivation; the scheme is
  // the same with the smallest ones.
  MemberSealing sealing = NewMemberSealing();
  sealing.opslimit = 1;
  sealing.memlimit = 8192;
  return sealing;
}

TEST(MemberSealing, OnlyTheRightIdOpensALine) {
  const MemberSealing sealing = FastSealing();
  const Expected<MemberKey> key = DeriveMemberKey(sealing, "PK00000001");
  ASSERT_TRUE(key);
  const std::string line = SealMemberLine(*key, "Tóth Réka;;-;Iskola;KOZ");
  // The sealed line starts with the tag and ';', and the ID appears nowhere in it.
  EXPECT_EQ(line.rfind(key->tag + ";", 0), 0u);
  EXPECT_EQ(line.find("PK00000001"), std::string::npos);
  EXPECT_EQ(OpenMemberLine(*key, line), "Tóth Réka;;-;Iskola;KOZ");

  // A different ID, a prefix one character shorter and the lower-case form each derive a different
  // tag, and none of them can open the line.
  for (const char* other : {"PK00000002", "PK0000000", "pk00000001"}) {
    const Expected<MemberKey> wrong = DeriveMemberKey(sealing, other);
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->tag, key->tag) << other;
    EXPECT_FALSE(OpenMemberLine(*wrong, line)) << other;
  }
  // The same ID under another directory's salt gives another tag.
  EXPECT_NE(DeriveMemberKey(FastSealing(), "PK00000001")->tag, key->tag);

  std::string altered = line;
  // Flipping the last character must make opening fail, and so must a body of "zz" or a bare tag
  // with no ';'.
  altered.back() = altered.back() == '0' ? '1' : '0';
  EXPECT_FALSE(OpenMemberLine(*key, altered));
  EXPECT_FALSE(OpenMemberLine(*key, key->tag + ";zz"));
  EXPECT_FALSE(OpenMemberLine(*key, key->tag));
}

TEST(MemberSealing, HeaderLineRoundTripAndLimits) {
  const MemberSealing sealing = NewMemberSealing();
  const std::string header = MemberHeaderLine(sealing);
  const std::optional<MemberSealing> parsed = ParseMemberHeaderLine(header);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->salt, sealing.salt);
  EXPECT_EQ(parsed->opslimit, sealing.opslimit);
  EXPECT_EQ(parsed->memlimit, sealing.memlimit);

  const std::string salt(32, 'a');
  // Each bad header changes one thing from the good form: the leading marker, a 30-character salt,
  // a missing last field, a first limit of zero, an oversized second limit, or a field that is not
  // a number.
  for (const std::string& bad :
       {std::string("BQM2;") + salt + ";2;67108864",
        std::string("BQM1;") + salt.substr(2) + ";2;67108864",
        std::string("BQM1;") + salt + ";2",
        std::string("BQM1;") + salt + ";0;67108864",
        std::string("BQM1;") + salt + ";2;99999999999",
        std::string("BQM1;") + salt + ";x;67108864"}) {
    EXPECT_FALSE(ParseMemberHeaderLine(bad)) << bad;
  }
}

TEST(MemberKeyring, EachIdIsDerivedOnceUnderTheDirectorysSalt) {
  MemberKeyring keyring(FastSealing());
  const std::vector<std::string> ids = {"PK00000001", "PK00000002",
                                        "PK00000003", "PK00000001",
                                        "PK00000004", "PK00000005"};
  // The test requires Prepare to return a false value here. The list names PK00000001 twice, and
  // each ID's key must equal a derivation under the keyring's own sealing.
  ASSERT_FALSE(keyring.Prepare(ids));
  for (const std::string& id : ids) {
    EXPECT_EQ(keyring.Key(id).tag, DeriveMemberKey(keyring.sealing(), id)->tag)
        << id;
  }
  const std::string first_tag = keyring.Key("PK00000001").tag;
  // Preparing again keeps the earlier key of PK00000001 and derives a key only for the new ID.
  ASSERT_FALSE(keyring.Prepare({"PK00000001", "PK00000006"}));
  EXPECT_EQ(keyring.Key("PK00000001").tag, first_tag);
  EXPECT_EQ(keyring.Key("PK00000006").tag,
            DeriveMemberKey(keyring.sealing(), "PK00000006")->tag);
}

}  // namespace
}  // namespace billora
