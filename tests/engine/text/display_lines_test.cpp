/*
 * Checks how a paragraph is broken into lines no wider than a given number of characters. A line
 * breaks after the last space that fits. The spaces at a break hang at the end of that line
 * instead of starting the next, and a word longer than the width is cut into width-sized pieces.
 * WrapText applies this to CR LF separated paragraphs and marks the lines that end one.
 * DisplayLineTexts returns only the texts, with a trailing CR LF giving a final empty line.
 */
#include "engine/text/display_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
  const char* name;
  std::string paragraph;
  int width;
  Lines lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapParagraphTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapParagraphTest, BreaksAsTheTypingAreaDoes) {
  EXPECT_EQ(WrapParagraph(GetParam().paragraph, GetParam().width),
            GetParam().lines);
}

// Width 10 with "alma korte szilva": "alma korte" fills exactly 10 characters, and the following
// space still joins it, making "alma korte " 11 characters long. A width of 0 is treated as 1.
// Widths count bytes, and each CP1250 letter is one byte, so nine letters plus a hanging space fit
// in width 9.
INSTANTIATE_TEST_SUITE_P(
    DisplayLines, WrapParagraphTest,
    testing::Values(
        WrapCase{"Empty", "", 10, {""}},
        WrapCase{"ShorterThanWidth", "alma", 10, {"alma"}},
        WrapCase{"ExactlyWidth", "alma korte", 10, {"alma korte"}},
        WrapCase{"BreaksAfterTheLastSpaceThatFits",
                 "alma korte szilva",
                 12,
                 {"alma korte ", "szilva"}},
        WrapCase{"SpaceRightAtTheWidthHangs",
                 "alma korte szilva",
                 10,
                 {"alma korte ", "szilva"}},
        WrapCase{"SeveralSpacesHangAtTheBreak",
                 "alma korte   szilva",
                 10,
                 {"alma korte   ", "szilva"}},
        WrapCase{"TrailingSpacesStayOnTheLastLine", "alma   ", 4, {"alma   "}},
        WrapCase{"WordLongerThanTheWidthIsCut",
                 "abcdefghij",
                 4,
                 {"abcd", "efgh", "ij"}},
        WrapCase{"LongWordAfterAShortOne",
                 "ab abcdefghij",
                 4,
                 {"ab ", "abcd", "efgh", "ij"}},
        WrapCase{"EveryLineFull", "aaa bbb ccc", 4, {"aaa ", "bbb ", "ccc"}},
        WrapCase{"WidthBelowOneCountsAsOne", "ab", 0, {"a", "b"}},
        WrapCase{"Cp1250LettersAreOneCharacterEach",
                 "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6r",
                 9,
                 {"\xC1rv\xEDzt\xFBr\xF5 ", "t\xFCk\xF6r"}}),
    [](const testing::TestParamInfo<WrapCase>& info) {
      return std::string(info.param.name);
    });

// Sixty words of 1 to 9 letters, each followed by a space, give breaks at many places for each
// width.
TEST(DisplayLines, LinesNeverExceedTheWidthWithoutHangingSpaces) {
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += std::string(1 + i % 9, 'x') + " ";
  for (int width : {1, 5, 13, 65}) {
    std::string joined;
    for (const std::string& line : WrapParagraph(paragraph, width)) {
      // used is the line's length without trailing spaces, and 0 for an all-space line: only
      // hanging spaces may pass the width.
      const size_t last = line.find_last_not_of(' ');
      const size_t used = last == std::string::npos ? 0 : last + 1;
      EXPECT_LE(used, static_cast<size_t>(width)) << line;
      joined += line;
    }
    // Joining the lines with nothing between them must give the paragraph back: no character is
    // lost or added.
    EXPECT_EQ(joined, paragraph) << width;
  }
}

TEST(DisplayLines, WrapTextMarksParagraphEnds) {
  // "egy ketto" at width 5 breaks into "egy " and "ketto". The last line has no CR LF after it, so
  // it does not end a paragraph.
  const std::vector<DisplayLine> lines = WrapText("egy ketto\r\n\r\nharom", 5);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "egy ");
  EXPECT_FALSE(lines[0].ends_paragraph);
  EXPECT_EQ(lines[1].text, "ketto");
  EXPECT_TRUE(lines[1].ends_paragraph);
  EXPECT_EQ(lines[2].text, "");  // an empty paragraph is one empty line
  EXPECT_TRUE(lines[2].ends_paragraph);
  EXPECT_EQ(lines[3].text, "harom");
  EXPECT_FALSE(lines[3].ends_paragraph);
}

TEST(DisplayLines, TrailingLineBreakGivesAnEmptyLastLine) {
  EXPECT_EQ(DisplayLineTexts("alma\r\n", 10), (Lines{"alma", ""}));
  EXPECT_EQ(DisplayLineTexts("", 10), (Lines{""}));
}

// A line of exactly kTypingWidth characters fills one line without adding an empty one; the extra
// "b" goes to a line of its own.
TEST(DisplayLines, TypingWidthLine) {
  const std::string full(kTypingWidth, 'a');
  EXPECT_EQ(DisplayLineTexts(full + "\r\n" + full + "b", kTypingWidth),
            (Lines{full, full, "b"}));
}

}  // namespace
}  // namespace billora
