/*
 * Checks the keystroke weight of each CP1250 byte. Codes below 32 and code 164 weigh 0, code 133
 * weighs 3, characters typed with Shift or AltGr weigh 2, and every other byte weighs 1. The
 * evaluation variant weighs the zero-weight bytes as 1 instead. The literals are written in UTF-8
 * and converted to CP1250 before counting. One test rebuilds the two-stroke set from the keyboard
 * and checks all 256 codes against it.
 */
#include "engine/measures/keystrokes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Converting first makes each accented letter weigh as its single CP1250 byte, not as its UTF-8
// bytes.
int Weigh(const char* utf8) { return CountKeystrokes(Utf8ToCp1250(utf8)); }

TEST(Keystrokes, CapitalAccentedWordCountsItsShift) {
  // Only the capital Á is two-stroke, so nine letters plus one extra stroke give 10.
  EXPECT_EQ(Weigh("Árvíztűrő"), 10);
  EXPECT_EQ(Weigh("árvíztűrő"), 9);
  // The 9 + 12 capitals weigh 2 each and the space weighs 1: 42 + 1 = 43.
  EXPECT_EQ(Weigh("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"), 43);
}

TEST(Keystrokes, SpecialWeights) {
  EXPECT_EQ(KeystrokeWeight('?'), 2);  // in both groups, still 2
  EXPECT_EQ(KeystrokeWeight(133), 3);
  EXPECT_EQ(Weigh("…"), 3);
  EXPECT_EQ(KeystrokeWeight(' '), 1);
  EXPECT_EQ(KeystrokeWeight('5'), 1);
}

TEST(Keystrokes, ControlCharactersAndCurrencySignWeighOnlyInEvaluation) {
  for (unsigned char c : {'\t', '\r', '\n', '\0', '\x1F', '\xA4'}) {
    EXPECT_EQ(KeystrokeWeight(c), 0) << int(c);
    EXPECT_EQ(EvaluationKeystrokeWeight(c), 1) << int(c);
  }
  // Each of the three letters weighs 1; the tab, carriage return and line feed add nothing.
  EXPECT_EQ(CountKeystrokes("a\tb\r\nc"), 3);
  EXPECT_EQ(CountEvaluationKeystrokes("a\tb\xA4"), 4);
}

TEST(Keystrokes, EvaluationWeightOtherwiseEqualsThePlainOne) {
  for (int c = 32; c < 256; ++c) {
    if (c == 164) continue;
    EXPECT_EQ(EvaluationKeystrokeWeight(c), KeystrokeWeight(c)) << c;
  }
}

// The two-stroke set written out from the keyboard, independently of the
// table in the implementation.
std::set<unsigned char> TwoStrokeSet() {
  std::set<unsigned char> set;
  const std::string shift =
      Utf8ToCp1250("!\"#()+/:;?ABCDEFGHIJKLMNOPQRSTUVWXYZ§ÁÄÉËÍÓŐÖÚŰÜ");
  const std::string alt_gr = Utf8ToCp1250("%&'*<=>?@[\\]^{|}~‘’°÷");
  for (unsigned char c : shift + alt_gr) set.insert(c);
  return set;
}

TEST(Keystrokes, WholeCodePageAgainstTheTwoStrokeSet) {
  const std::set<unsigned char> two_stroke = TwoStrokeSet();
  // '?' is in both groups, so the set holds 10 + 26 + 12 + 17 + 4 minus that one duplicate, which
  // is 68.
  ASSERT_EQ(two_stroke.size(), 10u + 26u + 12u + 17u + 4u - 1u);
  for (int code = 0; code < 256; ++code) {
    const unsigned char c = static_cast<unsigned char>(code);
    int expected = 1;
    if (code < 32 || code == 164) {
      expected = 0;
    } else if (code == 133) {
      expected = 3;
    } else if (two_stroke.count(c)) {
      expected = 2;
    }
    EXPECT_EQ(KeystrokeWeight(c), expected) << code;
    EXPECT_EQ(IsTwoStroke(c), two_stroke.count(c) == 1) << code;
  }
}

TEST(Keystrokes, SmallLettersDigitsAndOtherSymbolsWeighOne) {
  for (const char* utf8 : {"a", "z", "á", "ő", "ű", "0", "9", "-", "_", ",",
                           ".", "$", "€", "ß", "Ł", "Š", "¶", "–"}) {
    EXPECT_EQ(Weigh(utf8), 1) << utf8;
  }
}

TEST(Keystrokes, CountsAStretchClippedToTheText) {
  const std::string text = Utf8ToCp1250("Kő, kő?");
  // The second argument is an end index, not a length. [0, 2) is "Kő", 2 + 1 = 3. [4, 100) is
  // clipped to "kő?", 1 + 1 + 2 = 4. An end before the start, or a start past the text, gives 0.
  EXPECT_EQ(CountKeystrokes(text, 0, 2), 3);
  EXPECT_EQ(CountKeystrokes(text, 4, 100), 4);
  EXPECT_EQ(CountKeystrokes(text, 5, 3), 0);
  EXPECT_EQ(CountKeystrokes(text, 50, 100), 0);
  EXPECT_EQ(CountKeystrokes(""), 0);
}

}  // namespace
}  // namespace billora
