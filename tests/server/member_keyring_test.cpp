// The members' keys the server keeps between content reloads.

#include "content/member_keyring.h"

#include <gtest/gtest.h>

#include "online/member_sealing.h"

namespace billora {
namespace {

MemberSealing FastSealing() {
  // The real limits take a tenth of a second per derivation; the scheme is
  // the same with the smallest ones.
  MemberSealing sealing = NewMemberSealing();
  sealing.opslimit = 1;
  sealing.memlimit = 8192;
  return sealing;
}

TEST(MemberKeyring, EachIdIsDerivedOnceUnderTheDirectorysSalt) {
  MemberKeyring keyring(FastSealing());
  const std::vector<std::string> ids = {"PK00000001", "PK00000002",
                                        "PK00000003", "PK00000001",
                                        "PK00000004", "PK00000005"};
  ASSERT_FALSE(keyring.Prepare(ids));
  for (const std::string& id : ids) {
    EXPECT_EQ(keyring.Key(id).tag, DeriveMemberKey(keyring.sealing(), id)->tag)
        << id;
  }
  const std::string first_tag = keyring.Key("PK00000001").tag;
  ASSERT_FALSE(keyring.Prepare({"PK00000001", "PK00000006"}));
  EXPECT_EQ(keyring.Key("PK00000001").tag, first_tag);
  EXPECT_EQ(keyring.Key("PK00000006").tag,
            DeriveMemberKey(keyring.sealing(), "PK00000006")->tag);
}

}  // namespace
}  // namespace billora
