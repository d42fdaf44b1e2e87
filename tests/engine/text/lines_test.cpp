/*
 * NormalizeLineEnds turns LF, CR and CR LF alike into CR LF; "\n\r" counts as two separate breaks.
 * SplitParagraphs splits on CR LF, and JoinCrLf rejoins the pieces exactly, trailing or empty
 * paragraphs included.
 */
#include "engine/text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

TEST(Lines, EveryLineEndBecomesCrLf) {
  EXPECT_EQ(NormalizeLineEnds("a\r\nb\nc\rd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(NormalizeLineEnds("\n\r\r\n"), "\r\n\r\n\r\n");
  EXPECT_EQ(NormalizeLineEnds("\n\n"), "\r\n\r\n");
  EXPECT_EQ(NormalizeLineEnds("a\r"), "a\r\n");
  EXPECT_EQ(NormalizeLineEnds(""), "");
}

TEST(Lines, SplitAndJoinAreInverse) {
  for (const std::string text : {"", "a", "a\r\n", "a\r\n\r\nb", "\r\n"}) {
    EXPECT_EQ(JoinCrLf(SplitParagraphs(text)), text);
  }
  EXPECT_EQ(SplitParagraphs("a\r\n\r\nb"),
            (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitParagraphs("a\r\n"), (std::vector<std::string>{"a", ""}));
}

}  // namespace
}  // namespace billora
