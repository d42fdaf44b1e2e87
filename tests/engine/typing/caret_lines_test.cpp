/*
 * DisplayLineSpans gives, for each wrapped line, its start offset, its length, and a flag set when
 * a CR LF ends it. A line after a CR LF starts two bytes past the end of the previous one; a
 * soft-wrapped line keeps its hanging space. PlaceOfOffset turns a text offset into a line and
 * column.
 */
#include "engine/typing/caret_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace billora {
namespace {

TEST(DisplayLineSpans, FollowParagraphsAndSoftBreaks) {
  EXPECT_EQ(DisplayLineSpans("abc\r\ndef", 65),
            (std::vector<LineSpan>{{0, 3, true}, {5, 3, false}}));
  EXPECT_EQ(DisplayLineSpans("abcd efgh", 5),
            (std::vector<LineSpan>{{0, 5, false}, {5, 4, false}}));
  EXPECT_EQ(DisplayLineSpans("abc\r\n", 65),
            (std::vector<LineSpan>{{0, 3, true}, {5, 0, false}}));
  EXPECT_EQ(DisplayLineSpans("", 65), (std::vector<LineSpan>{{0, 0, false}}));
}

struct PlaceCase {
  const char* name;
  std::size_t offset;
  int line;
  int column;
};

class PlaceOfOffsetTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOfOffsetTest, TellsLineAndColumn) {
  // "abcd " wraps softly before "efgh"; a CR LF ends "efgh".
  const std::vector<LineSpan> lines = DisplayLineSpans("abcd efgh\r\nij", 5);
  const CaretPlace place = PlaceOfOffset(lines, GetParam().offset);
  EXPECT_EQ(place.line, GetParam().line) << GetParam().name;
  EXPECT_EQ(place.column, GetParam().column) << GetParam().name;
}

// Offsets inside the CR LF stay at the end of its line, and offsets past the text are clamped to
// the end of the last line.
INSTANTIATE_TEST_SUITE_P(
    Offsets, PlaceOfOffsetTest,
    testing::Values(PlaceCase{"start", 0, 0, 0},
                    PlaceCase{"before the soft break", 4, 0, 4},
                    PlaceCase{"at the soft break", 5, 1, 0},
                    PlaceCase{"end of the paragraph", 9, 1, 4},
                    PlaceCase{"inside the CR LF", 10, 1, 4},
                    PlaceCase{"after the CR LF", 11, 2, 0},
                    PlaceCase{"end", 13, 2, 2},
                    PlaceCase{"past the end", 99, 2, 2}));

}  // namespace
}  // namespace billora
