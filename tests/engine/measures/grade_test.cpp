/*
 * Tests the error-rate measures of a typing result. Keystrokes are first rounded to a base, and
 * errors on that base give a rate in per mille. The rate is also kept as an integer grade value,
 * in ten-thousandths of a per mille, rounded half to even. That integer picks a grade on one of
 * two scales, chosen by whether a correction device was used. Short work with a high rate gets no
 * grade, and rates above 200 ‰ are flagged unusable.
 */
#include "engine/measures/grade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// A last digit of 0 to 4 keeps the count as it is, and 5 to 9 lifts it to the next ten, so 1235
// becomes 1240 and 9 becomes 10.
TEST(Grade, BaseRoundsUpFromFive) {
  struct Case {
    int keystrokes;
    int base;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{5, 10}, Case{9, 10},
                        Case{1234, 1234}, Case{1235, 1240}, Case{1239, 1240},
                        Case{1240, 1240}, Case{1995, 2000}}) {
    EXPECT_EQ(ErrorRateBase(c.keystrokes), c.base) << c.keystrokes;
  }
}

// Only exact halves go to the even neighbour, so 2.4999 still gives 2. NaN and infinity both come
// back as 0.
TEST(Grade, RoundHalfEvenGoesToTheEvenNeighbourOnTies) {
  struct Case {
    double value;
    long long rounded;
  };
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2},
                        Case{2.4999, 2}, Case{2.5001, 3}, Case{-0.5, 0},
                        Case{-1.5, -2}, Case{-2.6, -3}, Case{1200.0, 1200}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  }
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()), 0);
}

// The quotient is rounded from the integers themselves, so 5/2 and 7/2 are exact ties giving 2 and
// 4, with the same rule for negative numerators.
TEST(Grade, RoundHalfEvenQuotientIsExact) {
  struct Case {
    long long numerator;
    long long denominator;
    long long rounded;
  };
  for (const Case& c :
       {Case{5, 2, 2}, Case{7, 2, 4}, Case{1, 3, 0}, Case{2, 3, 1},
        Case{-5, 2, -2}, Case{-7, 2, -4}, Case{-2, 3, -1}, Case{0, 7, 0}}) {
    EXPECT_EQ(RoundHalfEvenQuotient(c.numerator, c.denominator), c.rounded)
        << c.numerator << "/" << c.denominator;
  }
}

// The grade value is errors × 1000 / base × 10000 rounded half to even: 3 errors on 1235 use base
// 1240, giving 24193.55, which rounds to 24194.
TEST(Grade, GradeValueKeepsExactDecimalBorders) {
  struct Case {
    int keystrokes;
    int errors;
    int grade_value;
  };
  const Case cases[] = {
      {1235, 3, 24194},            // 2.4194 ‰ on base 1240
      {1000, 1, 10000},            // exactly 1.0000 ‰
      {1995, 2, 10000},            // base 2000, exactly 1.0000 ‰
      {10'000'000, 10001, 10001},  // exactly 1.0001 ‰
      {1280, 1, 7812},             // tie 7812.5 goes down to the even value
      {1280, 3, 23438},            // tie 23437.5 goes up to the even value
      // Ties that a rate computed in binary fractions rounds the wrong way.
      {2304, 9, 39062},
      {8960, 21, 23438},
      {1234, 0, 0},
  };
  for (const Case& c : cases) {
    const ErrorRateFigures figures = ComputeErrorRate(c.keystrokes, c.errors);
    ASSERT_TRUE(figures.rate.has_value()) << c.keystrokes;
    EXPECT_EQ(figures.grade_value, c.grade_value)
        << c.errors << " errors on " << c.keystrokes;
    // The rate is per mille of the rounded base, not of the raw keystrokes.
    EXPECT_NEAR(*figures.rate, c.errors * 1000.0 / figures.base, 1e-12);
  }
}

// The limit is inclusive: exactly 200 ‰ is still usable, and 15 keystrokes count as base 20.
TEST(Grade, RateAbove200PerMilleIsUnusable) {
  EXPECT_FALSE(ComputeErrorRate(1000, 200).unusable);  // exactly 200 ‰
  EXPECT_TRUE(ComputeErrorRate(1000, 201).unusable);
  EXPECT_FALSE(ComputeErrorRate(15, 4).unusable);  // base 20: 200 ‰
  EXPECT_TRUE(ComputeErrorRate(15, 5).unusable);   // base 20: 250 ‰
}

// Zero keystrokes give no rate, and then the work is neither graded nor flagged, whatever the
// error count. The printed field is a dash padded to five characters.
TEST(Grade, NoKeystrokesGiveNoRate) {
  const ErrorRateFigures figures = ComputeErrorRate(0, 2);
  EXPECT_FALSE(figures.rate.has_value());
  EXPECT_EQ(figures.grade_value, 0);
  EXPECT_FALSE(figures.unusable);
  EXPECT_FALSE(IsGraded(0, figures, true));
  EXPECT_FALSE(IsGraded(0, figures, false));
  EXPECT_EQ(FormatErrorRate(0, 2), "    -");
}

// The field is right-aligned to five characters and may grow wider, as 3 errors on base 10 give
// 300,00. Here ties round half up, unlike the grade value.
TEST(Grade, RateFieldHasTwoDecimalsAndAComma) {
  struct Case {
    int keystrokes;
    int errors;
    std::string field;
  };
  for (const Case& c :
       {Case{1235, 3, " 2,42"}, Case{1000, 1, " 1,00"}, Case{1234, 0, " 0,00"},
        Case{100, 5, "50,00"}, Case{8000, 1, " 0,13"},  // 0.125 rounds half up
        Case{3000, 1, " 0,33"}, Case{10, 3, "300,00"}}) {
    EXPECT_EQ(FormatErrorRate(c.keystrokes, c.errors), c.field)
        << c.errors << " errors on " << c.keystrokes;
  }
}

// Each error takes off 100 keystrokes, and the result is clamped at 0 rather than going negative.
TEST(Grade, NetKeystrokesCostHundredPerErrorAndStopAtZero) {
  EXPECT_EQ(NetKeystrokes(1000, 3), 700);
  EXPECT_EQ(NetKeystrokes(300, 3), 0);
  EXPECT_EQ(NetKeystrokes(250, 3), 0);
  EXPECT_EQ(NetKeystrokes(0, 0), 0);
}

// With the device the borders fall every 10000 grade-value units up to 40000, with the top grade
// up to 1 ‰. Without it the top grade reaches 20000 and then 40000, 50000 and 60000, and the mark
// appears in parentheses instead of brackets.
TEST(Grade, ScalesWithAndWithoutTheCorrectionDevice) {
  struct Case {
    int grade_value;
    bool device;
    const char* text;  // UTF-8
  };
  const Case cases[] = {
      {0, true, "  Jeles [5]"},          {10000, true, "  Jeles [5]"},
      {10001, true, "  Jó [4]"},         {20000, true, "  Jó [4]"},
      {20001, true, "  Közepes [3]"},    {24194, true, "  Közepes [3]"},
      {30000, true, "  Közepes [3]"},    {30001, true, "  Elégséges [2]"},
      {40000, true, "  Elégséges [2]"},  {40001, true, "  Elégtelen [1]"},
      {0, false, "  Jeles (5)"},         {20000, false, "  Jeles (5)"},
      {20001, false, "  Jó (4)"},        {24194, false, "  Jó (4)"},
      {40000, false, "  Jó (4)"},        {40001, false, "  Közepes (3)"},
      {50000, false, "  Közepes (3)"},   {50001, false, "  Elégséges (2)"},
      {60000, false, "  Elégséges (2)"}, {60001, false, "  Elégtelen (1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GradeText(c.grade_value, c.device), Utf8ToCp1250(c.text))
        << c.grade_value << (c.device ? " with" : " without") << " device";
    // The number a results board shows is the one the text names.
    const std::string text = c.text;
    // The grade digit is the character just before the closing bracket or parenthesis.
    EXPECT_EQ(GradeNumber(c.grade_value, c.device), text[text.size() - 2] - '0')
        << c.grade_value << (c.device ? " with" : " without") << " device";
  }
}

TEST(Grade, ShortWorkWithHighRateGetsNoGrade) {
  struct Case {
    int keystrokes;
    int grade_value;
    bool device;
    bool graded;
  };
  const Case cases[] = {
      {199, 30000, true, true},   {199, 30001, true, false},
      {200, 99999, true, true},   {199, 40000, false, true},
      {199, 40001, false, false}, {200, 99999, false, true},
  };
  for (const Case& c : cases) {
    ErrorRateFigures figures;
    // The figures are filled in by hand, so only the grade value and the presence of a rate decide
    // the outcome.
    figures.rate = c.grade_value / 10000.0;
    figures.grade_value = c.grade_value;
    EXPECT_EQ(IsGraded(c.keystrokes, figures, c.device), c.graded)
        << c.keystrokes << " / " << c.grade_value;
  }
  // 150 keystrokes with one error: 6.67 ‰, no grade on either scale.
  EXPECT_FALSE(IsGraded(150, ComputeErrorRate(150, 1), true));
  // With base 150, one error is 1000 / 150 ≈ 6.67 ‰, above both the 3 ‰ and the 4 ‰ limit.
  EXPECT_FALSE(IsGraded(150, ComputeErrorRate(150, 1), false));
  // 196 keystrokes count on base 200: one error is exactly 5 ‰.
  EXPECT_FALSE(IsGraded(196, ComputeErrorRate(196, 1), true));
  // With no errors, short work is still graded.
  EXPECT_TRUE(IsGraded(150, ComputeErrorRate(150, 0), true));
}

}  // namespace
}  // namespace billora
