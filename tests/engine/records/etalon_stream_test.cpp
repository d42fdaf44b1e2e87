/*
 * Tests BuildEtalonStream, which turns an etalon's text into the stream that typed work is
 * compared with. It keeps only the text after the first '*', folds line breaks into spaces and
 * empty lines into pilcrows, makes typographic characters plain and drops control characters. A
 * short enough result is doubled with a space after each copy, and a long one is cut to capacity.
 * Cases are written in UTF-8 and converted through Cp, and FirstCopy checks the doubling before
 * stripping it.
 */
#include "engine/records/etalon_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Cases stay readable as UTF-8 source, while the function under test gets the single-byte text it
// would read from an etalon file.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// The text part of a doubled stream: everything up to the first copy's
// separating space.
std::string FirstCopy(const std::string& stream) {
  // A doubled stream must have even length, two identical halves, and a space ending each half,
  // and only then is the first copy returned without that space.
  EXPECT_EQ(stream.size() % 2, 0u);
  const std::string half = stream.substr(0, stream.size() / 2);
  EXPECT_EQ(stream.substr(stream.size() / 2), half);
  EXPECT_FALSE(half.empty());
  EXPECT_EQ(half.back(), ' ');
  return half.substr(0, half.size() - 1);
}

// One rule case: a name for the generated test, the input text including its '*' mark, and the
// single copy expected.
struct StreamCase {
  const char* name;
  const char* text;      // UTF-8
  const char* expected;  // UTF-8, one copy without its trailing space
};

class EtalonStreamCase : public ::testing::TestWithParam<StreamCase> {};

TEST_P(EtalonStreamCase, BuildsOneCopy) {
  const StreamCase& c = GetParam();
  // Both the input and the expected text go through Cp, so pilcrows and accented letters compare
  // in the same encoding.
  EXPECT_EQ(FirstCopy(BuildEtalonStream(Cp(c.text))), Cp(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EtalonStreamCase,
    ::testing::Values(
        StreamCase{"HyphenJoinsDirectly", "*Ez egy elvá-\r\nlasztott szó",
                   "Ez egy elvá-lasztott szó"},
        StreamCase{"LineEndBecomesSpace", "*első sor\r\nmásodik sor",
                   "első sor második sor"},
        StreamCase{"EmptyLineBecomesOnePilcrow",
                   "*első bekezdés\r\n\r\nmásodik", "első bekezdés¶második"},
        StreamCase{"TwoEmptyLinesTwoPilcrows", "*egy\r\n\r\n\r\nkettő",
                   "egy¶¶kettő"},
        StreamCase{"SpaceBeforeBreakNoExtraSpace", "*egy \r\nkettő",
                   "egy kettő"},
        StreamCase{"SpaceAfterBreakNoExtraSpace", "*egy\r\n kettő",
                   "egy kettő"},
        StreamCase{"TextBeforeMarkLeftOut",
                   "Cím\r\nUtasítás\r\n\r\n*Szöveg itt", "Szöveg itt"},
        StreamCase{"MarkInsideLine", "1. *gyakorlat", "gyakorlat"},
        StreamCase{"TypographicFormsMadePlain", "*„idézet” – “más” — it’s",
                   "\"idézet\" - \"más\" - it's"},
        StreamCase{"ControlCharactersDropped",
                   "*a\tb\x01"
                   "c",
                   "abc"},
        StreamCase{"FinalPilcrowDropped", "*vége\r\n\r\n", "vége"},
        StreamCase{"FinalSpaceDropped", "*vége ", "vége"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a '*' mark the result is empty, not the whole text.
TEST(EtalonStream, NoMarkGivesEmptyStream) {
  EXPECT_EQ(BuildEtalonStream(Cp("Szöveg csillag nélkül\r\nmásodik sor")), "");
}

// Nothing after the mark still counts as short: an empty copy plus its space, twice.
TEST(EtalonStream, EmptyTextAfterMarkIsTwoSpaces) {
  EXPECT_EQ(BuildEtalonStream("*"), "  ");
}

// The limit is exclusive: a text one character under it is doubled into 2 × (limit - 1) + 2
// characters, which must still fit the capacity.
TEST(EtalonStream, JustBelowDoublingLimitIsDoubled) {
  const std::string text(kEtalonStreamDoubleBelow - 1, 'a');
  const std::string stream = BuildEtalonStream("*" + text);
  EXPECT_EQ(stream.size(), 2 * text.size() + 2);
  EXPECT_EQ(stream, text + " " + text + " ");
  EXPECT_LE(stream.size(), kEtalonStreamCapacity);
}

// At exactly the limit the text is kept once, and unlike the doubled form it gets no trailing
// space.
TEST(EtalonStream, AtDoublingLimitIsKeptOnce) {
  const std::string text(kEtalonStreamDoubleBelow, 'a');
  EXPECT_EQ(BuildEtalonStream("*" + text), text);
}

TEST(EtalonStream, PilcrowDroppedBeforeLengthTest) {
  // With its final paragraph end the text would be 16000 long; without it,
  // it is short enough to be doubled.
  const std::string text(kEtalonStreamDoubleBelow - 1, 'a');
  EXPECT_EQ(BuildEtalonStream("*" + text + "\r\n\r\n").size(),
            2 * text.size() + 2);
}

// Each 13-byte "szavak sora\r\n" folds into 12 characters ending in a space. Over 40000 bytes is
// far past the doubling limit, so the stream is one copy cut to exactly the capacity.
TEST(EtalonStream, LongTextIsCutToCapacity) {
  std::string text;
  while (text.size() < 40000) text += "szavak sora\r\n";
  const std::string stream = BuildEtalonStream("*" + text);
  ASSERT_EQ(stream.size(), kEtalonStreamCapacity);
  EXPECT_EQ(stream.substr(0, 24), "szavak sora szavak sora ");
}

}  // namespace
}  // namespace billora
