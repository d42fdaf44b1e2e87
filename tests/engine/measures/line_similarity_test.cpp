/*
 * Checks when a work line counts as corresponding to an etalon line, and checks the match count
 * and threshold behind that decision. It also checks how PairResync reports the skips needed to
 * line the two strings up again after a mismatch. A parameterised table covers one- and two-letter
 * edits, unrelated lines and very short lines.
 */
#include "engine/measures/line_similarity.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

// One row of the table; its name also becomes the generated test name.
struct SimilarityCase {
  const char* name;
  const char* etalon;
  const char* work;
  bool corresponds;
};

class LineSimilarityTable : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(LineSimilarityTable, DecidesCorrespondence) {
  const SimilarityCase& c = GetParam();
  EXPECT_EQ(LinesCorrespond(c.etalon, c.work), c.corresponds) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSimilarityTable,
    ::testing::Values(
        SimilarityCase{"identical", "alma a fa alatt", "alma a fa alatt", true},
        SimilarityCase{"one substitution", "alma a fa alatt nyolc",
                       "alna a fa alatt nyolc", true},
        SimilarityCase{"one letter left out", "alma a fa alatt nyolc",
                       "ala a fa alatt nyolc", true},
        SimilarityCase{"one letter extra", "alma a fa alatt nyolc",
                       "allma a fa alatt nyolc", true},
        SimilarityCase{"two letters left out", "alma a fa alatt nyolc",
                       "ma a fa alatt nyolc", true},
        SimilarityCase{"different lines", "alma a fa alatt nyolc",
                       "egy macska ugrik fel", false},
        SimilarityCase{"short etalon never corresponds", "ab", "abc", false},
        SimilarityCase{"short identical lines", "ab", "ab", true},
        SimilarityCase{"empty etalon", "", "barmi", false},
        SimilarityCase{"too short to window", "abcd", "abce", false}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in parameter names, so spaces become
      // underscores.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(LineSimilarity, IdenticalLinesScoreFifteenOverTwelve) {
  Similarity s = LineSimilarity("barmilyen sor", "barmilyen sor");
  EXPECT_EQ(s.matches, 15);
  EXPECT_EQ(s.threshold, 12);
}

TEST(LineSimilarity, WindowIsCappedAtSixteen) {
  const std::string e(40, 'x');
  std::string w = e;
  w[30] = 'y';  // outside the window
  Similarity s = LineSimilarity(e, w);
  // A 40-character line still scores no more than 16 matches, while the threshold stays at 12.
  EXPECT_EQ(s.matches, 16);
  EXPECT_EQ(s.threshold, 12);
}

TEST(PairResync, RulesApplyInOrder) {
  // e = "abcd", w = "xbcd": substitution.
  Resync r = PairResync("abcd", 1, "xbcd", 1);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.e_skip, 0);
  EXPECT_EQ(r.w_skip, 0);
  // w lacks "a": e moves on by one.
  r = PairResync("abcde", 1, "bcde", 1);
  EXPECT_EQ(r.e_skip, 1);
  // w has an extra "x".
  r = PairResync("abcde", 1, "xabcde", 1);
  EXPECT_EQ(r.w_skip, 1);
  // w lacks "ab".
  r = PairResync("abcdef", 1, "cdef", 1);
  EXPECT_EQ(r.e_skip, 2);
  // Nothing lines up.
  EXPECT_FALSE(PairResync("abcdef", 1, "uvwxyz", 1).found);
}

}  // namespace
}  // namespace billora
