#include "engine/records/typing_width.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

struct MarginsCase {
  const char* name;
  PageMargins margins;
  int width;
};

class TypingWidthCase : public ::testing::TestWithParam<MarginsCase> {};

TEST_P(TypingWidthCase, FollowsThePageMargins) {
  EXPECT_EQ(TypingWidthFor(GetParam().margins), GetParam().width);
}

// The right indent moves by round((4.5 − (left + right)) × 33) points; a
// character takes 6.6 of them, a part of one does not fit.
INSTANTIATE_TEST_SUITE_P(
    Margins, TypingWidthCase,
    ::testing::Values(MarginsCase{"Default", {2.5, 2.0}, 65},
                      MarginsCase{"NarrowForLongLines", {1.5, 1.0}, 75},
                      MarginsCase{"OnlyTheSumCounts", {1.0, 1.5}, 75},
                      // 3.3 points: not a character yet.
                      MarginsCase{"AMillimetreLess", {2.4, 2.0}, 65},
                      // 16.5 rounds to 17 points: two characters and a part.
                      MarginsCase{"HalfACentimetreLess", {2.0, 2.0}, 67},
                      // 33 points taken: five whole characters lost.
                      MarginsCase{"OneCentimetreMore", {3.0, 2.5}, 60},
                      MarginsCase{"NoMargins", {0.0, 0.0}, 87},
                      MarginsCase{"WiderThanThePageStaysOne", {50.0, 50.0}, 1},
                      MarginsCase{
                          "NegativeStopsAtTheLongestLine", {-100.0, 0.0}, 115}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Lines(int first_length, int last_length) {
  std::string text = Utf8ToCp1250("Cím\r\n\r\n");
  for (int length = first_length; length <= last_length; ++length) {
    std::string line;
    while (line.size() < static_cast<std::size_t>(length)) {
      line += line.empty() ? "Szo" : " szo";
    }
    line.resize(length);
    if (line.back() == ' ') line.back() = 'x';
    text += line + "\r\n";
  }
  return text;
}

// A paragraph of `words` words of five letters: it flows over many lines,
// eleven words (65 characters) and the space after them on each.
std::string Flowing(int words) {
  std::string text = Utf8ToCp1250("Cím\r\n\r\n");
  for (int i = 0; i < words; ++i) text += i == 0 ? "korte" : " korte";
  return text + "\r\n";
}

struct EtalonCase {
  const char* name;
  std::string text;
  PageMargins current;
  int width;
};

class EtalonWidthCase : public ::testing::TestWithParam<EtalonCase> {};

TEST_P(EtalonWidthCase, IsTheWidthTheEtalonChoiceSets) {
  const EtalonCase& c = GetParam();
  EXPECT_EQ(EtalonTypingWidth(c.text, EtalonSettings{}, c.current), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Etalons, EtalonWidthCase,
    ::testing::Values(
        EtalonCase{"ShortLines", Lines(40, 65), {2.5, 2.0}, 65},
        EtalonCase{
            "ShortLinesBringTheMarginsBack", Lines(40, 65), {1.5, 1.0}, 65},
        // Lines up to 75 are shown whole; over 65 the margins narrow.
        EtalonCase{"OneLineOf66", Lines(60, 66), {2.5, 2.0}, 75},
        EtalonCase{"LinesOf66To72", Lines(66, 72), {2.5, 2.0}, 75},
        EtalonCase{"LinesUpTo75", Lines(70, 75), {2.5, 2.0}, 75},
        EtalonCase{"NarrowMarginsStay", Lines(66, 72), {1.5, 1.0}, 75},
        // A flowing text is shown at the typing width: its lines fit it,
        // the spaces hanging at their ends included.
        EtalonCase{"FlowingText", Flowing(200), {2.5, 2.0}, 65},
        EtalonCase{
            "FlowingTextBringsTheMarginsBack", Flowing(200), {1.5, 1.0}, 65}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EtalonTypingWidth, LinesTheEtalonKeepsWholeFitTheWidth) {
  const EtalonAnalysis etalon = AnalyseEtalon(Lines(66, 75), EtalonSettings{});
  ASSERT_EQ(etalon.longest_line, 75);
  const int width = EtalonTypingWidth(etalon);
  for (const std::string& line : etalon.line_table) {
    EXPECT_LE(static_cast<int>(line.size()), width) << line;
  }
}

}  // namespace
}  // namespace billora
