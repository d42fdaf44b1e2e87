/*
 * Checks how typed work and the etalon are turned into evaluation lines. This covers deciding from
 * the typed text whether the student ended lines with Enter, filling and capping the work line
 * table, cleaning the lines, confirming the Enter decision with the user, and splitting and
 * finishing the etalon. Every step writes into one EvaluationTables, whose line arrays are indexed
 * from 1 beside a separate count. FinishWorkLines sets work_has_ellipsis, and FinishEtalonLines
 * reads it. Finishing the work before the etalon therefore lets the etalon follow the work's
 * choice of ellipsis.
 */
#include "engine/measures/work_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/etalon_lines.h"
#include "engine/text/display_lines.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Appends CR LF after each copy, so every repeated line ends with an Enter.
std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line + "\r\n";
  return out;
}

// One header line followed by two empty lines, giving three line breaks before the typed text.
const std::string kHeader =
    "Kiss Anna   9.A                      2026.12.13. 9:20\r\n\r\n\r\n";
// 40 characters: one display line at 65.
const std::string kShortLine = "egy sor a munkabol, amit Enter zar le ma";
// 150 characters: three display lines at 65.
const std::string kLongParagraph =
    "egy hosszu bekezdes, amit a szerkeszto tor meg sorokra, mert a tanulo "
    "nem nyom Entert a sorok vegen, csak a bekezdes vegen egyszer, ahogy "
    "kell.";

struct EnterUseCase {
  const char* name;
  std::string text;
  bool etalon_uses_enter;
  bool enter_use;
};

// Gives googletest the case name to print in place of a byte dump of the struct.
void PrintTo(const EnterUseCase& c, std::ostream* os) { *os << c.name; }

class WorkUsesEnterTable : public ::testing::TestWithParam<EnterUseCase> {};

// The header's line ends are none of the student's Enters, and a work of
// one paragraph shows nothing: the etalon's layout decides it.
TEST_P(WorkUsesEnterTable, ReadsTheTypedTextOnly) {
  const EnterUseCase& c = GetParam();
  EXPECT_EQ(WorkUsesEnter(c.text, kTypingWidth, c.etalon_uses_enter),
            c.enter_use);
}

// A paragraph that wraps over several display lines wins over an Enter etalon. Several short lines
// ended by Enter win over a flowing etalon. A single line, or paragraphs of two display lines,
// follow the etalon flag. With nothing typed and an Enter etalon, the result is true.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkUsesEnterTable,
    ::testing::Values(
        EnterUseCase{"OneLineAndEnterAfterHeaderEnterEtalon",
                     kHeader + Repeat(kShortLine, 1), true, true},
        EnterUseCase{"OneLineAndEnterAfterHeaderFlowingEtalon",
                     kHeader + Repeat(kShortLine, 1), false, false},
        EnterUseCase{"OneLineWithoutEnterOrHeader", kShortLine, true, true},
        EnterUseCase{"TwoLinesWithEnterFlowingEtalon",
                     kHeader + Repeat(kShortLine, 2), false, true},
        EnterUseCase{"EightLinesWithEnter", kHeader + Repeat(kShortLine, 8),
                     false, true},
        EnterUseCase{"OneFlowingParagraphEnterEtalon", kHeader + kLongParagraph,
                     true, false},
        EnterUseCase{"TwoFlowingParagraphs",
                     Repeat(kLongParagraph, 1) + "\r\n" + kLongParagraph, true,
                     false},
        // Two lines a paragraph: long lines typed with Enter, or short
        // paragraphs typed flowing.
        EnterUseCase{"TwoLinesAParagraphEnterEtalon",
                     kHeader + Repeat(kShortLine + " " + kShortLine, 3), true,
                     true},
        EnterUseCase{"TwoLinesAParagraphFlowingEtalon",
                     kHeader + Repeat(kShortLine + " " + kShortLine, 3), false,
                     false},
        EnterUseCase{"NothingTyped", kHeader, true, true}),
    [](const testing::TestParamInfo<EnterUseCase>& info) {
      // Names each instance after its case, so a failure reports the case by name.
      return std::string(info.param.name);
    });

TEST(PrepareWorkLines, DecidesEnterUseFromTheTypedText) {
  const std::string text = kHeader + Repeat(kShortLine, 8);
  EvaluationTables t;
  PrepareWorkLines(DisplayLineTexts(text, kTypingWidth), text, {}, t);
  // The three header lines and eight typed lines make 11; the header lines count as work lines.
  EXPECT_EQ(t.work_line_count, 11);
  EXPECT_TRUE(t.enter_use);
}

TEST(PrepareWorkLines, CutsLinesAndNeverOverflowsTheTable) {
  std::string text;
  // 600 lines of 110 characters are more than the table holds and longer than the read length. The
  // count stops at kMaxLines, and each line is cut.
  for (int i = 0; i < 600; ++i) text += std::string(110, 'a') + "\r\n";
  EvaluationTables t;
  PrepareWorkLines(DisplayLineTexts(text, kMaxLineLength), text, {}, t);
  EXPECT_EQ(t.work_line_count, kMaxLines);
  EXPECT_EQ(t.work_lines[1].size(), static_cast<size_t>(kWorkLineReadLength));
  EXPECT_EQ(t.longest_work_line, kWorkLineReadLength);
}

TEST(FinishWorkLines, CleansAndNormalises) {
  EvaluationTables t;
  // The first line's bytes become an ASCII quote, dash and apostrophe, as the expected string
  // shows. \x85 stays and sets work_has_ellipsis. The leading empty line and the trailing space,
  // blank and tab lines are removed, and the trailing space is trimmed.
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
  // Answering no to the first question leads to a second. The first question is about Enter use
  // with a 90-character line, and the second is about Enter use against a flowing etalon.
  EXPECT_FALSE(ConfirmEnterUse(t, answer_no));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], LongLineEnterUseQuestion(90));
  EXPECT_NE(asked[0].find("90 karakterb\xF5l \xE1ll,\r\n"), std::string::npos);
  EXPECT_EQ(asked[1], kEnterUseMismatchQuestion);

  t.enter_use = true;
  // Answering yes clears enter_use, and ConfirmEnterUse returns true.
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
  // A star line, an 80-character line that fits one evaluation line, the 129-character line that
  // must wrap, and a line whose bytes are normalised.
  std::string text = "*Els\xF5 sor\r\n" + std::string(80, 'x') + "\r\n" +
                     words + "\r\n\x96 v\xE9g\x01\r\n";
  SplitEtalonByLineBreaks(text, t);
  FinishEtalonLines(t);
  // Five lines, because the 129-character line became two.
  ASSERT_EQ(t.etalon_line_count, 5);
  EXPECT_EQ(t.etalon_lines[1], "*Els\xF5 sor");
  EXPECT_EQ(t.etalon_lines[2], std::string(80, 'x'));
  // 21 words fill 104 characters, the space after them hangs.
  EXPECT_EQ(t.etalon_lines[3], words.substr(0, 105));
  // etalon_line_wrapped marks a part that continues on the next line; the last part is left
  // unmarked.
  EXPECT_EQ(t.etalon_line_wrapped[3], 1);
  EXPECT_EQ(t.etalon_lines[4], words.substr(105));
  EXPECT_EQ(t.etalon_line_wrapped[4], 0);
  // The leading byte becomes a dash and the \x01 byte is removed.
  EXPECT_EQ(t.etalon_lines[5], "- v\xE9g");
}

TEST(EtalonLines, ThreeDotsBecomeAnEllipsisOnlyWhenTheWorkUsesOne) {
  EvaluationTables t;
  SplitEtalonByLineBreaks("mondta... es ment\r\n", t);
  t.work_has_ellipsis = true;
  FinishEtalonLines(t);
  // Three dots become \x85 because the work uses that character.
  EXPECT_EQ(t.etalon_lines[1], "mondta\x85 es ment");

  EvaluationTables plain;
  SplitEtalonByLineBreaks("mondta... es ment\r\n", plain);
  FinishEtalonLines(plain);
  // Without work_has_ellipsis, the three dots stay as typed.
  EXPECT_EQ(plain.etalon_lines[1], "mondta... es ment");
}

}  // namespace
}  // namespace billora
