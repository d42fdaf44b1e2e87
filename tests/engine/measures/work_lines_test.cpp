#include "engine/measures/work_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/etalon_lines.h"
#include "engine/text/display_lines.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

struct EnterUseCase {
  int display_lines;
  int enters;
  bool enter_use;
};

class DetectEnterUseTable : public ::testing::TestWithParam<EnterUseCase> {};

TEST_P(DetectEnterUseTable, FewerThanThreeDisplayLinesPerEnter) {
  const EnterUseCase& c = GetParam();
  EXPECT_EQ(DetectEnterUse(c.display_lines, c.enters), c.enter_use)
      << c.display_lines << "/" << c.enters;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectEnterUseTable,
    ::testing::Values(EnterUseCase{23, 20, true},
                      EnterUseCase{62, 20, true},   // 59 div 20 = 2
                      EnterUseCase{63, 20, false},  // 60 div 20 = 3
                      EnterUseCase{30, 0, false}, EnterUseCase{30, -2, false}));

TEST(PrepareWorkLines, CountsEntersLessHeaderAndEmptyLines) {
  // A header line, an empty line, then eight lines typed with Enter.
  std::string text = "Kiss Anna\r\n\r\n";
  for (int i = 0; i < 8; ++i)
    text += "egy sor a munkabol " + std::to_string(i) + "\r\n";
  EvaluationTables t;
  WorkLineOptions options;
  options.header_lines = 1;
  PrepareWorkLines(DisplayLineTexts(text, kTypingWidth), text, options, t);
  EXPECT_EQ(t.work_line_count, 10);
  EXPECT_TRUE(t.enter_use);  // (11 − 3) div (10 − 1 − 2) = 1
}

TEST(PrepareWorkLines, HeaderFormTakesTheEtalonLayout) {
  std::string text = "egy sor\r\nmasik sor\r\nharmadik sor\r\n";
  EvaluationTables t;
  t.etalon_uses_enter = false;
  WorkLineOptions options;
  options.header_from_form = true;
  PrepareWorkLines(DisplayLineTexts(text, kTypingWidth), text, options, t);
  EXPECT_FALSE(t.enter_use);
}

TEST(PrepareWorkLines, CutsLinesAndNeverOverflowsTheTable) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += std::string(110, 'a') + "\r\n";
  EvaluationTables t;
  PrepareWorkLines(DisplayLineTexts(text, kMaxLineLength), text, {}, t);
  EXPECT_EQ(t.work_line_count, kMaxLines);
  EXPECT_EQ(t.work_lines[1].size(), static_cast<size_t>(kWorkLineReadLength));
  EXPECT_EQ(t.longest_work_line, kWorkLineReadLength);
}

TEST(FinishWorkLines, CleansAndNormalises) {
  EvaluationTables t;
  std::vector<std::string> lines = {"", "\x93Id\xE9zet\x94 \x96 r\x92gi \x85",
                                    "utolso sor ", "   ", "\t"};
  for (size_t i = 0; i < lines.size(); ++i) t.work_lines[i + 1] = lines[i];
  t.work_line_count = static_cast<int>(lines.size());
  FinishWorkLines(t);
  ASSERT_EQ(t.work_line_count, 2);
  EXPECT_EQ(t.work_lines[1], "\"Id\xE9zet\" - r'gi \x85");
  EXPECT_EQ(t.work_lines[2], "utolso sor");
  EXPECT_TRUE(t.work_has_ellipsis);
}

TEST(ConfirmEnterUse, AsksAboutLongLinesThenAboutTheEtalonLayout) {
  EvaluationTables t;
  t.enter_use = true;
  t.longest_work_line = 90;
  t.etalon_uses_enter = false;
  std::vector<std::string> asked;
  auto answer_no = [&](std::string_view q) {
    asked.emplace_back(q);
    return false;
  };
  EXPECT_FALSE(ConfirmEnterUse(t, answer_no));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], LongLineEnterUseQuestion(90));
  EXPECT_NE(asked[0].find("90 karakterb\xF5l \xE1ll,\r\n"), std::string::npos);
  EXPECT_EQ(asked[1], kEnterUseMismatchQuestion);

  t.enter_use = true;
  EXPECT_TRUE(ConfirmEnterUse(t, [](std::string_view) { return true; }));
  EXPECT_FALSE(t.enter_use);
}

// An enter-use etalon keeps each of its lines whole, as a student who ends
// it with one Enter types it; only a line too long for one evaluation line
// wraps, at a space, the way a work paragraph does.
TEST(EtalonLines, SplitAtLineBreaksAndWrappedOnlyPastAnEvaluationLine) {
  EvaluationTables t;
  std::string words;
  for (int i = 0; i < 26; ++i) words += "szo" + std::to_string(i % 10) + " ";
  words.pop_back();  // 26 words of 4 letters: 129 characters
  std::string text = "*Els\xF5 sor\r\n" + std::string(80, 'x') + "\r\n" +
                     words + "\r\n\x96 v\xE9g\x01\r\n";
  SplitEtalonByLineBreaks(text, t);
  FinishEtalonLines(t);
  ASSERT_EQ(t.etalon_line_count, 5);
  EXPECT_EQ(t.etalon_lines[1], "*Els\xF5 sor");
  EXPECT_EQ(t.etalon_lines[2], std::string(80, 'x'));
  // 21 words fill 104 characters, the space after them hangs.
  EXPECT_EQ(t.etalon_lines[3], words.substr(0, 105));
  EXPECT_EQ(t.etalon_line_wrapped[3], 1);
  EXPECT_EQ(t.etalon_lines[4], words.substr(105));
  EXPECT_EQ(t.etalon_line_wrapped[4], 0);
  EXPECT_EQ(t.etalon_lines[5], "- v\xE9g");
}

TEST(EtalonLines, ThreeDotsBecomeAnEllipsisOnlyWhenTheWorkUsesOne) {
  EvaluationTables t;
  SplitEtalonByLineBreaks("mondta... es ment\r\n", t);
  t.work_has_ellipsis = true;
  FinishEtalonLines(t);
  EXPECT_EQ(t.etalon_lines[1], "mondta\x85 es ment");

  EvaluationTables plain;
  SplitEtalonByLineBreaks("mondta... es ment\r\n", plain);
  FinishEtalonLines(plain);
  EXPECT_EQ(plain.etalon_lines[1], "mondta... es ment");
}

}  // namespace
}  // namespace billora
