// Whole evaluations of the small cases in tests/data/comparison/cases, each
// an etalon and a work typed from it, with the figures an examiner gives.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "comparison_fixtures.h"
#include "measures/evaluation.h"
#include "text/cp1250.h"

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
  ASSERT_TRUE(ev.ok) << ev.error;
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
    {"EmptyLineBeforeLineKeepingRestart", "line_keeping_restart",
     "line_keeping_restart", std::nullopt, 65, 222, 0, 0},
    // A flowing copy that stops after "piros.", alone on its display line
    // at width 65: the word is finished and counted.
    {"LastWordAloneOnItsLine", "last_word_alone", "last_word_alone",
     std::nullopt, 65, 71, 0, 0},
    {"LastWordSharingItsLine", "last_word_alone", "last_word_alone",
     std::nullopt, 50, 71, 0, 0},
    {"TypoInTheLastWord", "last_word_alone", "last_word_typo", std::nullopt,
     65, 71, 1, 0},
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonCase, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace billora
