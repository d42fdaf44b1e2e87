/*
 * Tests the reversible code that carries computer and user names in report rows. EncodeWorkCode
 * and DecodeWorkCode work on raw bytes, so every value from 0 to 255 is checked. WorkCodeText
 * builds the plain "Sz:...F:..." text, and AppendWorkCode puts its code, a label and a space after
 * a row and cuts the result.
 */
#include "engine/records/work_code.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

TEST(WorkCode, ShiftsAndReverses) {
  // Traced: a gains 1, then b and c gain 2 each, giving b, d, e. The result is reversed to "edb",
  // and decoding undoes both steps.
  EXPECT_EQ(EncodeWorkCode("abc"), "edb");
  EXPECT_EQ(DecodeWorkCode("edb"), "abc");
  EXPECT_EQ(EncodeWorkCode("a"), "b");
  EXPECT_EQ(DecodeWorkCode("b"), "a");
}

TEST(WorkCode, EmptyAnd1212GiveTheEmptyCode) {
  EXPECT_EQ(EncodeWorkCode(""), "1212");
  EXPECT_EQ(EncodeWorkCode("1212"), "1212");
  EXPECT_EQ(DecodeWorkCode(""), "1212");
  EXPECT_EQ(DecodeWorkCode("1212"), "1212");
}

// The one text whose code is the empty code cannot come back: the format
// has no way to tell them apart.
TEST(WorkCode, TheTextWhoseCodeIs1212DecodesTo1212) {
  // Traced the same way: '1' gains 1 and each following '/' or '0' gains 2, giving "2121", which
  // is reversed to "1212".
  EXPECT_EQ(EncodeWorkCode("1/0/"), "1212");
  EXPECT_EQ(DecodeWorkCode(EncodeWorkCode("1/0/")), "1212");
}

TEST(WorkCode, RaisedBytesWrapWithinAByte) {
  // Shifts wrap modulo 256, so 255 becomes 0 and the code keeps the length of its text.
  EXPECT_EQ(EncodeWorkCode(Byte(255)), Byte(0));
  EXPECT_EQ(EncodeWorkCode("a" + Byte(254) + Byte(255)),
            Byte(1) + Byte(0) + "b");
  EXPECT_EQ(DecodeWorkCode(Byte(0)), Byte(255));
  EXPECT_EQ(DecodeWorkCode(Byte(1) + Byte(0) + Byte(0)),
            Byte(255) + Byte(254) + Byte(255));
}

TEST(WorkCode, EveryByteValueComesBackInEveryPosition) {
  for (int value = 0; value < 256; ++value) {
    const std::string b = Byte(value);
    for (const std::string& text : {b, b + b, "x" + b + "y", b + "Sz:" + b}) {
      SCOPED_TRACE(value);
      EXPECT_EQ(DecodeWorkCode(EncodeWorkCode(text)), text);
    }
  }
}

TEST(WorkCode, TextsOfAllBytesComeBackInSixtyCharacterPieces) {
  std::string all;
  for (int value = 0; value < 256; ++value) all += Byte(value);
  // Steps of 7 with 60-byte pieces overlap and reach every byte value; pieces near the end are
  // shorter than 60.
  for (std::size_t start = 0; start < all.size(); start += 7) {
    const std::string piece = all.substr(start, 60);
    SCOPED_TRACE(start);
    const std::string code = EncodeWorkCode(piece);
    EXPECT_EQ(code.size(), piece.size());
    EXPECT_EQ(DecodeWorkCode(code), piece);
  }
}

TEST(WorkCode, LongTextsAreCutToSixty) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('A' + i % 26);
  const std::string code = EncodeWorkCode(text);
  EXPECT_EQ(code.size(), 60u);
  EXPECT_EQ(code, EncodeWorkCode(text.substr(0, 60)));
  EXPECT_EQ(DecodeWorkCode(code), text.substr(0, 60));
  // A long code is cut the same way before decoding.
  EXPECT_EQ(DecodeWorkCode(code + "tail"), DecodeWorkCode(code));
}

TEST(WorkCodeText, ComputerAndShortUserName) {
  // Here the user name comes back as its first eight characters, and a space or slash in it
  // becomes an underscore.
  EXPECT_EQ(WorkCodeText("TEREM2-PC05", "kovacs.anna"),
            "Sz:TEREM2-PC05F:kovacs.a");
  EXPECT_EQ(WorkCodeText("PC", "a b/c"), "Sz:PCF:a_b_c");
  EXPECT_EQ(WorkCodeText("", ""), "Sz:F:");
}

TEST(AppendWorkCode, CodeAndOneSpaceFollowTheLastRow) {
  const std::string row = Utf8ToCp1250("Osztályzat:      5 (jeles)");
  const std::string result = AppendWorkCode(row, "PC05", "kovacs");
  const std::string label = Utf8ToCp1250("  Kód: ");
  // The row is kept unchanged, followed by two spaces and the label. The code is whatever lies
  // between that and the final space.
  ASSERT_EQ(result.substr(0, row.size() + label.size()), row + label);
  ASSERT_TRUE(result.ends_with(' '));
  const std::string code = result.substr(
      row.size() + label.size(), result.size() - row.size() - label.size() - 1);
  EXPECT_EQ(DecodeWorkCode(code), "Sz:PC05F:kovacs");
}

TEST(AppendWorkCode, LongComputerNamePushesTheUserNameOut) {
  const std::string computer(64, 'C');
  const std::string result = AppendWorkCode("", computer, "kovacs");
  // "  Kód: " (7), the code of the first 60 characters, one space.
  ASSERT_EQ(result.size(), 7u + 60u + 1u);
  // "Sz:" plus 57 letters fill the 60-byte limit, so the "F:" separator and the user name are cut
  // away.
  EXPECT_EQ(DecodeWorkCode(result.substr(7, 60)),
            "Sz:" + computer.substr(0, 57));
}

TEST(AppendWorkCode, RowIsCutTo115) {
  const std::string row(110, 'r');
  const std::string result = AppendWorkCode(row, "PC05", "kovacs");
  // The cut happens after appending: 110 + 5 characters keep "  Kód" and drop the code entirely.
  EXPECT_EQ(result.size(), 115u);
  EXPECT_EQ(result, row + Utf8ToCp1250("  Kód"));
}

}  // namespace
}  // namespace billora
