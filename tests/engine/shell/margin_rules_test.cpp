/*
 * Fixes the rules of the margin boxes: how a margin in centimetres is shown (leading space, one
 * decimal, decimal comma) and how it maps to a counter of tenths clamped to 0..200. It also covers
 * how typed text is parsed back and how box texts are applied over a base set of margins. Finally
 * it checks the default margins and the margins MarginsForLongestLine picks for a longest line
 * length while keeping top and bottom.
 */
#include "engine/shell/margin_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/records/etalon_choice.h"

namespace billora {
namespace {

TEST(MarginRules, BoxTextHasALeadingSpaceOneDecimalAndAComma) {
  const struct {
    double cm;
    const char* text;
  } rows[] = {
      {2.5, " 2,5"},  {2.0, " 2,0"},   {0.0, " 0,0"},    {20.0, " 20,0"},
      {1.25, " 1,3"}, {2.449, " 2,4"}, {12.96, " 13,0"},
  };
  for (const auto& row : rows) {
    // Values round to the nearest tenth: 1.25 gives 1,3, 2.449 gives 2,4, and 12.96 carries into
    // 13,0.
    EXPECT_EQ(MarginBoxText(row.cm), row.text) << row.cm;
  }
}

TEST(MarginRules, CounterStepsInTenthsWithinItsRange) {
  EXPECT_EQ(MarginCounter(2.5), 25);
  // The counter also rounds to the nearest tenth, 2.04 to 20 and 2.06 to 21, and clamps below at 0
  // and above at 200.
  EXPECT_EQ(MarginCounter(2.04), 20);
  EXPECT_EQ(MarginCounter(2.06), 21);
  EXPECT_EQ(MarginCounter(0.0), 0);
  EXPECT_EQ(MarginCounter(20.0), 200);
  EXPECT_EQ(MarginCounter(35.0), 200);  // a margin typed past the counter
  EXPECT_EQ(MarginCounter(-1.0), 0);
  EXPECT_EQ(CounterBoxText(30), " 3,0");
  EXPECT_EQ(CounterBoxText(0), " 0,0");
  EXPECT_EQ(CounterBoxText(200), " 20,0");
  EXPECT_EQ(CounterBoxText(7), " 0,7");
}

TEST(MarginRules, ParsesDotOrCommaAndRefusesAnythingElse) {
  const struct {
    const char* text;
    std::optional<double> cm;
  } rows[] = {
      {" 2.5", 2.5},
      {" 2,5", 2.5},
      {"3", 3.0},
      {"3,5", 3.5},
      {"  1.0  ", 1.0},
      {".5", 0.5},
      {"4.", 4.0},
      {" 20.0", 20.0},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"2.5cm", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,2.3", std::nullopt},
      {"-1.0", std::nullopt},
      {"+1", std::nullopt},
      {"1e2", std::nullopt},
      {"2 5", std::nullopt},
  };
  for (const auto& row : rows) {
    // Only digits with at most one dot or comma, trimmed of surrounding spaces, are accepted;
    // signs, exponents, units, inner spaces and a lone separator all give nullopt.
    EXPECT_EQ(ParseMarginText(row.text), row.cm) << '"' << row.text << '"';
  }
}

TEST(MarginRules, AppliedBoxesReplaceOnlyTheMarginsTheyRead) {
  const PageMargins old{2.5, 2.0, 2.5, 2.5};
  MarginTexts texts = MarginBoxTexts(old);
  EXPECT_EQ(texts.top, " 2,5");
  EXPECT_EQ(texts.left, " 2,5");
  EXPECT_EQ(texts.right, " 2,0");
  EXPECT_EQ(texts.bottom, " 2,5");

  texts.top = "abc";  // keeps 2.5
  texts.left = " 3,0";
  texts.right = "2,5";
  texts.bottom = "";  // keeps 2.5
  // The first argument, not old, supplies the margins whose boxes do not parse: top keeps 1.0 and
  // bottom 4.0, while left and right take 3.0 and 2.5 from their boxes.
  const PageMargins applied = MarginsFromTexts({2.5, 2.0, 1.0, 4.0}, texts);
  EXPECT_EQ(applied, (PageMargins{3.0, 2.5, 1.0, 4.0}));
}

TEST(MarginRules, DefaultsKeepTheTypingWidthsBase) {
  // The defaults are the value-initialised PageMargins, with left plus right summing to 4.5 cm.
  EXPECT_EQ(kDefaultPageMargins, PageMargins{});
  EXPECT_DOUBLE_EQ(kDefaultPageMargins.left_cm + kDefaultPageMargins.right_cm,
                   4.5);
  EXPECT_DOUBLE_EQ(kDefaultPageMargins.top_cm, 2.5);
  EXPECT_DOUBLE_EQ(kDefaultPageMargins.bottom_cm, 2.5);
}

TEST(MarginRules, EtalonChoiceKeepsTheTopAndBottomMargins) {
  const PageMargins current{2.5, 2.0, 1.2, 3.4};
  // Fields are in left, right, top, bottom order: an 80-character line gives left 1.5 and right
  // 1.0, a 40-character line gives 2.5 and 2.0, and top and bottom pass through unchanged.
  EXPECT_EQ(MarginsForLongestLine(80, current),
            (PageMargins{1.5, 1.0, 1.2, 3.4}));
  const PageMargins narrow{1.5, 1.0, 0.8, 0.9};
  EXPECT_EQ(MarginsForLongestLine(40, narrow),
            (PageMargins{2.5, 2.0, 0.8, 0.9}));
}

}  // namespace
}  // namespace billora
