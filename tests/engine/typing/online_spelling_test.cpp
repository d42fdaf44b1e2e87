/*
 * Tests the pass that walks a whole typed text against a KnownWords list and returns one piece per
 * finished word, plus a count of unknown words. Each piece carries a byte offset and length, a
 * zero-based line and column, the cleaned word and whether it is known. Piece mirrors
 * SpellingPiece so whole vectors compare with ==, and PrintTo lets gtest print any mismatch.
 */
#include "engine/typing/online_spelling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

struct Piece {
  std::size_t offset;
  std::size_t length;
  int line;
  int column;
  std::string word;
  bool known;
  // The defaulted == compares every field in order.
  friend bool operator==(const Piece&, const Piece&) = default;
};

// gtest finds this overload by argument-dependent lookup because it shares Piece's namespace.
void PrintTo(const Piece& p, std::ostream* os) {
  *os << "{" << p.offset << "," << p.length << "," << p.line << "," << p.column
      << ",\"" << p.word << "\"," << p.known << "}";
}

struct Case {
  const char* what;
  std::string text;
  std::vector<Piece> pieces;
  int unknown;
};

TEST(CheckOnlineSpelling, WalksTheTypedWords) {
  // The list holds a hyphenated entry and one with an inner comma, and only exact matches count.
  const KnownWords words({"alma", "korte", "kert-ben", "a,b"});
  const Case cases[] = {
      {"a comma after the word matches",
       "alma, korte\r\n",
       {{0, 6, 0, 0, "alma", true}, {6, 5, 0, 6, "korte", true}},
       0},
      {"a capital letter does not match",
       "Alma korte ",
       {{0, 4, 0, 0, "Alma", false}, {5, 6, 0, 5, "korte", true}},
       1},
      {"a hyphenated word is one word",
       "kert-ben kert- ",
       {{0, 9, 0, 0, "kert-ben", true}, {9, 5, 0, 9, "kert-", false}},
       1},
      {"the unfinished last word is not checked",
       "alma almx",
       {{0, 5, 0, 0, "alma", true}},
       0},
      {"only one mark goes at each end",
       "alma.. ",
       {{0, 6, 0, 0, "alma.", false}},
       1},
      {"inner punctuation stays", "a,b ", {{0, 4, 0, 0, "a,b", true}}, 0},
      {"brackets stay", "(alma) ", {{0, 6, 0, 0, "(alma)", false}}, 1},
      {"spaces between words are skipped",
       "alma   korte ",
       {{0, 5, 0, 0, "alma", true}, {7, 6, 0, 7, "korte", true}},
       0},
      {"a lone mark is no word", "alma . ", {{0, 5, 0, 0, "alma", true}}, 0},
      {"a word at a line end loses its last letter when unknown",
       "alma\r\nxyz korte\r\nalmx\r\n",
       {{0, 4, 0, 0, "alma", true},
        {6, 3, 1, 0, "xyz", false},
        {10, 5, 1, 4, "korte", true},
        {17, 3, 2, 0, "almx", false}},
       2},
      {"empty lines have no words", "\r\n\r\n \r\n", {}, 0},
      {"a control character is dropped, not counted as an edge",
       "\t,alma ",
       {{0, 6, 0, 0, ",alma", false}},
       1},
      {"a line feed without a carriage return",
       "alma\nkorte\n",
       {{0, 4, 0, 0, "alma", true}, {5, 5, 1, 0, "korte", true}},
       0},
  };
  // Copies each SpellingPiece into a Piece so the whole sequence is compared in one check.
  for (const Case& c : cases) {
    const OnlineSpellingResult result = CheckOnlineSpelling(c.text, words);
    std::vector<Piece> got;
    for (const SpellingPiece& p : result.pieces) {
      got.push_back({p.offset, p.length, p.line, p.column, p.word, p.known});
    }
    EXPECT_EQ(got, c.pieces) << c.what;
    EXPECT_EQ(result.unknown_words, c.unknown) << c.what;
  }
}

// Cleans by position: one mark at each end, trailing spaces dropped, inner marks kept, a control
// byte removed from inside, and a lone mark becomes empty.
TEST(OnlineSpellingWord, CleansByPosition) {
  EXPECT_EQ(OnlineSpellingWord("alma, "), "alma");
  EXPECT_EQ(OnlineSpellingWord("?alma!"), "alma");
  EXPECT_EQ(OnlineSpellingWord("alma  "), "alma");
  EXPECT_EQ(OnlineSpellingWord("al.ma"), "al.ma");
  EXPECT_EQ(OnlineSpellingWord("al\x01ma"), "alma");
  EXPECT_EQ(OnlineSpellingWord(","), "");
}

}  // namespace
}  // namespace billora
