/*
 * Tests small typing rules on CP1250 bytes: which bytes count as typed characters, Hungarian
 * capitalisation, detecting a sentence start from the last three characters, keeping that
 * three-character history newest first, and deciding whether the cursor inserts into text already
 * typed.
 */
#include "engine/typing/typing_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Unlike the keyboard test's helper, this one does not check that the character converts to a
// single byte.
unsigned char Byte(const char* utf8) {
  const std::string cp = Utf8ToCp1250(utf8);
  return static_cast<unsigned char>(cp.at(0));
}

// Bytes below 32 and byte 127 are not typed; 32 and above, including the bytes from 128 up, are.
TEST(TypedCharacter, ControlCharactersAndDeleteAreNotTyped) {
  for (const int c : {0, 8, 9, 10, 13, 27, 31, 127})
    EXPECT_FALSE(IsTypedCharacter(c)) << c;
  for (const int c : {32, int{'a'}, int{'~'}, 128, 164, int{Byte("ő")}, 255}) {
    EXPECT_TRUE(IsTypedCharacter(c)) << c;
  }
}

struct CapitalCase {
  const char* small;
  const char* capital;
};

class CapitaliseTest : public testing::TestWithParam<CapitalCase> {};

TEST_P(CapitaliseTest, TurnsSmallLettersIntoCapitals) {
  EXPECT_EQ(Capitalise(Byte(GetParam().small)), Byte(GetParam().capital));
}

// Only the listed small letters change. Capitals, digits, space, ß and other accented letters are
// returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    HungarianKeyboard, CapitaliseTest,
    testing::Values(
        CapitalCase{"a", "A"}, CapitalCase{"z", "Z"}, CapitalCase{"á", "Á"},
        CapitalCase{"ä", "Ä"}, CapitalCase{"é", "É"}, CapitalCase{"í", "Í"},
        CapitalCase{"ó", "Ó"}, CapitalCase{"ő", "Ő"}, CapitalCase{"ö", "Ö"},
        CapitalCase{"ú", "Ú"}, CapitalCase{"ű", "Ű"}, CapitalCase{"ü", "Ü"},
        // Everything else stays as it is.
        CapitalCase{"A", "A"}, CapitalCase{"Ő", "Ő"}, CapitalCase{"1", "1"},
        CapitalCase{" ", " "}, CapitalCase{"ß", "ß"}, CapitalCase{"č", "č"},
        CapitalCase{"ô", "ô"}, CapitalCase{"…", "…"}));

struct SentenceCase {
  const char* name;
  // Element 0 is the newest character.
  RecentChars recent;  // previous, the one before, the one before that
  bool starts;
};

class SentenceTest : public testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceTest, StartsAfterAMarkAndOneSpace) {
  EXPECT_EQ(StartsSentence(GetParam().recent), GetParam().starts)
      << GetParam().name;
}

// A sentence starts when the newest character is a single space after '.', '!' or '?' and the
// character before the mark is not a digit. "+++" is the history of fresh work.
INSTANTIATE_TEST_SUITE_P(
    Marks, SentenceTest,
    testing::Values(SentenceCase{"full stop", {' ', '.', 'a'}, true},
                    SentenceCase{"exclamation", {' ', '!', 'x'}, true},
                    SentenceCase{"question", {' ', '?', ')'}, true},
                    SentenceCase{"numbered point", {' ', '.', '7'}, false},
                    SentenceCase{"numbered point zero", {' ', '.', '0'}, false},
                    SentenceCase{
                        "right after the mark", {'.', 'a', 'b'}, false},
                    SentenceCase{"two spaces", {' ', ' ', '.'}, false},
                    SentenceCase{"comma", {' ', ',', 'a'}, false},
                    SentenceCase{"fresh work", {'+', '+', '+'}, false}));

// Each push shifts the history one place and drops the oldest character. The byte is cast to char
// so it compares equal to the stored element.
TEST(RecentChars, NewestComesFirst) {
  RecentChars recent = {'+', '+', '+'};
  PushRecentChar(recent, 'a');
  PushRecentChar(recent, '.');
  EXPECT_EQ(recent, (RecentChars{'.', 'a', '+'}));
  PushRecentChar(recent, ' ');
  PushRecentChar(recent, Byte("ő"));
  EXPECT_EQ(recent, (RecentChars{static_cast<char>(Byte("ő")), ' ', '.'}));
}

// When the first argument is the last line (one less than the second), only a third argument of 2
// or more inserts. An earlier line inserts even at 0.
TEST(InsertsIntoTypedText, OnlyBeforeTheLastCharacterOfTheLastLine) {
  EXPECT_FALSE(InsertsIntoTypedText(2, 3, 0));  // at the end
  EXPECT_FALSE(
      InsertsIntoTypedText(2, 3, 1));  // just before the last character
  EXPECT_TRUE(InsertsIntoTypedText(2, 3, 2));
  EXPECT_TRUE(InsertsIntoTypedText(1, 3, 0));  // an earlier line
  EXPECT_FALSE(InsertsIntoTypedText(0, 1, 0));
}

}  // namespace
}  // namespace billora
