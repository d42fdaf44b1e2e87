/*
 * Tests the alignment of a student's work lines against an etalon text and the error marking that
 * follows. Tables loads both texts into EvaluationTables from index 1, Evaluate runs AlignAndMark
 * and then CountLineErrors, and Kinds reads back line_kinds over the work text's rows. The cases
 * check missing and extra rows, mark columns, the right-aligned running keystroke count, the
 * closing star row, header detection and the error prefixes.
 */
#include "engine/measures/align_and_mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/line_errors.h"

namespace billora {
namespace {

// Lines of 28, 28, 30, 26, 30 and 28 characters, the lengths summed in
// RunningCountStandsRightAligned.
const std::vector<std::string> kEtalon = {
    "elso sor a szovegben itt all",   "masodik sor kovetkezik utana",
    "harmadik sor is ide kerul most", "negyedik sor a kozepen van",
    "otodik sor mar a vege fele jar", "hatodik sor zarja a szoveget"};

// longest_work_line tracks the widest work line, and both Enter flags are set, as the keystroke
// counts below assume.
EvaluationTables Tables(const std::vector<std::string>& work,
                        const std::vector<std::string>& etalon = kEtalon) {
  EvaluationTables t;
  for (size_t i = 0; i < work.size(); ++i) {
    t.work_lines[i + 1] = work[i];
    t.longest_work_line = std::max<int>(t.longest_work_line, work[i].size());
  }
  t.work_line_count = static_cast<int>(work.size());
  for (size_t i = 0; i < etalon.size(); ++i) t.etalon_lines[i + 1] = etalon[i];
  t.etalon_line_count = static_cast<int>(etalon.size());
  t.enter_use = t.etalon_uses_enter = true;
  return t;
}

// The range is inclusive, so four work lines, two missing rows and the closing row give seven
// entries.
std::vector<int> Kinds(const EvaluationTables& t) {
  std::vector<int> kinds;
  for (int r = t.work_text_start; r <= t.row_count; ++r)
    kinds.push_back(t.line_kinds[r]);
  return kinds;
}

void Evaluate(EvaluationTables& t) {
  AlignAndMark(t);
  CountLineErrors(t);
}

TEST(AlignAndMark, TwoMissingLinesAreTwoStarRows) {
  std::vector<std::string> work = kEtalon;
  work.erase(work.begin() + 2, work.begin() + 4);
  EvaluationTables t = Tables(work);
  Evaluate(t);
  EXPECT_EQ(Kinds(t),
            (std::vector<int>{0, 0, kRowMissing, kRowSecondMissing, 0, 0, 0}));
  EXPECT_EQ(t.rows[3].substr(0, 5), "* * *");
  EXPECT_EQ(t.rows[3].size(), 75u);
  EXPECT_EQ(t.total_errors, 2);
}

// The two inserted rows are marked from column 1 through display_width - 3, their full width.
TEST(AlignAndMark, TwoExtraLinesAreMarkedWholly) {
  std::vector<std::string> work = kEtalon;
  work.insert(work.begin() + 2,
              {"ez egy betoldott sor itt", "es meg egy masik is utana"});
  EvaluationTables t = Tables(work);
  Evaluate(t);
  EXPECT_EQ(Kinds(t), (std::vector<int>{0, 0, kRowExtra, kRowSecondExtra, 0, 0,
                                        0, 0, 0}));
  EXPECT_EQ(t.marks[3][1], 1);
  EXPECT_EQ(t.marks[3][t.display_width - 3], 1);
  EXPECT_EQ(t.total_errors, 2);
}

// Each row is padded to display_width - 3, with the count right-aligned in its last five
// characters.
TEST(AlignAndMark, RunningCountStandsRightAligned) {
  EvaluationTables t = Tables(kEtalon);
  Evaluate(t);
  // Line 1: 28 characters, plus the Enter.
  const std::string& row = t.rows[1];
  EXPECT_EQ(static_cast<int>(row.size()), t.display_width - 3);
  EXPECT_EQ(row.substr(row.size() - 5), "   29");
  EXPECT_EQ(t.running_keystrokes, 28 + 28 + 30 + 26 + 30 + 28 + 5);
}

// A seventh work line has no etalon match: it is shown unchanged and marked, but adds no error,
// and the closing row here is a single space.
TEST(AlignAndMark, WorkLinesPastTheEtalonAreShownMarkedWithoutErrors) {
  std::vector<std::string> work = kEtalon;
  work.push_back("valami egeszen mas szoveg jon");
  EvaluationTables t = Tables(work);
  Evaluate(t);
  EXPECT_EQ(t.rows[7], work[6]);
  EXPECT_EQ(t.line_kinds[7], kRowPlain);
  EXPECT_EQ(t.marks[7][1], 1);
  EXPECT_EQ(t.rows[8], " ");
  EXPECT_EQ(t.total_errors, 0);
}

TEST(AlignAndMark, ShortWorkClosesWithTwoStars) {
  EvaluationTables t = Tables({kEtalon[0], kEtalon[1]});
  Evaluate(t);
  EXPECT_EQ(t.rows[3], "**");
  EXPECT_EQ(t.marks[3][1], 1);
  EXPECT_EQ(t.marks[3][2], 1);
}

// With no work lines the closing "**" is the only row.
TEST(AlignAndMark, EmptyWorkGivesOnlyTheClosingRow) {
  EvaluationTables t = Tables({});
  Evaluate(t);
  EXPECT_EQ(t.row_count, 1);
  EXPECT_EQ(t.rows[1], "**");
}

// kMaxLines lines on both sides: row_count must stay within kMaxLines and still end on the "**"
// row.
TEST(AlignAndMark, MoreLinesThanTheTablesHoldStopAtTheirCapacity) {
  std::vector<std::string> work, etalon;
  for (int i = 0; i < kMaxLines; ++i) {
    std::string line = "sor " + std::to_string(i) + " a hosszu szovegben";
    work.push_back(line);
    etalon.push_back(line);
  }
  EvaluationTables t = Tables(work, etalon);
  Evaluate(t);
  EXPECT_LE(t.row_count, kMaxLines);
  EXPECT_EQ(t.total_errors, 0);
  EXPECT_EQ(t.rows[t.row_count], "**");
}

TEST(AlignAndMark, HeaderRowsStayAsTheyAre) {
  std::vector<std::string> work = {"Kiss Anna 9.A", ""};
  work.insert(work.end(), kEtalon.begin(), kEtalon.end());
  std::vector<std::string> etalon = {"Cim", ""};
  etalon.insert(etalon.end(), kEtalon.begin(), kEtalon.end());
  etalon[2] = "*" + etalon[2];
  EvaluationTables t = Tables(work, etalon);
  FindEtalonTextStart(t);
  FindWorkTextStart(t, {});
  EXPECT_EQ(t.etalon_text_start, 3);
  EXPECT_TRUE(t.etalon_has_star_line);
  EXPECT_EQ(t.work_text_start, 3);
  Evaluate(t);
  EXPECT_EQ(t.rows[1], "Kiss Anna 9.A");
  EXPECT_EQ(t.total_errors, 0);
}

TEST(TextStart, WorkStartFollowsTheFirstBlankLineWithinFifteenLines) {
  std::vector<std::string> work(20, "szoveg");
  work[16] = "";
  EvaluationTables t = Tables(work);
  t.etalon_line_count = 0;
  FindWorkTextStart(t, {});
  EXPECT_EQ(t.work_text_start, 1);  // line 18 is too far down
  work[16] = "szoveg";
  work[3] = " ";
  t = Tables(work);
  FindWorkTextStart(t, {});
  EXPECT_EQ(t.work_text_start, 5);
}

TEST(LineErrors, PrefixesShowErrorCountsAndShiftMarks) {
  std::vector<std::string> work = kEtalon;
  work[1] = "masodik sxr kovetkezik utana";
  EvaluationTables t = Tables(work);
  Evaluate(t);
  ApplyRowPrefixes(t);
  EXPECT_EQ(t.rows[2].substr(0, 2), "1>");
  EXPECT_EQ(t.marks[2][1], 1);
  EXPECT_EQ(t.marks[2][2 + 10], 1);  // "x" was column 10
  EXPECT_EQ(t.rows[1].substr(0, 2), "  ");
  EXPECT_EQ(t.rows[t.row_count], "   ");
}

}  // namespace
}  // namespace billora
