/*
 * Tests CutEtalonToWork, which splits a continuous etalon stream into etalon lines that follow the
 * work's display lines, so each work line faces the stretch it was typed from. WorkOf builds the
 * work side of an EvaluationTables with 1-based lines and a display width of the longest line plus
 * nine. Etalon reads back the lines the cut wrote. The cases check exact following, slips that
 * must not shift later cuts, header lines, a skipped stretch, a cut-short last word and the
 * table's line limit.
 */
#include "engine/measures/etalon_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

EvaluationTables WorkOf(const std::vector<std::string>& lines) {
  EvaluationTables t;
  for (size_t i = 0; i < lines.size(); ++i) {
    t.work_lines[i + 1] = lines[i];
    // The longest work line sets display_width below, e.g. a 55-character line gives 64.
    t.longest_work_line = std::max<int>(t.longest_work_line, lines[i].size());
  }
  t.work_line_count = static_cast<int>(lines.size());
  t.display_width = t.longest_work_line + 9;
  return t;
}

std::vector<std::string> Etalon(const EvaluationTables& t) {
  return {t.etalon_lines.begin() + 1,
          t.etalon_lines.begin() + 1 + t.etalon_line_count};
}

// One long paragraph, a single separating byte, and a second paragraph. The first test's work
// shows an empty line at that point.
const std::string kStream =
    "Az erdo szelen egy kis haz allt, a kemenyebol vekony fust szallt. "
    "Bent a tuz mellett ult az oreg, es a regi idokrol mesélt az unokainak. "
    "Kint a hold feljott, a baglyok huhogtak a fak kozott.\xB6"
    "Masnap reggel mindenki korán kelt.";

TEST(EtalonCut, FollowsTheWorkDisplayLines) {
  EvaluationTables t =
      WorkOf({"Az erdo szelen egy kis haz allt, a kemenyebol vekony ",
              "fust szallt. Bent a tuz mellett ult az oreg, es a regi ",
              "idokrol mesélt az unokainak. Kint a hold feljott, a ",
              "baglyok huhogtak a fak kozott.", "",
              "Masnap reggel mindenki korán kelt."});
  // The return value is the etalon line where the text starts: 1 with no header, 3 in the header
  // test. Trailing spaces of the work's lines are not carried into the etalon lines.
  EXPECT_EQ(CutEtalonToWork(kStream, t), 1);
  EXPECT_EQ(Etalon(t),
            (std::vector<std::string>{
                "Az erdo szelen egy kis haz allt, a kemenyebol vekony",
                "fust szallt. Bent a tuz mellett ult az oreg, es a regi",
                "idokrol mesélt az unokainak. Kint a hold feljott, a",
                "baglyok huhogtak a fak kozott.", "",
                "Masnap reggel mindenki korán kelt."}));
}

TEST(EtalonCut, TypoInALineKeepsTheFollowingCutsRight) {
  EvaluationTables t =
      WorkOf({"Az erdo szelen egy kis haz allt, a kemenyebol vekoyn ",
              "fust szallt. Bent a tuz mellett ult az oreg, es a regi ",
              "idokrol mesélt az unokainak."});
  CutEtalonToWork(kStream, t);
  EXPECT_EQ(t.etalon_lines[2],
            "fust szallt. Bent a tuz mellett ult az oreg, es a regi");
}

TEST(EtalonCut, LeftOutLetterIsTakenUpByTheCut) {
  EvaluationTables t =
      WorkOf({"Az erdo szelen egy kis haz all, a kemenyebol vekony ",
              "fust szallt. Bent a tuz mellett ult az oreg, es a regi ",
              "idokrol mesélt az unokainak."});
  CutEtalonToWork(kStream, t);
  EXPECT_EQ(t.etalon_lines[1],
            "Az erdo szelen egy kis haz allt, a kemenyebol vekony");
  EXPECT_EQ(t.etalon_lines[2],
            "fust szallt. Bent a tuz mellett ult az oreg, es a regi");
}

TEST(EtalonCut, HeaderLinesGetLinesThatNeverMatch) {
  EvaluationTables t =
      WorkOf({"Kiss Anna 9.A  2026.12.12", "",
              "Az erdo szelen egy kis haz allt, a kemenyebol vekony ",
              "fust szallt."});
  EXPECT_EQ(CutEtalonToWork(kStream, t), 3);
  EXPECT_EQ(t.etalon_lines[1], "fffffffffffff");
  EXPECT_EQ(t.etalon_lines[2], "");
  EXPECT_EQ(t.etalon_lines[3],
            "Az erdo szelen egy kis haz allt, a kemenyebol vekony");
}

TEST(EtalonCut, SkippedStretchBecomesAnEtalonLineOfItsOwn) {
  // The second display line of the etalon was left out.
  EvaluationTables t =
      WorkOf({"Az erdo szelen egy kis haz allt, a kemenyebol vekony ",
              "idokrol mesélt az unokainak. Kint a hold feljott, a ",
              "baglyok huhogtak a fak kozott."});
  CutEtalonToWork(kStream, t);
  ASSERT_EQ(t.etalon_line_count, 4);
  EXPECT_EQ(t.etalon_lines[2],
            "fust szallt. Bent a tuz mellett ult az oreg, es a regi ");
  EXPECT_EQ(t.etalon_lines[3],
            "idokrol mesélt az unokainak. Kint a hold feljott, a");
}

// The last line stops where the work stops, in the middle of "szallt", and the cut records that
// the last word was cut short.
TEST(EtalonCut, LastLineEndsAtAWordEnd) {
  EvaluationTables t = WorkOf(
      {"Az erdo szelen egy kis haz allt, a kemenyebol vekony ", "fust sza"});
  CutEtalonToWork(kStream, t);
  EXPECT_EQ(t.etalon_lines[2], "fust sza");
  EXPECT_TRUE(t.last_word_cut_short);
}

// kMaxLines work lines and a stream of at least 20000 characters: the cut stops at
// kEtalonCutMaxLines, which stays within the table's kMaxLines.
TEST(EtalonCut, NeverWritesPastTheTable) {
  std::vector<std::string> lines(kMaxLines, "Az erdo szelen egy kis haz ");
  EvaluationTables t = WorkOf(lines);
  std::string stream;
  while (stream.size() < 20000) stream += "Az erdo szelen egy kis haz ";
  CutEtalonToWork(stream, t);
  EXPECT_LE(t.etalon_line_count, kMaxLines);
  EXPECT_EQ(t.etalon_line_count, kEtalonCutMaxLines);
}

}  // namespace
}  // namespace billora
