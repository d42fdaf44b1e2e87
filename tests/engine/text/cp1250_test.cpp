/*
 * Checks conversion between UTF-8 and CP1250 in both directions, the UTF-8 validity test, and
 * DecodeTextFile, which turns a file's bytes into CP1250 text. The round-trip tests cover every
 * mapped letter, every mapped symbol and every byte value. The parameterised cases pin what
 * happens to UTF-8 that cannot be mapped or is malformed: each bad character or broken sequence
 * becomes one '?', and the bytes that follow are kept. DecodeTextFile converts valid UTF-8 and
 * drops a byte order mark. Input that is not valid UTF-8 is returned unchanged as CP1250.
 */
#include "engine/text/cp1250.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

// Round-trips a sentence with every accented Hungarian letter, in both lower and upper case.
TEST(Cp1250, HungarianPangramRoundTrips) {
  const std::string utf8 = "Árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP";
  const std::string cp1250 =
      "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p "
      "\xC1RV\xCDZT\xDBR\xD5 T\xDCK\xD6RF\xDAR\xD3G\xC9P";
  EXPECT_EQ(Utf8ToCp1250(utf8), cp1250);
  EXPECT_EQ(Cp1250ToUtf8(cp1250), utf8);
}

// Every letter the code page defines must map both ways.
TEST(Cp1250, EveryLetterOfTheCodePageMapsBothWays) {
  const std::string utf8 =
      "ŠŚŤŽŹšśťžźˇŁĄŞŻłµąşĽľżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđń"
      "ňóôőöřůúűüýţ";
  const std::string cp1250 =
      "\x8A\x8C\x8D\x8E\x8F\x9A\x9C\x9D\x9E\x9F\xA1\xA3\xA5\xAA\xAF\xB3\xB5"
      "\xB9\xBA\xBC\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB"
      "\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD"
      "\xDE\xDF\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE"
      "\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE";
  EXPECT_EQ(Utf8ToCp1250(utf8), cp1250);
  EXPECT_EQ(Cp1250ToUtf8(cp1250), utf8);
}

TEST(Cp1250, SymbolsTheProgramWeighsMapBothWays) {
  // Euro, ellipsis, quotes, currency sign, section, degree, pilcrow, division.
  const std::string utf8 = "€…‘’¤§°¶÷";
  const std::string cp1250 = "\x80\x85\x91\x92\xA4\xA7\xB0\xB6\xF7";
  EXPECT_EQ(Utf8ToCp1250(utf8), cp1250);
  EXPECT_EQ(Cp1250ToUtf8(cp1250), utf8);
}

// Byte 0 is left out here; the NUL test covers it. The five listed byte values have no character
// and decode to U+FFFD (EF BF BD). Every other byte must decode to valid UTF-8 and encode back to
// the same byte.
TEST(Cp1250, EveryDefinedByteRoundTripsAndUndefinedOnesBecomeReplacement) {
  for (int c = 1; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    const std::string utf8 = Cp1250ToUtf8(byte);
    ASSERT_TRUE(IsValidUtf8(utf8)) << c;
    if (c == 129 || c == 131 || c == 136 || c == 144 || c == 152) {
      EXPECT_EQ(utf8, "\xEF\xBF\xBD") << c;
    } else {
      EXPECT_EQ(Utf8ToCp1250(utf8), byte) << c;
    }
  }
}

// Each undefined byte becomes exactly one replacement character, and the letters next to it
// survive.
TEST(Cp1250, UndefinedByteDoesNotSwallowItsNeighbours) {
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(Cp1250ToUtf8(std::string("a\x81") + "b\x98"),
            "a" + replacement + "b" + replacement);
}

TEST(Cp1250, NulBytesSurviveBothDirections) {
  // Built with an explicit length of 3, so the NUL is part of the string rather than its end.
  const std::string text("a\0b", 3);
  EXPECT_EQ(Cp1250ToUtf8(text), text);
  EXPECT_EQ(Utf8ToCp1250(text), text);
}

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::string cp1250;
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToCp1250Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1250Test, ReplacesWhatItCannotTake) {
  EXPECT_EQ(Utf8ToCp1250(GetParam().utf8), GetParam().cp1250);
}

// One '?' per unmappable character or broken sequence, and the next character is kept. "a\xC3(b"
// gives "a?(b", because '(' cannot continue the sequence. "\xC3\xA1\xE2\x82" gives \xE1 for the
// complete pair, then one '?' for the truncated tail.
INSTANTIATE_TEST_SUITE_P(
    Cp1250, Utf8ToCp1250Test,
    testing::Values(Utf8Case{"UnmappableLetter", "x\xC5\xB7y", "x?y"},
                    Utf8Case{"FourByteCharacter", "x\xF0\x9F\x98\x80y", "x?y"},
                    Utf8Case{"LoneContinuationByte", "a\x80z", "a?z"},
                    Utf8Case{"BrokenSequenceKeepsTheNextCharacter", "a\xC3(b",
                             "a?(b"},
                    Utf8Case{"TruncatedAtTheEnd", "\xC3\xA1\xE2\x82", "\xE1?"},
                    Utf8Case{"LatinOneByteTakenAsUtf8", "\xE1rv", "?rv"},
                    Utf8Case{"Empty", "", ""}),
    [](const testing::TestParamInfo<Utf8Case>& info) {
      // Test names come from the case names.
      return std::string(info.param.name);
    });

// Each "őx" is 3 UTF-8 bytes and 2 CP1250 bytes, so 5000 of them are 15000 and 10000 bytes. The
// final substr calls compare exactly that part, without the trailing '?' and the 2-byte character
// it replaced.
TEST(Cp1250, LongTextCrossesTheConversionBuffer) {
  std::string utf8;
  std::string cp1250;
  for (int i = 0; i < 5000; ++i) {
    utf8 += "őx";
    cp1250 += "\xF5x";
  }
  utf8 += "\xC5\xB7";  // unmappable, after several buffer refills
  cp1250 += "?";
  EXPECT_EQ(Utf8ToCp1250(utf8), cp1250);
  EXPECT_EQ(Cp1250ToUtf8(cp1250.substr(0, 10000)), utf8.substr(0, 15000));
}

struct ValidityCase {
  const char* name;
  std::string bytes;
  bool valid;
};

void PrintTo(const ValidityCase& c, std::ostream* os) { *os << c.name; }

class IsValidUtf8Test : public testing::TestWithParam<ValidityCase> {};

TEST_P(IsValidUtf8Test, Decides) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// Rejects overlong forms, UTF-16 surrogates, code points above U+10FFFF, and truncated or
// interrupted sequences.
INSTANTIATE_TEST_SUITE_P(
    Cp1250, IsValidUtf8Test,
    testing::Values(ValidityCase{"Ascii", "plain text\r\n", true},
                    ValidityCase{"TwoThreeAndFourBytes",
                                 "\xC3\xA1\xE2\x82\xAC\xF0\x9F\x98\x80", true},
                    ValidityCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                    ValidityCase{"Cp1250Letter", "\xE1rv\xEDz", false},
                    ValidityCase{"OverlongTwoBytes", "\xC0\x80", false},
                    ValidityCase{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                    ValidityCase{"Surrogate", "\xED\xA0\x80", false},
                    ValidityCase{"AboveUnicode", "\xF4\x90\x80\x80", false},
                    ValidityCase{"TruncatedSequence", "\xE2\x82", false},
                    ValidityCase{"MissingContinuation", "\xC3z", false}),
    [](const testing::TestParamInfo<ValidityCase>& info) {
      return std::string(info.param.name);
    });

TEST(DecodeTextFile, Utf8FileIsConverted) {
  EXPECT_EQ(DecodeTextFile("Árvíz\r\n"), "\xC1rv\xEDz\r\n");
}

TEST(DecodeTextFile, ByteOrderMarkIsDropped) {
  EXPECT_EQ(DecodeTextFile(std::string("\xEF\xBB\xBF") + "Árvíz"),
            "\xC1rv\xEDz");
  // A file that holds only the byte order mark decodes to empty text.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF"), "");
}

// CP1250 letters are not valid UTF-8, so the bytes are returned unchanged.
TEST(DecodeTextFile, Cp1250FileIsKeptAsItIs) {
  const std::string cp1250 =
      "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p";
  EXPECT_EQ(DecodeTextFile(cp1250), cp1250);
}

TEST(DecodeTextFile, AsciiIsTheSameEitherWay) {
  EXPECT_EQ(DecodeTextFile("abc 123\r\n"), "abc 123\r\n");
  EXPECT_EQ(DecodeTextFile(""), "");
}

}  // namespace
}  // namespace billora
