/*
 * Checks the CP1250 side of the reader's character handling. Code points must map back to the
 * CP1250 byte that produced them, or to '?' when CP1250 lacks them. Bytes of other code pages must
 * become CP1250 bytes, and font charsets must name the code page their bytes use.
 */
#include "engine/shell/rtf_code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// The code point of a one-character UTF-8 text.
char32_t CodePoint(const std::string& utf8) {
  // Bytes are read as unsigned, so the masks below see values from 0x80 to 0xFF rather than
  // negative chars.
  const auto byte = [&utf8](size_t i) {
    return static_cast<unsigned char>(utf8[i]);
  };
  if (utf8.size() == 1) return byte(0);
  // Only one- to three-byte sequences are handled, which is enough for what Cp1250ToUtf8 gives
  // here; for example, bytes 0xC5 0x91 give (0x05 << 6) | 0x11 = 337.
  if (utf8.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

TEST(CodePointToCp1250, EveryCharacterOfCp1250FindsItsByte) {
  // Byte 0 is left out; every other byte that CP1250 defines must come back through
  // CodePointToCp1250 as itself.
  for (int byte = 1; byte < 256; ++byte) {
    const std::string utf8 =
        Cp1250ToUtf8(std::string(1, static_cast<char>(byte)));
    if (utf8 == "\xEF\xBF\xBD") continue;  // undefined in CP1250
    EXPECT_EQ(static_cast<unsigned char>(CodePointToCp1250(CodePoint(utf8))),
              byte)
        << byte;
  }
}

TEST(CodePointToCp1250, CharactersCp1250LacksBecomeQuestionMarks) {
  // Includes code points above 16 bits and 0x110000, past the last Unicode code point; each must
  // give '?' and not a truncated byte.
  for (char32_t code_point : {0xF5u /* õ */, 0xE6u /* æ */, 0x410u /* А */,
                              0x221Au, 0xFFFDu, 0xF0D6u, 0x1F600u, 0x110000u}) {
    EXPECT_EQ(CodePointToCp1250(code_point), '?')
        << static_cast<unsigned>(code_point);
  }
}

TEST(CodePageBytes, BytesOfOtherCodePagesAreConverted) {
  struct Case {
    int code_page;
    unsigned char byte;
    char cp1250;
  };
  // Unknown code pages such as 99999 and 1 pass the byte through as CP1250, while a byte of code
  // page 932 gives '?'.
  const Case cases[] = {
      {1252, 0xE9, '\xE9'},                      // é
      {1252, 0x8A, '\x8A'},                      // Š
      {1252, 0x80, '\x80'},                      // €
      {1252, 0xF5, '?'},                         // õ
      {1252, 0x41, 'A'},     {1251, 0xC0, '?'},  // А
      {1251, 0xA7, '\xA7'},                      // §
      {437, 0x94, '\xF6'},                       // ö
      {850, 0x81, '\xFC'},                       // ü
      {10000, 0x8E, '\xE9'},                     // é in Mac Roman
      {1250, 0xF5, '\xF5'},  {kSymbolCodePage, 0xD6, '\xD6'},
      {99999, 0xF5, '\xF5'},  // unknown: read as CP1250
      {1, 0xF5, '\xF5'},     {932, 0x82, '?'},
  };
  // One CodePageBytes object serves every case, so the code page changes from one call to the
  // next.
  CodePageBytes bytes;
  for (const Case& c : cases) {
    EXPECT_EQ(bytes.ToCp1250(c.code_page, c.byte), c.cp1250)
        << c.code_page << " " << +c.byte;
  }
}

TEST(CharsetCodePage, FontCharsetsNameTheirCodePages) {
  EXPECT_EQ(CharsetCodePage(0), 1252);
  EXPECT_EQ(CharsetCodePage(2), kSymbolCodePage);
  EXPECT_EQ(CharsetCodePage(238), kCodePage1250);
  EXPECT_EQ(CharsetCodePage(204), 1251);
  // Charsets with no code page, including negative numbers, give 0.
  EXPECT_EQ(CharsetCodePage(1), 0);
  EXPECT_EQ(CharsetCodePage(-7), 0);
}

}  // namespace
}  // namespace billora
