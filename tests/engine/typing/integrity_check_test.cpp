/*
 * Checks how a typed text is compared with its last snapshot. FollowsSnapshot accepts only texts
 * that the typing rules could produce from the snapshot: extra keystrokes or a few changed
 * characters at the end, never edits further back. CheckTypedText combines that result with the
 * snapshot's validity, teacher mode and the text's length to accept, restore or skip. RestoredText
 * rebuilds a text line by line, and SnapshotStillHolds allows at most one character past the
 * snapshot.
 */
#include "engine/typing/integrity_check.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

// name is printed when a case fails, so each case is identified.
struct FollowCase {
  const char* name;
  std::string text;
  std::string snapshot;
  bool follows;
};

class FollowsSnapshotTest : public testing::TestWithParam<FollowCase> {};

TEST_P(FollowsSnapshotTest, AcceptsOnlyWhatTheTypingRulesProduce) {
  EXPECT_EQ(FollowsSnapshot(GetParam().text, GetParam().snapshot),
            GetParam().follows)
      << GetParam().name;
}

// Only tail changes pass: "koXYZ" alters the last three characters, and " xy" adds three. A
// six-letter word typed ahead, or any change before the tail or on an earlier line, fails.
INSTANTIATE_TEST_SUITE_P(
    Rules, FollowsSnapshotTest,
    testing::Values(FollowCase{"unchanged", "Alma korte", "Alma korte", true},
                    FollowCase{"A: a keystroke before its key-up",
                               "Alma kortex", "Alma korte", true},
                    FollowCase{"B: an Enter before its key-up",
                               "Alma korte\r\n", "Alma korte", true},
                    FollowCase{"unchanged after an Enter", "Alma korte\r\n",
                               "Alma korte\r\n", true},
                    FollowCase{"C: the snapshot's last character differs",
                               "Alma kortX", "Alma korte", true},
                    FollowCase{"D: the last few characters differ",
                               "Alma koXYZ", "Alma korte", true},
                    FollowCase{"a word overtyped", "Alma X szilva",
                               "Alma korte szilva", false},
                    FollowCase{"a word cut", "Alma  szilva",
                               "Alma korte szilva", false},
                    FollowCase{"a word dropped in", "Alma korte XY szilva",
                               "Alma korte szilva", false},
                    FollowCase{"D: two keystrokes before their key-ups",
                               "Alma korte xy", "Alma korte", true},
                    FollowCase{"a word typed ahead of the snapshot",
                               "Alma korte xyzuvw", "Alma korte", false},
                    FollowCase{"the first line changed", "Blma\r\nkorte",
                               "Alma\r\nkorte", false}));

// The third argument marks the snapshot as valid and the fourth as teacher mode. Teacher mode
// accepts the same change that is otherwise restored.
TEST(CheckTypedText, RestoresAChangedTextOutsideTeacherMode) {
  EXPECT_EQ(CheckTypedText("Alma X szilva", "Alma korte szilva", true, false),
            IntegrityAction::kRestore);
  EXPECT_EQ(CheckTypedText("Alma X szilva", "Alma korte szilva", true, true),
            IntegrityAction::kAccept);
}

// An invalid or empty snapshot is accepted. A 5-character text is accepted but an 8-character one
// is restored, which puts the limit at six characters.
TEST(CheckTypedText, NeedsAValidSnapshotAndSixCharacters) {
  EXPECT_EQ(CheckTypedText("Alma X szilva", "Alma korte szilva", false, false),
            IntegrityAction::kAccept);
  EXPECT_EQ(CheckTypedText("Alma X szilva", "", true, false),
            IntegrityAction::kAccept);
  EXPECT_EQ(CheckTypedText("Xlma ", "Alma korte", true, false),
            IntegrityAction::kAccept);
  EXPECT_EQ(CheckTypedText("Xlma kor", "Alma korte", true, false),
            IntegrityAction::kRestore);
}

// 32000 characters are skipped, while 31999 still reach the check and are restored. Teacher mode
// accepts even the long text.
TEST(CheckTypedText, SkipsLongTextsOutsideTeacherMode) {
  const std::string long_text(32000, 'a');
  EXPECT_EQ(CheckTypedText(long_text, "bb", true, false),
            IntegrityAction::kSkip);
  EXPECT_EQ(CheckTypedText(long_text.substr(1), "bb", true, false),
            IntegrityAction::kRestore);
  EXPECT_EQ(CheckTypedText(long_text, "bb", true, true),
            IntegrityAction::kAccept);
}

// Line breaks survive, a lone CR becomes CRLF, other control bytes are dropped, and empty input
// stays empty.
TEST(RestoredText, RefillsLineByLine) {
  EXPECT_EQ(RestoredText("Alma\r\nkorte"), "Alma\r\nkorte");
  EXPECT_EQ(RestoredText("Alma\r\n"), "Alma\r\n");
  EXPECT_EQ(RestoredText("Alma\r\n\r\nX"), "Alma\r\n\r\nX");
  // Control characters other than the line break go.
  EXPECT_EQ(RestoredText("A\tb\x01"
                         "c\r\nd"),
            "Abc\r\nd");
  EXPECT_EQ(RestoredText("a\rb"), "a\r\nb");
  EXPECT_EQ(RestoredText(""), "");
}

// Equal, or exactly one character past the snapshot, holds. Two extra characters, a shorter text
// or a different start does not.
TEST(SnapshotStillHolds, AllowsOneCharacterMore) {
  EXPECT_TRUE(SnapshotStillHolds("Alma", "Alma"));
  EXPECT_TRUE(SnapshotStillHolds("Almax", "Alma"));
  EXPECT_FALSE(SnapshotStillHolds("Almaxy", "Alma"));
  EXPECT_FALSE(SnapshotStillHolds("Alm", "Alma"));
  EXPECT_FALSE(SnapshotStillHolds("Blma", "Alma"));
}

}  // namespace
}  // namespace billora
