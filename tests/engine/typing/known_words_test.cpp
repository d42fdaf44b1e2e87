/*
 * Tests word cleaning and the known-word list built from an etalon text. CleanWord drops spaces
 * and control characters and at most one punctuation mark at each end. KnownWords compares a typed
 * word exactly once it is cleaned, and EtalonWordList gathers the distinct words of the etalon
 * lines in first-seen order, capped in count and length, for KnownWords to hold. Words are CP1250
 * bytes, so accented literals go through U.
 */
#include "engine/typing/known_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Converts a UTF-8 literal to the CP1250 bytes the word functions work on.
std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

struct CleanCase {
  const char* name;
  std::string word;
  std::string clean;
};

class CleanWordTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanWordTest, DropsOnePunctuationMarkAtEachEnd) {
  EXPECT_EQ(CleanWord(GetParam().word), GetParam().clean) << GetParam().name;
}

// The cases show that brackets are not stripped as marks, that only one mark goes at each end,
// that inner punctuation and hyphens stay, that control characters are removed wherever they are,
// and that a word of marks alone becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Words, CleanWordTest,
    testing::Values(CleanCase{"plain", "alma", "alma"},
                    CleanCase{"comma", "alma,", "alma"},
                    CleanCase{"both ends", "(alma)", "(alma)"},
                    CleanCase{"question at both ends", "?alma?", "alma"},
                    CleanCase{"only one at the end", "alma..", "alma."},
                    CleanCase{"inside stays", "a.b,c", "a.b,c"},
                    CleanCase{"hyphen stays", "sz-alma", "sz-alma"},
                    CleanCase{"control characters", "al\tma\r\n", "alma"},
                    CleanCase{"a lone mark", ".", ""},
                    CleanCase{"two marks", ":;", ""},
                    CleanCase{"spaces", " alma ", "alma"}));

// Stored words are kept as given, and only the typed word is cleaned. "alma," therefore matches,
// but "alma.." cleans to "alma." and misses. Empty input and a lone comma clean to nothing and are
// never known.
TEST(KnownWords, ComparesExactlyAfterCleaning) {
  const KnownWords words({U("alma"), U("Körte"), U("szilva-fa")});
  EXPECT_TRUE(words.IsKnownWord("alma"));
  EXPECT_TRUE(words.IsKnownWord("alma,"));
  EXPECT_TRUE(words.IsKnownWord(U("Körte!")));
  EXPECT_TRUE(words.IsKnownWord("szilva-fa."));
  EXPECT_FALSE(words.IsKnownWord("Alma"));      // case counts
  EXPECT_FALSE(words.IsKnownWord(U("körte")));  // so does the capital
  EXPECT_FALSE(words.IsKnownWord(U("Korte")));  // and the accent
  EXPECT_FALSE(words.IsKnownWord("alma.."));
  EXPECT_FALSE(words.IsKnownWord(""));
  EXPECT_FALSE(words.IsKnownWord(","));
  EXPECT_EQ(words.size(), 3u);
}

TEST(KnownWords, AnEmptyListKnowsNothing) {
  const KnownWords words;
  EXPECT_FALSE(words.IsKnownWord("alma"));
}

// Blank lines give no words. A leading '*' is dropped from a line, and words split at spaces and
// also at marks between letters, as in "Körte!A.B". Edge marks are removed and hyphens kept. The
// repeated "alma" appears once, while "Körte" and "körte" both stay because case counts.
TEST(EtalonWordList, DistinctWordsOfTheLinesInOrder) {
  const std::vector<std::string> lines = {
      U("Gyümölcsök"),
      "",
      U("*Az alma, a körte és a szilva-fa; alma?"),
      " ",
      U("Körte!A.B  alma:"),
      "*"};
  EXPECT_EQ(
      EtalonWordList(lines),
      (std::vector<std::string>{U("Gyümölcsök"), "Az", "alma", "a", U("körte"),
                                U("és"), "szilva-fa", U("Körte"), "A", "B"}));
}

// The first line holds 10005 words, w0 to w10004. The result ends at w9999 with
// kEtalonWordCapacity entries, so the 70-character word on the second line is never reached. On
// its own, that word is cut to 60 characters.
TEST(EtalonWordList, CapsTheWordsAndTheirLength) {
  std::vector<std::string> lines;
  std::string line;
  for (int i = 0; i < 10005; ++i) line += "w" + std::to_string(i) + " ";
  lines.push_back(line);
  lines.push_back(std::string(70, 'x'));
  const std::vector<std::string> words = EtalonWordList(lines);
  ASSERT_EQ(words.size(), kEtalonWordCapacity);
  EXPECT_EQ(words.back(), "w9999");
  EXPECT_EQ(EtalonWordList({std::string(70, 'x')}),
            std::vector<std::string>{std::string(60, 'x')});
}

// Words of the etalon are known, typed with their punctuation; others not.
TEST(EtalonWordList, KnowsTheEtalonsWords) {
  // A typed "*A" keeps its star after cleaning, so it does not match the etalon's "A".
  const KnownWords words(EtalonWordList({U("*A nyár meleg, a tél hideg.")}));
  EXPECT_TRUE(words.IsKnownWord(U("nyár")));
  EXPECT_TRUE(words.IsKnownWord("meleg,"));
  EXPECT_TRUE(words.IsKnownWord("hideg."));
  EXPECT_FALSE(words.IsKnownWord("*A"));
  EXPECT_FALSE(words.IsKnownWord("hidek"));
}

}  // namespace
}  // namespace billora
