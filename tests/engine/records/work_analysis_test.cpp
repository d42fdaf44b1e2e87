#include "engine/records/work_analysis.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

TEST(StoredWork, LineByLineWorkUsesEnter) {
  std::string text = Cp("Kovács Anna\r\n2024.03.01\r\n\r\n");
  for (int i = 0; i < 12; ++i)
    text += Cp("Egy begépelt sor, Enterrel a végén.\r\n");
  const StoredWorkAnalysis work = AnalyseStoredWork(text);
  // 15 CRs less the empty line under the header and the empty last line.
  EXPECT_EQ(work.line_ends, 13);
  EXPECT_EQ(work.display_line_count, 16);
  EXPECT_TRUE(work.enter_use);
  EXPECT_EQ(work.lines.size(), 15u);  // the empty last line is left out
  EXPECT_EQ(work.RightIndentReduction(), 10);
}

TEST(StoredWork, FlowingParagraphDoesNotUseEnter) {
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += Cp("folyó szöveg ");
  const StoredWorkAnalysis work =
      AnalyseStoredWork(Cp("Kovács Anna\r\n2024.03.01\r\n\r\n") + paragraph);
  EXPECT_EQ(work.line_ends, 2);
  EXPECT_GT(work.display_line_count, 12);
  EXPECT_FALSE(work.enter_use);
  EXPECT_EQ(work.RightIndentReduction(), 0);
}

// Three paragraphs of one-word lines at width 10: every word is a display
// line, the two CRs are the line ends.
std::string Words(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += i == 0 ? "abcdefgh" : " abcdefgh";
  return out;
}

struct RatioCase {
  const char* name;
  int first, second, third;  // words (display lines) per paragraph
  bool etalon_uses_enter;
  bool enter_use;
};

class EnterUseRatio : public ::testing::TestWithParam<RatioCase> {};

// One display line a paragraph is Enter, three or more is flowing; two and
// a half leaves it to the etalon's layout.
TEST_P(EnterUseRatio, DisplayLinesPerParagraph) {
  const RatioCase& c = GetParam();
  const StoredWorkAnalysis work = AnalyseStoredWork(
      Words(c.first) + "\r\n" + Words(c.second) + "\r\n" + Words(c.third), 10,
      c.etalon_uses_enter);
  ASSERT_EQ(work.line_ends, 2);
  ASSERT_EQ(work.display_line_count, c.first + c.second + c.third);
  EXPECT_EQ(work.enter_use, c.enter_use);
}

INSTANTIATE_TEST_SUITE_P(
    StoredWork, EnterUseRatio,
    ::testing::Values(RatioCase{"EightLinesEnterEtalon", 3, 3, 2, true, true},
                      RatioCase{"EightLinesFlowingEtalon", 3, 3, 2, false,
                                false},
                      RatioCase{"NineLines", 3, 3, 3, true, false},
                      RatioCase{"FewLines", 1, 1, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The header's line ends are not the student's: one line of text below a
// header shows no layout of its own.
TEST(StoredWork, HeaderLineEndsAreNoEnters) {
  const std::string header = Cp("Kovács Anna\r\n2024.03.01\r\n\r\n");
  EXPECT_FALSE(AnalyseStoredWork(header + "egy sor\r\n").enter_use);
  EXPECT_TRUE(
      AnalyseStoredWork(header + "egy sor\r\n", kTypingWidth, true).enter_use);
}

TEST(StoredWork, LineTableHoldsAtMost440Entries) {
  std::string text;
  for (int i = 1; i <= 600; ++i) text += "Sor " + std::to_string(i) + "\r\n";
  const StoredWorkAnalysis work = AnalyseStoredWork(text);
  ASSERT_EQ(work.lines.size(), 440u);
  EXPECT_EQ(work.lines.back(), "Sor 440");
  EXPECT_EQ(work.display_line_count, 601);
  EXPECT_EQ(work.line_ends, 599);
}

TEST(StoredWork, EntriesKeep105CharactersAndTheLongestIsNoted) {
  const StoredWorkAnalysis work =
      AnalyseStoredWork(std::string(150, 'x') + Cp("\r\nrövid"), 200);
  ASSERT_EQ(work.lines.size(), 2u);
  EXPECT_EQ(work.lines[0], std::string(105, 'x'));
  EXPECT_EQ(work.longest_line, 105);
  EXPECT_EQ(work.line_lengths, (std::vector<int>{105, 5}));
}

TEST(StoredWork, HyphenatedWordFlags) {
  const StoredWorkAnalysis work =
      AnalyseStoredWork(Cp("elvá-\r\nlasztás - \r\nszó -\r\nvége"));
  EXPECT_EQ(work.hyphenated, (std::vector<bool>{true, false, false, false}));
}

TEST(StoredWork, PilcrowBeforeEveryLineBreak) {
  const StoredWorkAnalysis work =
      AnalyseStoredWork(Cp("egy\r\n\r\nkettő\nhárom\r\n"));
  EXPECT_EQ(work.display_text, Cp("egy¶\r\n¶\r\nkettő¶\r\nhárom¶\r\n"));
  EXPECT_FALSE(work.display_has_more_lines);
}

TEST(StoredWork, PilcrowThatWrapsAddsLines) {
  // A line that fills the width: its pilcrow pushes the last word down.
  std::string full;
  while (full.size() + 6 <= static_cast<std::size_t>(kTypingWidth))
    full += "szavak ";
  full += std::string(kTypingWidth - full.size(), 'x');
  ASSERT_EQ(full.size(), static_cast<std::size_t>(kTypingWidth));
  std::string text;
  for (int i = 0; i < 8; ++i) text += full + "\r\n";

  const StoredWorkAnalysis work = AnalyseStoredWork(text);
  EXPECT_TRUE(work.display_has_more_lines);
  EXPECT_TRUE(work.enter_use);
  EXPECT_EQ(work.RightIndentReduction(), 20);
}

}  // namespace
}  // namespace billora
