/*
 * Checks SetNoEkezet, which turns accented letters of a single-byte code page into plain ones and
 * passes other bytes through. When the text is longer than max, it removes bytes to fit: just
 * before a parenthesised part where enough text stands ahead of it, otherwise from the start. A
 * max of 0 stands for the text's own length.
 */
#include "engine/online/no_ekezet.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

TEST(SetNoEkezet, AccentedLettersBecomePlain) {
  EXPECT_EQ(SetNoEkezet("\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p", 0),
            "Arvizturo tukorfurogep");
  EXPECT_EQ(SetNoEkezet("\xD6\xD3\xD5\xDC\xDA\xDB\xC9\xC1\xC4\xCD", 0),
            "OOOUUUEAAI");
  EXPECT_EQ(SetNoEkezet("\xF6\xF3\xF5\xFC\xFA\xFB\xE9\xE1\xE4\xED", 0),
            "ooouuueaai");
  // Other letters of the code page stay.
  EXPECT_EQ(SetNoEkezet("\x8A\xE8\xF4 \xB9", 0), "\x8A\xE8\xF4 \xB9");
}

TEST(SetNoEkezet, CutsBeforeTheParenthesisThenFromTheStart) {
  const std::string ending = " (ABC123)";  // space, "(", six, ")"
  struct Case {
    const char* name;
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const std::string head51(51, 'x');
  // Each long text is 60 bytes against a max of 50, so 10 bytes must go. In the first case these
  // are the 10 b before " (ABC123)"; in the second, the first 10 bytes. In the third only "ab "
  // stands before the parenthesis, which is too few, so 10 are cut from the start.
  const Case cases[] = {
      {"keeps the ending, loses the 10 before it",
       std::string(41, 'a') + std::string(10, 'b') + ending, 50,
       std::string(41, 'a') + ending},
      {"no parenthesis: loses the first 10",
       std::string(10, 'b') + std::string(50, 'a'), 50, std::string(50, 'a')},
      {"too few before the parenthesis: cut from the start",
       "ab" + ending + std::string(49, 'c'), 50,
       ("ab" + ending + std::string(49, 'c')).substr(10)},
      {"short enough", "Kiss Anna (GY-1)", 50, "Kiss Anna (GY-1)"},
      {"exactly long enough", std::string(50, 'z'), 50, std::string(50, 'z')},
      {"0 is the own length", head51, 0, head51},
      {"empty", "", 50, ""},
  };
  for (const Case& c : cases) {
    const std::string result = SetNoEkezet(c.text, c.max);
    EXPECT_EQ(result, c.expected) << c.name;
    // With max 0 there is no bound to check.
    if (c.max > 0) {
      EXPECT_LE(result.size(), c.max) << c.name;
    }
  }
  // These confirm the 60-byte lengths that the expected cuts rely on.
  ASSERT_EQ(cases[0].text.size(), 60u);
  ASSERT_EQ(cases[1].text.size(), 60u);
}

}  // namespace
}  // namespace billora
