/*
 * Tests the styled document model. AppendText merges text into the last run while the format stays
 * the same. DocumentFromText turns each line into a paragraph with a single run. PlainText joins
 * paragraphs with CRLF and leaves out the page header, and PlainTextWithStars additionally turns
 * symbol-font characters back into stars.
 */
#include "engine/shell/styled_document.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

CharFormat Bold() {
  CharFormat format;
  format.bold = true;
  return format;
}

CharFormat Symbol() {
  CharFormat format;
  format.font = kSymbolFont;
  return format;
}

// A new run starts only when the format changes, so five appends in three format stretches leave
// three runs.
TEST(AppendText, GrowsTheLastRunWhileTheFormatStaysTheSame) {
  Paragraph paragraph;
  AppendText(paragraph, "ab", CharFormat{});
  AppendText(paragraph, "cd", CharFormat{});
  AppendText(paragraph, "ef", Bold());
  AppendText(paragraph, "gh", Bold());
  AppendText(paragraph, "ij", CharFormat{});
  ASSERT_EQ(paragraph.runs.size(), 3u);
  EXPECT_EQ(paragraph.runs[0], (TextRun{"abcd", CharFormat{}}));
  EXPECT_EQ(paragraph.runs[1], (TextRun{"efgh", Bold()}));
  EXPECT_EQ(paragraph.runs[2], (TextRun{"ij", CharFormat{}}));
}

// An empty paragraph gets one empty run. Appending text in another format replaces that run
// instead of adding a second, and appending empty text adds nothing.
TEST(AppendText, TextTakesOverTheEmptyRunOfAnEmptyParagraph) {
  Paragraph paragraph;
  AppendText(paragraph, "", CharFormat{});
  ASSERT_EQ(paragraph.runs.size(), 1u);
  EXPECT_EQ(paragraph.runs[0], (TextRun{"", CharFormat{}}));

  AppendText(paragraph, "x", Bold());
  ASSERT_EQ(paragraph.runs.size(), 1u);
  EXPECT_EQ(paragraph.runs[0], (TextRun{"x", Bold()}));

  AppendText(paragraph, "", CharFormat{});
  EXPECT_EQ(paragraph.runs.size(), 1u)
      << "an empty text adds no run beside text";
}

TEST(PlainText, JoinsParagraphsWithCrLfAndLeavesThePageHeaderOut) {
  StyledDocument document =
      DocumentFromText("egy\r\n\r\nh\xE1rom", CharFormat{});
  document.page_header = {
      "fejl\xE9"
      "c"};
  // Text is appended to the first paragraph, so the first line of the plain text becomes "egy
  // plus".
  AppendText(document.paragraphs[0], " plus", Bold());
  EXPECT_EQ(PlainText(document), "egy plus\r\n\r\nh\xE1rom");
  EXPECT_EQ(PlainText(StyledDocument{}), "");
}

TEST(PlainText, StarsComeBackOnlyFromTheSymbolFont) {
  Paragraph paragraph;
  AppendText(paragraph, "a\xD6", CharFormat{});  // "Ö" of the text font stays
  AppendText(paragraph, "\xD6\xD6x", Symbol());
  StyledDocument document;
  document.paragraphs = {paragraph, paragraph};
  EXPECT_EQ(PlainText(document), "a\xD6\xD6\xD6x\r\na\xD6\xD6\xD6x");
  // The same byte stays unchanged in the text font but becomes "*" in the symbol font, so only the
  // two symbol-font bytes of each paragraph turn into stars.
  EXPECT_EQ(PlainTextWithStars(document), "a\xD6**x\r\na\xD6**x");
}

TEST(DocumentFromText, OneSingleRunParagraphPerLine) {
  struct Case {
    std::string text;
    std::vector<std::string> paragraphs;
  };
  // Any of CRLF, a lone LF or a lone CR ends a line. A trailing line end yields a final empty
  // paragraph, empty text yields one empty paragraph, and tabs stay inside a line.
  const Case cases[] = {
      {"", {""}},
      {"egy", {"egy"}},
      {"egy\r\n", {"egy", ""}},
      {"egy\r\nkett\xF5\r\n\r\nn\xE9gy", {"egy", "kett\xF5", "", "n\xE9gy"}},
      {"a\nb\rc\r\n", {"a", "b", "c", ""}},
      {"a\tb", {"a\tb"}},
  };
  const CharFormat format = Bold();
  for (const Case& c : cases) {
    const StyledDocument document = DocumentFromText(c.text, format);
    ASSERT_EQ(document.paragraphs.size(), c.paragraphs.size()) << c.text;
    for (size_t i = 0; i < c.paragraphs.size(); ++i) {
      const Paragraph& paragraph = document.paragraphs[i];
      ASSERT_EQ(paragraph.runs.size(), 1u) << c.text;
      EXPECT_EQ(paragraph.runs[0], (TextRun{c.paragraphs[i], format}))
          << c.text;
      EXPECT_EQ(paragraph.format, ParagraphFormat{});
    }
    EXPECT_TRUE(document.page_header.empty());
  }
}

TEST(DocumentFromText, PlainTextGivesTheTextBackWithCrLfLineEnds) {
  const std::string text = Utf8ToCp1250("Árvíztűrő\r\n\r\ntükör\n");
  // The lone LF at the end comes back as CRLF, so the round trip normalises line ends while
  // keeping the CP1250 letters.
  EXPECT_EQ(PlainText(DocumentFromText(text, CharFormat{})),
            "\xC1rv\xEDzt\xFBr\xF5\r\n\r\nt\xFCk\xF6r\r\n");
}

}  // namespace
}  // namespace billora
