/*
 * Tests the keystroke annotation of typed text. Lines go in as CP1250 bytes and come out split
 * into header lines and text lines, with running keystroke counts, the longest line and a flag for
 * grouping by five. A styled document is then rendered from that with the counts right-aligned in
 * one column. A refusal message is made for lines over 70 characters.
 */
#include "engine/measures/keystroke_annotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

// Turns UTF-8 literals into the CP1250 bytes that the annotation works on, so each accented letter
// takes one byte.
std::string C(const char* utf8) { return Utf8ToCp1250(utf8); }

Lines C(std::initializer_list<const char*> utf8) {
  Lines lines;
  for (const char* line : utf8) lines.push_back(C(line));
  return lines;
}

// The 11 characters plus one for each of the two capitals plus one for the line end give 14. The
// longest line counts characters, not keystrokes.
TEST(AnnotateKeystrokes, CapitalsCountTwoAndTheLineEndOne) {
  const KeystrokeAnnotation a = AnnotateKeystrokes({C("Ádám és Éva")});
  EXPECT_EQ(a.running_counts, std::vector<int>{14});
  EXPECT_EQ(a.longest_line, 11);
}

TEST(AnnotateKeystrokes, RunningCountsLeaveOutUpToTwoTrailingSpaces) {
  const KeystrokeAnnotation a =
      AnnotateKeystrokes({"ab", "cd  ", "ef   ", "a\x85", "x\xA4"});
  // 3, +3, +4 (one space of three counted), +5 (ellipsis 3), +2 (currency 0).
  EXPECT_EQ(a.running_counts, (std::vector<int>{3, 6, 10, 15, 17}));
  // Trailing spaces are left out of the counts but still count toward the longest line, so "ef   "
  // gives 5.
  EXPECT_EQ(a.longest_line, 5);
}

// The header keeps its blank line, and the leading star is dropped from the first text line. The
// lines after the last blank line are not counted as text.
TEST(AnnotateKeystrokes, HeaderStarAndClosingLines) {
  const KeystrokeAnnotation a = AnnotateKeystrokes(
      C({"Cím", "", "*abc", "def", "ghi", "", "Nem a Billoraban készült"}));
  EXPECT_EQ(a.header_lines, (Lines{C("Cím"), ""}));
  EXPECT_EQ(a.lines, (Lines{"abc", "def", "ghi"}));
  EXPECT_EQ(a.running_counts, (std::vector<int>{4, 8, 12}));

  const KeystrokeAnnotation blank_end = AnnotateKeystrokes({"abc", "def", " "});
  EXPECT_EQ(blank_end.lines, (Lines{"abc", "def"}));
}

// A blank line after fifteen lines does not end a header, so all 19 lines stay text.
TEST(AnnotateKeystrokes, HeaderBeyondLineFifteenIsText) {
  Lines document(15, "a");
  document.insert(document.end(), {"", "b", "c", "d"});
  const KeystrokeAnnotation a = AnnotateKeystrokes(document);
  EXPECT_TRUE(a.header_lines.empty());
  EXPECT_EQ(a.lines.size(), 19u);
}

// Each "ab" costs 3 keystrokes, so 440 kept lines end at 1320.
TEST(AnnotateKeystrokes, AtMost440LinesAreTaken) {
  const KeystrokeAnnotation a = AnnotateKeystrokes(Lines(450, "ab"));
  EXPECT_EQ(a.lines.size(), 440u);
  EXPECT_EQ(a.running_counts.back(), 440 * 3);
}

TEST(AnnotateKeystrokes, EmptyLineInTheMiddleStopsTheGrouping) {
  // The first blank line ends the header; the second stands in the text.
  const KeystrokeAnnotation middle =
      AnnotateKeystrokes({"Cim", "", "a", "b", "", "c", "d", "e"});
  // A blank line inside the text turns grouping off.
  EXPECT_EQ(middle.lines, (Lines{"a", "b", "", "c", "d", "e"}));
  EXPECT_FALSE(middle.group_by_five);
  // An empty line among the last two lines keeps it.
  const KeystrokeAnnotation late = AnnotateKeystrokes({"a", "b", "c", "", "e"});
  EXPECT_TRUE(late.group_by_five);
  // The blank line costs one keystroke, for its line end.
  EXPECT_EQ(late.running_counts, (std::vector<int>{2, 4, 6, 7, 9}));
}

// The limit is inclusive, and the refusal quotes the length in parentheses. Annotation still runs
// on a longer line and reports its length.
TEST(KeystrokeLongLineRefusal, SeventyCharactersAreAllowed) {
  EXPECT_FALSE(KeystrokeLongLineRefusal(70));
  EXPECT_EQ(KeystrokeLongLineRefusal(71),
            C("A leghosszabb sor több mint 70 karaktert tartalmaz:\r\n"
              "            (71)"));
  EXPECT_EQ(AnnotateKeystrokes({std::string(71, 'x')}).longest_line, 71);
}

TEST(KeystrokeAnnotationDocument, CountsEndInOneColumn) {
  const KeystrokeAnnotation a = AnnotateKeystrokes(
      {"Cim", "", "abcd", "a", "ab", "abcdefgh", "a", "b", "c"});
  ASSERT_EQ(a.running_counts.back(), 25);
  // Header lines are printed without counts, and an empty line follows every fifth text line. For
  // "abcd", 2 + 8 − 4 − 1 + 1 gives 6 spaces before "5".
  const StyledDocument document = KeystrokeAnnotationDocument(a, 2.0, 1.5);
  // T + L - n - c + 1 spaces: T = 2 (25), L = 8.
  EXPECT_EQ(PlainText(document),
            "Cim\r\n"
            "\r\n"
            "abcd      5\r\n"
            "a         7\r\n"
            "ab       10\r\n"
            "abcdefgh 19\r\n"
            "a        21\r\n"
            "\r\n"
            "b        23\r\n"
            "c        25");
  for (const Paragraph& p : document.paragraphs) {
    ASSERT_EQ(p.runs.size(), 1u);
    // 24 half-points is 12 points.
    EXPECT_EQ(p.runs[0].format.font, "Courier New");
    EXPECT_EQ(p.runs[0].format.half_points, 24);
    EXPECT_FALSE(p.runs[0].format.bold);
    EXPECT_FALSE(p.runs[0].format.italic);
  }
  EXPECT_EQ(*document.page, (PageSetup{907, 567, 1134, 851}));
}

TEST(KeystrokeAnnotationDocument, NoGroupsWhenGroupingIsOff) {
  KeystrokeAnnotation a;
  a.lines = {"a", "b", "c", "d", "e", "f"};
  a.running_counts = {2, 4, 6, 8, 10, 12};
  a.longest_line = 1;
  a.group_by_five = false;
  // With grouping off there are no empty separator lines. T is 2 for "12", so "a" gets 2 + 1 − 1 −
  // 1 + 1 = 2 spaces.
  EXPECT_EQ(PlainText(KeystrokeAnnotationDocument(a, 1.0, 1.0)),
            "a  2\r\nb  4\r\nc  6\r\nd  8\r\ne 10\r\nf 12");
}

// The left margin, in twips, narrows in steps: 907 up to 66 characters, 737 for 67 and 68, and 624
// for 69 and 70.
TEST(KeystrokeAnnotationDocument, LeftMarginNarrowsForLongLines) {
  const struct {
    int longest;
    int left_twips;
  } cases[] = {{66, 907}, {67, 737}, {68, 737}, {69, 624}, {70, 624}};
  for (const auto& c : cases) {
    KeystrokeAnnotation a;
    a.lines = {std::string(c.longest, 'x')};
    a.running_counts = {c.longest + 1};
    a.longest_line = c.longest;
    EXPECT_EQ(KeystrokeAnnotationDocument(a, 1.0, 1.0).page->left, c.left_twips)
        << c.longest;
  }
}

}  // namespace
}  // namespace billora
