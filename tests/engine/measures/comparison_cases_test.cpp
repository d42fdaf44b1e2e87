// Whole evaluations of the small cases in tests/data/comparison/cases, each
// an etalon and a work typed from it, with the figures an examiner gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/measures/evaluation.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/measures/comparison_fixtures.h"

namespace billora {
namespace {

using test::ReadFixture;

struct Case {
  const char* name;
  const char* etalon;  // cases/<etalon>.etalon.txt
  const char* work;    // cases/<work>.work.txt
  std::optional<bool> enter_use;
  int width;
  int keystrokes;
  int errors;
  int extra_rows;  // rows of kind 3
};

std::string RowsUtf8(const Evaluation& ev) {
  std::string out;
  for (int r = 1; r <= ev.tables.row_count; ++r) {
    out += Cp1250ToUtf8(ev.tables.rows[r]) + "\n";
  }
  return out;
}

class ComparisonCase : public ::testing::TestWithParam<Case> {};

TEST_P(ComparisonCase, GetsTheExaminersFigures) {
  const Case& c = GetParam();
  StoredEvaluationOptions options;
  options.width = c.width;
  options.enter_use = c.enter_use;
  const Evaluation ev = EvaluateStoredWork(
      ReadFixture(std::string("cases/") + c.work + ".work.txt"),
      ReadFixture(std::string("cases/") + c.etalon + ".etalon.txt"), options);
  ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  EXPECT_EQ(ev.score.keystrokes, c.keystrokes) << RowsUtf8(ev);
  EXPECT_EQ(ev.tables.total_errors, c.errors) << RowsUtf8(ev);
  int extra_rows = 0;
  for (int r = ev.first_row; r <= ev.last_row; ++r) {
    extra_rows += ev.tables.line_kinds[r] == kRowExtra;
  }
  EXPECT_EQ(extra_rows, c.extra_rows) << RowsUtf8(ev);
  // The last running count is the total.
  EXPECT_EQ(ev.tables.running_keystrokes, c.keystrokes);
}

const Case kCases[] = {
    // Without a header the work's first line meets the etalon's text start,
    // not the paragraph after the etalon's first empty line.
    {"NoHeaderParagraphBreak", "no_header_paragraphs", "no_header_paragraphs",
     std::nullopt, 65, 278, 0, 0},
    {"NoHeaderParagraphBreakNarrow", "no_header_paragraphs",
     "no_header_paragraphs", std::nullopt, 40, 278, 0, 0},
    {"NoHeaderParagraphBreakWide", "no_header_paragraphs",
     "no_header_paragraphs", std::nullopt, 80, 278, 0, 0},
    // The empty line before a timed restart is neither marked nor an extra
    // line, typed with Enter or line-keeping.
    {"EmptyLineBeforeRestart", "restart_after_empty_line",
     "restart_after_empty_line", std::nullopt, 65, 450, 0, 0},
    {"EmptyLineBeforeARestartOfTheWholeEtalon", "restart_of_the_whole_etalon",
     "restart_of_the_whole_etalon", std::nullopt, 65, 603, 0, 0},
    {"EmptyLineBeforeLineKeepingRestart", "line_keeping_restart",
     "line_keeping_restart", std::nullopt, 65, 222, 0, 0},
    // A flowing copy that stops after "piros.", alone on its display line
    // at width 65: the word is finished and counted.
    {"LastWordAloneOnItsLine", "last_word_alone", "last_word_alone",
     std::nullopt, 65, 71, 0, 0},
    {"LastWordSharingItsLine", "last_word_alone", "last_word_alone",
     std::nullopt, 50, 71, 0, 0},
    {"TypoInTheLastWord", "last_word_alone", "last_word_typo", std::nullopt, 65,
     71, 1, 0},
    {"TypoInTheLastWordSharingItsLine", "last_word_alone", "last_word_typo",
     std::nullopt, 50, 71, 1, 0},
    {"TypoInTheWordBeforeTheLast", "last_word_alone", "second_last_word_typo",
     std::nullopt, 65, 71, 1, 0},
    {"EnterUseTypoInTheLastWord", "half_word_after_missing_line",
     "enter_use_last_word_typo", std::nullopt, 65, 83, 1, 0},
    // Line 2 left out, then "A kosarban sok al": the half word and its space
    // come off the line it stands on.
    {"HalfWordAfterAMissingLine", "half_word_after_missing_line",
     "half_word_after_missing_line", std::nullopt, 65, 98, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComparisonCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

// A work without the program's header is compared from its first line, as
// one with it is from the line after it: the same figures, whatever empty
// lines part the text's paragraphs.
TEST(WorkWithoutHeader, GetsTheFiguresOfTheSameWorkWithAHeader) {
  const char* const fixtures[] = {"etalon_flowing.txt", "etalon_lines.txt",
                                  "etalon_short_lines.txt"};
  for (const char* fixture : fixtures) {
    for (const char* paragraph_break : {"\r\n", "\r\n\r\n"}) {
      std::string text;
      std::size_t longest = 0;
      for (const std::string& line : test::FixtureTextLines(fixture)) {
        if (!text.empty()) text += paragraph_break;
        text += line;
        longest = std::max(longest, line.size());
      }
      const std::string etalon =
          SplitParagraphs(ReadFixture(fixture))[0] + "\r\n\r\n" + text + "\r\n";
      std::string typo = text;
      typo[typo.find(' ') + 2] ^= 1;
      for (const std::string& work : {text, typo}) {
        for (int width : {50, 65, 80}) {
          // A line-by-line etalon is copied at a width its lines fit.
          const bool line_by_line =
              std::string(fixture) != "etalon_flowing.txt";
          if (line_by_line && static_cast<int>(longest) > width) continue;
          StoredEvaluationOptions options;
          options.width = width;
          const Evaluation with = EvaluateStoredWork(
              "Kiss Anna 9.A                         2026.12.12 10:00\r\n\r\n" +
                  work + "\r\n",
              etalon, options);
          const Evaluation without =
              EvaluateStoredWork(work + "\r\n", etalon, options);
          ASSERT_TRUE(with.evaluated.ok() && without.evaluated.ok());
          const std::string where =
              std::string(fixture) + ", width " + std::to_string(width) +
              (work == typo ? ", with a typo" : "") +
              (std::string(paragraph_break).size() > 2 ? ", empty lines" : "");
          EXPECT_EQ(without.score.keystrokes, with.score.keystrokes)
              << where << "\n"
              << RowsUtf8(without);
          EXPECT_EQ(without.tables.total_errors, with.tables.total_errors)
              << where << "\n"
              << RowsUtf8(without);
          EXPECT_EQ(with.tables.total_errors, work == typo ? 1 : 0)
              << where << "\n"
              << RowsUtf8(with);
        }
      }
    }
  }
}

}  // namespace
}  // namespace billora
