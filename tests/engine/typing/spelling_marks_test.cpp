/*
 * Tests the fixed-size table of spelling marks addressed by line and column. Set marks or clears a
 * run of columns, and At, AnyOnLine and AnyIn read the table back.
 */
#include "engine/typing/spelling_marks.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

// Set with column 10 and count 4 covers columns 10 to 13. AnyIn with 11 reaches column 10, but
// with 10 it does not. Clearing from 12 for 10 columns leaves 10 and 11 marked.
TEST(SpellingMarks, MarksAndClearsColumnsOfOneLine) {
  SpellingMarks marks;
  marks.Set(3, 10, 4, true);
  EXPECT_TRUE(marks.At(3, 10));
  EXPECT_TRUE(marks.At(3, 13));
  EXPECT_FALSE(marks.At(3, 14));
  EXPECT_FALSE(marks.At(2, 10));
  EXPECT_TRUE(marks.AnyOnLine(3));
  EXPECT_TRUE(marks.AnyIn(3, 0, 11));
  EXPECT_FALSE(marks.AnyIn(3, 0, 10));
  marks.Set(3, 12, 10, false);
  EXPECT_TRUE(marks.At(3, 11));
  EXPECT_FALSE(marks.At(3, 12));
  marks.Clear();
  EXPECT_FALSE(marks.AnyOnLine(3));
}

// Lines outside the table are ignored whole, and column runs are clipped at both edges. Starting
// at kColumns - 2 for 10 marks only the last two columns. Starting at -3 for 5 spans -3 to 1, so
// only columns 0 and 1 are set.
TEST(SpellingMarks, IgnoresWhatFallsOutsideTheTable) {
  SpellingMarks marks;
  marks.Set(SpellingMarks::kLines, 0, 5, true);
  marks.Set(-1, 0, 5, true);
  marks.Set(0, SpellingMarks::kColumns - 2, 10, true);
  marks.Set(1, -3, 5, true);
  EXPECT_FALSE(marks.AnyOnLine(SpellingMarks::kLines));
  EXPECT_TRUE(marks.At(0, SpellingMarks::kColumns - 1));
  EXPECT_FALSE(marks.At(0, SpellingMarks::kColumns));
  EXPECT_TRUE(marks.At(1, 1));
  EXPECT_FALSE(marks.At(1, 2));
  EXPECT_FALSE(marks.AnyOnLine(SpellingMarks::kLines - 1));
}

}  // namespace
}  // namespace billora
