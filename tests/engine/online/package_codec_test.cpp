/*
 * Checks the package codec. Each payload line is scrambled byte by byte, and a final check line
 * holds the decimal sum of the per-line checksums. The lines are joined with CRLF, and
 * BuildPackage compresses the text as a zlib stream. DecodePackage inflates under a byte cap,
 * while DecodePackageText splits on any line end, takes the last line as the check line and
 * descrambles the rest, reporting whether the check is an integer and whether it matches. Encoding
 * refuses lines whose scrambled bytes would be CR or LF.
 */
#include "engine/online/package_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/online/zlib_stream.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

TEST(PackageCodec, AbcScramblesToBdeWithChecksum590) {
  // As the cases in this file show, the first byte rises by 1 and later ones by 2: a→b, b→d, c→e.
  // The checksum weighs each plain byte by its 1-based position: 1×97 + 2×98 + 3×99 = 590.
  EXPECT_EQ(ScrambleLine("abc"), "bde");
  EXPECT_EQ(DescrambleLine("bde"), "abc");
  EXPECT_EQ(LineChecksum("abc"), 590);
  EXPECT_EQ(*EncodePackageText({"abc"}), "bde\r\n590\r\n");
}

TEST(PackageCodec, ScramblingWrapsModulo256) {
  const std::string plain = "\xFF\xFE\xFF";
  // Adding 1 to 0xFF, then 2 to 0xFE and 0xFF, wraps past 255 to 0x00, 0x00 and 0x01.
  EXPECT_EQ(ScrambleLine(plain), std::string("\x00\x00\x01", 3));
  EXPECT_EQ(DescrambleLine(ScrambleLine(plain)), plain);
  // Bytes count unsigned: 1×255 + 2×254 + 3×255.
  EXPECT_EQ(LineChecksum(plain), 255 + 508 + 765);
}

TEST(PackageCodec, ChecksumWrapsAs32BitSigned) {
  // 70000 bytes of 255: Σ k × 255 = 255 × 70000 × 70001 / 2, far past 2^31.
  const std::string line(70000, '\xFF');
  // The exact value is about 6.2×10^11; the expectation keeps its low 32 bits and reads them as
  // signed.
  const std::uint64_t exact = 255ull * 70000ull * 70001ull / 2ull;
  EXPECT_EQ(LineChecksum(line),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(exact)));
  // Two such lines wrap again when added.
  EXPECT_EQ(PackageChecksum({line, line}),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(2 * exact)));
}

TEST(PackageCodec, SplitsOnEveryKindOfLineEnd) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // A lone CR, a lone LF and CRLF each end a line. "\n\r" counts as two ends, and a final line end
  // adds no empty line after it.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\n\r", {"", ""}},
      {"\r\n\r\n", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitPackageLines(c.text), c.lines) << c.text;
  }
}

TEST(PackageCodec, CheckLineIsASigned32BitDecimal) {
  struct Case {
    std::string line;
    std::optional<std::int32_t> value;
  };
  // Leading spaces and a sign are accepted. Trailing characters, a decimal point and any value
  // outside the signed 32-bit range are refused.
  const Case cases[] = {
      {"590", 590},
      {"-17", -17},
      {"+5", 5},
      {"  12", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12a", std::nullopt},
      {"12 ", std::nullopt},
      {"abc", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCheckLine(c.line), c.value) << "'" << c.line << "'";
  }
}

TEST(PackageCodec, RoundTripsThroughZlib) {
  const Lines cases[] = {
      {},
      {"abc"},
      {"", "x", ""},
      {"https://127.0.0.1:8077/gyakorlo.php", "", "teszt", "-", "+",
       "http://127.0.0.1:8077/dir"},
      {"\xC1rv\xEDzt\xFBr\xF5 t\xFck\xF6rf\xFAr\xF3g\xE9p",
       std::string("\x00\xFF\x7F", 3)},
      {std::string(20000, 'q')},
  };
  for (const Lines& lines : cases) {
    Expected<std::string> package = BuildPackage(lines);
    ASSERT_TRUE(package) << package.error();
    // A zlib stream (RFC 1950) at the default level starts 78 9C.
    ASSERT_GE(package->size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>((*package)[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>((*package)[1]), 0x9C);
    // After inflation the payload comes back unchanged, and the check line matches the recomputed
    // sum.
    Expected<PackageContent> content = DecodePackage(*package);
    ASSERT_TRUE(content) << content.error();
    EXPECT_EQ(content->payload, lines);
    EXPECT_TRUE(content->check_is_integer);
    EXPECT_TRUE(content->check_matches);
    EXPECT_EQ(content->checksum, PackageChecksum(lines));
  }
}

TEST(PackageCodec, LinesThatWouldScrambleToLineEndsAreRefused) {
  // A tab (9) first scrambles to LF, a form feed (12) first to CR; 8 and 11
  // do so further on. A plain CR or LF is carried: it scrambles to 14 or 12.
  struct Case {
    Lines lines;
    bool carried;
  };
  // By the +1 first, +2 later rule, 9+1 and 8+2 give LF, and 12+1 and 11+2 give CR. A later tag
  // becomes 11, and a first 8 becomes 9.
  const Case cases[] = {
      {{"\tx"}, false},   {{"\x0Cx"}, false}, {{"x\x08"}, false},
      {{"x\x0B"}, false}, {{"x\t"}, true},    {{"\x08x"}, true},
      {{"a\rb"}, true},   {{"\na"}, true},
  };
  for (const Case& c : cases) {
    Expected<std::string> text = EncodePackageText(c.lines);
    EXPECT_EQ(text.has_value(), c.carried) << c.lines[0];
    if (c.carried) {
      EXPECT_EQ(DecodePackageText(*text).payload, c.lines);
    } else {
      // The refusal names the 1-based position of the offending line.
      EXPECT_NE(text.error().find("line 1"), std::string::npos);
    }
  }
}

TEST(PackageCodec, DecodesTextWithoutOrWithBrokenCheckLine) {
  // Empty text has no check line, so the check is not an integer and the payload is empty.
  PackageContent none = DecodePackageText("");
  EXPECT_TRUE(none.payload.empty());
  EXPECT_FALSE(none.check_is_integer);

  // A lone "0" check line matches the empty payload, whose sum is 0.
  PackageContent only_check = DecodePackageText("0\r\n");
  EXPECT_TRUE(only_check.payload.empty());
  EXPECT_TRUE(only_check.check_matches);

  // 591 is a number, but not the 590 that "abc" sums to.
  PackageContent wrong = DecodePackageText("bde\r\n591\r\n");
  EXPECT_EQ(wrong.payload, Lines{"abc"});
  EXPECT_TRUE(wrong.check_is_integer);
  EXPECT_FALSE(wrong.check_matches);

  // A last line that is not a number: the last line is still the check
  // line, never a payload line.
  PackageContent text = DecodePackageText("bde\r\ncfg");
  EXPECT_EQ(text.payload, Lines{"abc"});
  EXPECT_EQ(text.check_line, "cfg");
  EXPECT_FALSE(text.check_is_integer);
  EXPECT_FALSE(text.check_matches);
}

TEST(PackageCodec, DecompressionBombIsRefused) {
  // A run of one byte compresses to under 100000 bytes yet inflates past kMaxInflatedBytes. The
  // refusal's message contains "nagyobb".
  const std::string bomb = DeflateZlib(std::string(kMaxInflatedBytes + 1, 'a'));
  EXPECT_LT(bomb.size(), 100000u);
  Expected<PackageContent> content = DecodePackage(bomb);
  ASSERT_FALSE(content);
  EXPECT_NE(content.error().find("nagyobb"), std::string::npos);
  // A smaller cap refuses smaller data; exactly the cap is still allowed.
  EXPECT_FALSE(InflateZlib(DeflateZlib(std::string(1001, 'a')), 1000));
  EXPECT_TRUE(InflateZlib(DeflateZlib(std::string(1000, 'a')), 1000));
}

TEST(PackageCodec, BrokenStreamsAreErrors) {
  const std::string good = *BuildPackage({"abc", "def"});
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string flipped = good;
  // The last four bytes of a zlib stream are the Adler-32 of the data, so changing the final byte
  // breaks that check.
  flipped[flipped.size() - 1] ^= 0x55;  // Adler-32 no longer matches
  std::string corrupt_header = good;
  // The low four bits of the first byte are the compression method: 0x78 gives 8, deflate, while
  // 0x79 gives 9.
  corrupt_header[0] = 0x79;  // not a deflate method
  const Case cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 5)},
      {"bad adler", flipped},
      {"bad header", corrupt_header},
      {"plain text", "bde\r\n590\r\n"},
  };
  // Every case must be refused with a non-empty message rather than yield any content.
  for (const Case& c : cases) {
    Expected<PackageContent> content = DecodePackage(c.bytes);
    EXPECT_FALSE(content) << c.name;
    EXPECT_FALSE(content.error().empty()) << c.name;
  }
}

}  // namespace
}  // namespace billora
