#include "engine/shell/document_keystrokes.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

TEST(OpenedTextKeystrokes, WeighsCharactersAndTypedLineBreaks) {
  // "Árvíztűrő" is 10; the space 1; "?" 2; "…" 3.
  EXPECT_EQ(OpenedTextKeystrokes("\xC1rv\xEDzt\xFBr\xF5 ?\x85", 0), 16);
  // The currency sign counts one here.
  EXPECT_EQ(OpenedTextKeystrokes("\xA4", 0), 1);
  // Two lines: 2 + Enter + 2.
  EXPECT_EQ(OpenedTextKeystrokes("ab\r\ncd", 0), 5);
}

TEST(OpenedTextKeystrokes, LeadingBreaksAreFreeAndTheLastOneIsGivenBack) {
  EXPECT_EQ(OpenedTextKeystrokes("\r\n\r\nab", 0), 2);
  EXPECT_EQ(OpenedTextKeystrokes("ab\r\n", 0), 2);
  // A lone LF is no typed Enter, but still ends the text.
  EXPECT_EQ(OpenedTextKeystrokes("ab\r\ncd\n", 0), 4);
}

TEST(OpenedTextKeystrokes, StartsAtTheHeaderEnd) {
  const std::string text =
      "Fejl\xE9"
      "c\r\n\r\nab";
  EXPECT_EQ(OpenedTextKeystrokes(text, text.size() - 2), 2);
}

TEST(OpenedDocumentKeystrokes, SkipsTheHeaderOfAWork) {
  // Header line, two blank lines, then the typed text.
  EXPECT_EQ(OpenedDocumentKeystrokes("Kiss Anna 2024.03.15\r\n\r\n\r\nab cd"),
            5);
  EXPECT_EQ(OpenedDocumentKeystrokes("ab cd"), 5);
}

TEST(OpenedDocumentKeystrokes, AFinalLineBreakMakesNoHeader) {
  // 9 + Enter + 12 + Enter, less the last line end.
  EXPECT_EQ(OpenedDocumentKeystrokes("Els\xF5 sor\r\nM\xE1sodik sor\r\n"), 22);
  // A real blank line still ends a header.
  EXPECT_EQ(OpenedDocumentKeystrokes("Fej\r\n\r\n\r\nab\r\n"), 2);
}

TEST(OpenedDocumentKeystrokes, LeavesAnEvaluationDocumentUncounted) {
  EXPECT_EQ(OpenedDocumentKeystrokes("ab\r\n  Le\xFCt\xE9ssz\xE1m:  12"),
            std::nullopt);
}

TEST(OpenedKeystrokesStatus, PadsTheCount) {
  EXPECT_EQ(OpenedKeystrokesStatus(7), "Le\xFCt\xE9s:   7 ");
  EXPECT_EQ(OpenedKeystrokesStatus(1234), "Le\xFCt\xE9s: 1234 ");
}

}  // namespace
}  // namespace billora
