/*
 * Checks two rules that depend on the package kind: whether decoded content counts as sound, and
 * which payload lines stay usable.
 */
#include "engine/online/package_soundness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/online/package_codec.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

// The three packages share the first line and differ only in the second: 590, 591, or a
// non-integer. Each Case row gives one kind's expected verdict for all three.
TEST(PackageSoundness, EachKindHasItsOwnRule) {
  const PackageContent matching = DecodePackageText("bde\r\n590\r\n");
  const PackageContent differing = DecodePackageText("bde\r\n591\r\n");
  const PackageContent not_integer = DecodePackageText("bde\r\nx\r\n");
  struct Case {
    PackageKind kind;
    bool matching, differing, not_integer;
  };
  const Case cases[] = {
      {PackageKind::kSettings, true, false, false},
      {PackageKind::kDirectory, true, true, false},
      {PackageKind::kContestantList, true, false, true},
      {PackageKind::kCopyText, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoundPackage(c.kind, matching), c.matching);
    EXPECT_EQ(IsSoundPackage(c.kind, differing), c.differing);
    EXPECT_EQ(IsSoundPackage(c.kind, not_integer), c.not_integer);
  }
}

// The lines go through an encode and decode round trip, so the empty lines come out of the codec
// as the reader sees them. Only kDirectory strips them; the other kinds keep all four lines in
// order.
TEST(PackageSoundness, OnlyTheDirectoryDropsEmptyLines) {
  const PackageContent content =
      DecodePackageText(*EncodePackageText({"a", "", "b", ""}));
  EXPECT_EQ(UsablePayload(PackageKind::kDirectory, content), (Lines{"a", "b"}));
  EXPECT_EQ(UsablePayload(PackageKind::kSettings, content),
            (Lines{"a", "", "b", ""}));
  EXPECT_EQ(UsablePayload(PackageKind::kCopyText, content),
            (Lines{"a", "", "b", ""}));
}

}  // namespace
}  // namespace billora
