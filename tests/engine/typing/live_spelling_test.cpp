/*
 * Tests the helpers that find the word just finished when a space is typed and that split a line
 * into words for marking. FindFinishedWord returns byte offsets into the text, optionally a
 * previous part across a line break, and a recheck flag. Word and PreviousPart turn those offsets
 * back into strings. LineWords reports each space-separated word with its column, length and
 * marked length.
 */
#include "engine/typing/live_spelling.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

// The offsets form a half-open range, from begin up to but not including end.
std::string Word(const std::string& text, const FinishedWord& word) {
  return text.substr(word.begin, word.end - word.begin);
}

std::string PreviousPart(const std::string& text, const FinishedWord& word) {
  return text.substr(word.previous_begin,
                     word.previous_end - word.previous_begin);
}

struct FinishedCase {
  const char* name;
  std::string text;  // before the finishing space goes in
  std::string word;
  bool recheck;
};

class FinishedWordTest : public testing::TestWithParam<FinishedCase> {};

// No case here crosses a line break, so has_previous_part is false in every row.
TEST_P(FinishedWordTest, FindsTheLastWordWithoutItsEdgePunctuation) {
  const FinishedWord word = FindFinishedWord(GetParam().text);
  EXPECT_EQ(Word(GetParam().text, word), GetParam().word) << GetParam().name;
  EXPECT_EQ(word.recheck, GetParam().recheck) << GetParam().name;
  EXPECT_FALSE(word.has_previous_part) << GetParam().name;
}

// One trailing mark is removed ("alma?!" gives "alma?"), but brackets stay. A single trailing
// space is ignored, while a second space or an earlier double space sets recheck. The search looks
// back only 31 characters: a 40-character word gives its last 31, and a double space before that
// window does not set recheck.
INSTANTIATE_TEST_SUITE_P(
    Texts, FinishedWordTest,
    testing::Values(
        FinishedCase{"plain", "Ez egy alma", "alma", false},
        FinishedCase{"full stop", "Ez egy alma.", "alma", false},
        FinishedCase{"quoted", "Ez egy (alma)", "(alma)", false},
        FinishedCase{"two marks", "Ez egy alma?!", "alma?", false},
        FinishedCase{"one trailing space", "Ez egy alma ", "alma", false},
        FinishedCase{"two trailing spaces", "Ez egy alma  ", "alma", true},
        FinishedCase{"a double space earlier", "Ez  egy alma", "alma", true},
        FinishedCase{"single word", "Alma", "Alma", false},
        FinishedCase{"a lone mark", "Ez egy .", "", false},
        FinishedCase{"empty", "", "", false},
        FinishedCase{"only the last 31 characters",
                     "Ez " + std::string(40, 'x'), std::string(31, 'x'), false},
        FinishedCase{"a double space out of reach",
                     "Ez  " + std::string(40, 'x') + " alma", "alma", false}));

// The word after the CRLF is checked alone, the part before it ("sor", with its comma removed) is
// reported separately, and recheck is set.
TEST(FinishedWord, AWordOverALineBreakIsCheckedInTwoParts) {
  const std::string text = "elso sor,\r\nmasodik";
  const FinishedWord word = FindFinishedWord(text);
  EXPECT_TRUE(word.recheck);
  ASSERT_TRUE(word.has_previous_part);
  EXPECT_EQ(PreviousPart(text, word), "sor");
  EXPECT_EQ(Word(text, word), "masodik");
}

// With the break just before the space, the current word is empty but the previous part is still
// found.
TEST(FinishedWord, ALineBreakRightBeforeTheSpaceLeavesNoWord) {
  const std::string text = "elso sor\r\n";
  const FinishedWord word = FindFinishedWord(text);
  ASSERT_TRUE(word.has_previous_part);
  EXPECT_EQ(PreviousPart(text, word), "sor");
  EXPECT_EQ(Word(text, word), "");
}

// Columns are byte positions in the line: 1, 7 and 15. marked_length is shorter where punctuation
// trails: 4 for "alma," and 5 for "korte..", which has a length of 7.
TEST(LineWords, SplitsAtSpacesAndKeepsColumns) {
  const std::vector<LineWord> words = LineWords(" alma, korte.. szilva ");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, "alma,");
  EXPECT_EQ(words[0].column, 1);
  EXPECT_EQ(words[0].length, 5);
  EXPECT_EQ(words[0].marked_length, 4);
  EXPECT_EQ(words[1].text, "korte..");
  EXPECT_EQ(words[1].column, 7);
  EXPECT_EQ(words[1].marked_length, 5);
  EXPECT_EQ(words[2].text, "szilva");
  EXPECT_EQ(words[2].column, 15);
  EXPECT_EQ(words[2].marked_length, 6);
}

// The tab is removed from the text but still takes a column, so "ab" has a length of 3 and "c"
// starts at column 5 after two spaces.
TEST(LineWords, ControlCharactersDoNotCountButKeepTheColumns) {
  const std::vector<LineWord> words = LineWords("a\tb  c...");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "ab");
  EXPECT_EQ(words[0].column, 0);
  EXPECT_EQ(words[0].length, 3);
  EXPECT_EQ(words[1].text, "c...");
  EXPECT_EQ(words[1].column, 5);
  EXPECT_EQ(words[1].marked_length, 2);
}

// Lines holding only spaces or control characters give no words, and a lone mark gives a word with
// a marked length of 0.
TEST(LineWords, BlankLinesHaveNone) {
  EXPECT_TRUE(LineWords("").empty());
  EXPECT_TRUE(LineWords(" ").empty());
  EXPECT_TRUE(LineWords("  ").empty());
  EXPECT_TRUE(LineWords("\t").empty());
  EXPECT_EQ(LineWords("   x").size(), 1u);
  EXPECT_EQ(LineWords(".")[0].marked_length, 0);
}

}  // namespace
}  // namespace billora
