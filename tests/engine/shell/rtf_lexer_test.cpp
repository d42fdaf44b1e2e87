/*
 * Tests the RTF tokenizer on its own. Tokens turns each token into a short text, so a whole token
 * sequence is compared in one expectation. The cases cover control words and their parameters, hex
 * bytes, control symbols, line ends, skipping of \bin data, clamping of huge parameters, and words
 * longer than kMaxControlWordLength.
 */
#include "engine/shell/rtf_lexer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace billora {
namespace {

// Tokens as short texts: "{", "}", "\word", "\word-12", "\'e9", "\~", "[text]".
std::vector<std::string> Tokens(std::string_view input) {
  std::vector<std::string> out;
  RtfLexer lexer(input);
  // Reads until kEnd, so a token the input leaves unfinished shows up only as what the lexer chose
  // to emit before the end.
  for (RtfToken token = lexer.Next(); token.kind != RtfTokenKind::kEnd;
       token = lexer.Next()) {
    switch (token.kind) {
      case RtfTokenKind::kGroupOpen:
        out.push_back("{");
        break;
      case RtfTokenKind::kGroupClose:
        out.push_back("}");
        break;
      case RtfTokenKind::kControlWord:
        // A parameter is shown only when has_param is set, so "\b0" and "\b" stay distinct in the
        // comparison.
        out.push_back("\\" + std::string(token.text) +
                      (token.has_param ? std::to_string(token.param) : ""));
        break;
      case RtfTokenKind::kControlSymbol:
        out.push_back(std::string("\\") + token.symbol);
        break;
      case RtfTokenKind::kHexByte: {
        char hex[8];
        // Hex bytes print as two lowercase digits, so "\'Fa" compares as "\'fa" and "\'4" as
        // "\'04".
        std::snprintf(hex, sizeof(hex), "\\'%02x", token.byte);
        out.push_back(hex);
        break;
      }
      case RtfTokenKind::kText:
        out.push_back("[" + std::string(token.text) + "]");
        break;
      case RtfTokenKind::kEnd:
        break;
    }
  }
  return out;
}

TEST(RtfLexer, SplitsInputIntoTokens) {
  struct Case {
    std::string input;
    std::vector<std::string> tokens;
  };
  // A few of these cases need care. "\'zz" gives a zero byte followed by text. A backslash before
  // CR LF is a control symbol holding CR, and the LF is dropped. A lone trailing backslash yields
  // no token at all.
  const Case cases[] = {
      {"{\\rtf1\\ansi x}", {"{", "\\rtf1", "\\ansi", "[x]", "}"}},
      {"\\b0\\fi-283 a", {"\\b0", "\\fi-283", "[a]"}},
      {"\\par  two",
       {"\\par", "[ two]"}},  // one space ends the word, the next is text
      {"\\par-x", {"\\par", "[-x]"}},
      {"\\u337?x", {"\\u337", "[?x]"}},
      {"\\'e9\\'Fa\\'4", {"\\'e9", "\\'fa", "\\'04"}},
      {"\\'zz", {"\\'00", "[zz]"}},
      {"\\~\\-\\*\\\\\\{\\}", {"\\~", "\\-", "\\*", "\\\\", "\\{", "\\}"}},
      {"a\r\nb\rc\n", {"[a]", "[b]", "[c]"}},
      {"\\\r\n", {"\\\r"}},
      {"x\\", {"[x]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.input), c.tokens) << c.input;
}

TEST(RtfLexer, BinaryDataIsSteppedOverWithItsWord) {
  // The space ends \bin5, and the next five bytes "{}\}'" are skipped whole, so the braces inside
  // them neither open nor close a group.
  EXPECT_EQ(Tokens("{\\bin5 {}\\}'x}y"),
            (std::vector<std::string>{"{", "\\bin5", "[x]", "}", "[y]"}));
  // A byte count running past the input stops at its end, and zero or negative counts skip
  // nothing.
  EXPECT_EQ(Tokens("\\bin999 ab"), (std::vector<std::string>{"\\bin999"}));
  EXPECT_EQ(Tokens("\\bin0 {"), (std::vector<std::string>{"\\bin0", "{"}));
  EXPECT_EQ(Tokens("\\bin-5 {"), (std::vector<std::string>{"\\bin-5", "{"}));
}

TEST(RtfLexer, ParametersAreClampedToTheIntRange) {
  // Digits beyond the int range clamp to INT_MAX or INT_MIN instead of overflowing, while the
  // exact limits are still read as themselves.
  RtfLexer big("\\fs99999999999999999999999");
  EXPECT_EQ(big.Next().param, INT_MAX);
  RtfLexer small("\\li-99999999999999999999999");
  EXPECT_EQ(small.Next().param, INT_MIN);
  RtfLexer exact("\\li-2147483648 \\ri2147483647");
  EXPECT_EQ(exact.Next().param, INT_MIN);
  EXPECT_EQ(exact.Next().param, INT_MAX);
}

TEST(RtfLexer, WordLongerThanRtfAllowsHasNoName) {
  const std::string longest(kMaxControlWordLength, 'a');
  const std::string fitting = "\\" + longest + "1 x";
  RtfLexer fits(fitting);
  EXPECT_EQ(fits.Next().text, longest);

  // "par" plus kMaxControlWordLength letters is over the limit, so the token has an empty name but
  // keeps its parameter 12. The space is consumed as the word's delimiter, which leaves "x" with
  // no leading space.
  const std::string input =
      "\\par" + std::string(kMaxControlWordLength, 'd') + "12 x";
  RtfLexer lexer(input);
  const RtfToken token = lexer.Next();
  EXPECT_EQ(token.kind, RtfTokenKind::kControlWord);
  EXPECT_TRUE(token.text.empty());
  EXPECT_EQ(token.param, 12);
  EXPECT_EQ(lexer.Next().text, "x");
}

}  // namespace
}  // namespace billora
