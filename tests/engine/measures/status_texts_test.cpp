/*
 * Checks the status bar and message texts built for counters, caret position and evaluation
 * progress. Each result is compared with a literal converted from UTF-8 to the code page the
 * functions return. The tests pin field widths, padding and wording exactly, including values
 * wider than their field and negative numbers.
 */
#include "engine/measures/status_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Converts a UTF-8 literal so that expectations with accented letters compare byte for byte with
// the code-page strings under test.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

TEST(StatusTexts, KeystrokeCountPadsToThreeDigits) {
  EXPECT_EQ(KeystrokeCountStatus(7, 0), Cp("Leütészám:   7   Kijelölve:   0"));
  // A count wider than three digits is printed whole. It pushes the rest of the text right instead
  // of being cut.
  EXPECT_EQ(KeystrokeCountStatus(1234, 56),
            Cp("Leütészám: 1234   Kijelölve:  56"));
}

TEST(StatusTexts, CaretPosition) {
  EXPECT_EQ(CaretStatus(1, 1), "Sor:  1 O:  1");
  EXPECT_EQ(CaretStatus(12, 0), "Sor: 12 O:  0");
  // The line number is padded to three, so 440 leaves no space after "Sor:". The column gets a
  // space and then is padded to two, so 115 shows as " 115" and 1 as "  1".
  EXPECT_EQ(CaretStatus(440, 115), "Sor:440 O: 115");
}

TEST(StatusTexts, TypingCounters) {
  EXPECT_EQ(TypingStatus(0, 0), Cp("Karakterszám:   0   Javítás:   0"));
  EXPECT_EQ(TypingStatus(2048, 3), Cp("Karakterszám: 2048   Javítás:   3"));
}

TEST(StatusTexts, EvaluationProgressUsesFourAndTwoDigits) {
  EXPECT_EQ(EvaluationProgressStatus(85, 2),
            Cp("Leütésszám:   85  Hibaszám:  2"));
  EXPECT_EQ(EvaluationProgressStatus(12345, 123),
            Cp("Leütésszám: 12345  Hibaszám: 123"));
}

TEST(StatusTexts, ResetTextsShowZeros) {
  EXPECT_EQ(ResetCountersStatus(), Cp("Leütészám:   0   Összeütés:   0"));
  EXPECT_EQ(ResetSyllablesStatus(), Cp("Leütészám:   0   Szótagszám:   0"));
}

TEST(StatusTexts, NegativeAndExtremeValuesAreFormattedInFull) {
  EXPECT_EQ(CaretStatus(1, -1), "Sor:  1 O: -1");
  EXPECT_EQ(TypingStatus(INT_MIN, INT_MAX),
            Cp("Karakterszám: -2147483648   Javítás: 2147483647"));
}

TEST(StatusTexts, KeystrokeCountMessageKeepsItsWording) {
  EXPECT_EQ(KeystrokeCountMessage(1520, 40),
            Cp("A szöveg leütésszáma: 1520\r\n\r\n"
               "A kilelölt szöveg leütésszáma: 40"));
}

TEST(StatusTexts, SelectionIsShownCappedAtTheTotal) {
  EXPECT_EQ(SelectedKeystrokesShown(40, 1520), 40);
  // A selection over the header weighs more than the text after it.
  EXPECT_EQ(SelectedKeystrokesShown(1600, 1520), 1520);
  // With a total of zero, any selection shows as zero, because the shown value is the smaller of
  // the two.
  EXPECT_EQ(SelectedKeystrokesShown(5, 0), 0);
}

}  // namespace
}  // namespace billora
