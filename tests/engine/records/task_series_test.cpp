/*
 * Tests for task series handling: which lines count as exercise labels, how the line table and
 * labels are built from a scanned etalon, and how one exercise's lines and keystrokes are found.
 * They also check per-exercise status read from stored result records, and the scoring of a typed
 * exercise through the fresh-work evaluation. SeriesText and TableOf build the input in the order
 * the etalon choice uses: ScanEtalon first, then SeriesLineTable on its display lines.
 */
#include "engine/records/task_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/records/etalon_analysis.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

// A series of `count` exercises "1.1" … with two lines each, scanned as the
// etalon choice scans it.
std::string SeriesText(int count) {
  // A heading line comes first, then each exercise starts with an empty line, and that empty line
  // is what lets the label line under it count as a label.
  std::string text = "1. Feladatsor, az alapt\xE1rt\xE1s bet\xFBi\r\n";
  for (int n = 1; n <= count; ++n) {
    text += "\r\n1." + std::to_string(n) + " gyakorlat\r\n";
    text += "asdf jkl\xE9 asdf\r\nfdsa \xE9lkj fdsa\r\n";
  }
  return text;
}

Lines TableOf(const std::string& text) {
  EtalonSettings settings;
  settings.plain_text = true;
  const EtalonScan scan = ScanEtalon(text, settings);
  // Only the first line_count display lines enter the table.
  return SeriesLineTable(scan.display_lines, scan.line_count);
}

TEST(TaskSeries, LabelLineRule) {
  struct Case {
    const char* line;
    bool label;
  };
  // One or two digits, a dot and a digit make a label whatever follows. Three digits, a letter
  // before the dot, or nothing or a letter after it fail, yet "a1.1" passes.
  for (const Case& c :
       {Case{"1.1", true}, Case{"1.12 jkl", true}, Case{"12.3", true},
        Case{"123.4", false}, Case{"A.1", false}, Case{"1.", false},
        Case{"1.a", false}, Case{".1", false}, Case{"a1.1", true},
        Case{"", false}}) {
    EXPECT_EQ(IsExerciseLabelLine(c.line), c.label) << c.line;
  }
}

TEST(TaskSeries, LabelsFollowAnEmptyLineAndAreCutToFive) {
  const Lines table = {"1.1 Feladatsor",
                       "",
                       "1.1 bal kez",
                       "asdf",
                       "1.2 not a label here",
                       "",
                       "12.34567 jobb",
                       "jkl\xE9",
                       "",
                       "A.1 betu",
                       "x"};
  // The first line has no empty line above it and "1.2" follows a text line, so neither is taken,
  // and "A.1" fails the label rule. Kept labels are cut to five characters, so "12.34567 jobb"
  // gives "12.34".
  EXPECT_EQ(ExerciseLabels(table), (Lines{"1.1 b", "12.34"}));
}

TEST(TaskSeries, AtMostTwentyExercisesOfTwentyFive) {
  const Lines labels = ExerciseLabels(TableOf(SeriesText(25)));
  // Twenty-five exercises are written but only the first twenty labels are kept. The
  // five-character cut keeps the trailing space of "1.20 ".
  ASSERT_EQ(labels.size(), 20u);
  EXPECT_EQ(labels.front(), "1.1 g");
  EXPECT_EQ(labels.back(), "1.20 ");
}

TEST(TaskSeries, LineTableEmptiesSpaceLinesAndCuts) {
  const std::string long_line(120, 'a');
  const Lines table =
      SeriesLineTable({"Feladatsor", " ", "  ", "   ", long_line, "x"}, 5);
  // Lines of one or two spaces become empty and three spaces stay. Longer lines are cut to
  // kEtalonEntryLength, and a count of 5 drops the sixth line.
  EXPECT_EQ(table, (Lines{"Feladatsor", "", "", "   ",
                          std::string(kEtalonEntryLength, 'a')}));
}

TEST(TaskSeries, ExerciseLinesAndKeystrokes) {
  const Lines table = TableOf(SeriesText(3));
  // The two text lines under the label are returned without the empty line that opens the next
  // exercise. An empty label picks the first exercise and an unknown label gives nothing.
  const Lines second = ExerciseLines(table, "1.2 g");
  EXPECT_EQ(second, (Lines{"asdf jkl\xE9 asdf", "fdsa \xE9lkj fdsa"}));
  EXPECT_EQ(ExerciseLines(table, ""), ExerciseLines(table, "1.1 g"));
  EXPECT_TRUE(ExerciseLines(table, "9.9 g").empty());
  // The last exercise runs to the end of the text.
  EXPECT_EQ(ExerciseLines(table, "1.3 g").size(), 2u);

  const Lines three(3, std::string(20, 'f'));
  // Three lines of 20 characters give 60 characters plus one Enter between each neighbouring pair,
  // 62 in all.
  EXPECT_EQ(ExerciseKeystrokes(three), 62);
  const ExerciseTargets targets = TargetsOf("1.1", three);
  EXPECT_EQ(targets.required_keystrokes, 62);
  EXPECT_EQ(targets.allowed_errors, 3);
  EXPECT_EQ(ExerciseKeystrokes({}), 0);
}

TEST(TaskSeries, StatusesFromRecords) {
  const Lines labels = {"1.1", "1.2", "1.3"};
  // A leading minus marks an attempt that does not set the done flag; a record without it sets the
  // flag for good.
  const Lines records = {
      "-1.1_62/50-5=(80)0315KJ.RTF=1*2*N",
      "1.1_62/60-1=(90)0315KJ.RTF=3*4*N",
      // A later failed attempt changes the text, never the done flag.
      "-1.1_62/40-9=0315KJ.RTF=5*6*J",
      "-1.2_30/20-4=(70)0315KJ.RTF=7*8*N",
      "\x01\x02 damaged line",
      "1.30_9/9-0=0315KJ.RTF=9*9*N",
  };
  const std::vector<ExerciseStatus> statuses =
      ExerciseStatuses(labels, records);
  ASSERT_EQ(statuses.size(), 3u);
  EXPECT_TRUE(statuses[0].done);
  // The info shows the counts of the latest record for the label, even when that record is a
  // failed attempt.
  EXPECT_EQ(statuses[0].info, "  Le\xFCt\xE9s-hiba: 62/40-9");
  EXPECT_FALSE(statuses[1].done);
  EXPECT_EQ(statuses[1].info, "  Le\xFCt\xE9s-hiba: 30/20-4");
  // "1.30_" is not a record of "1.3".
  EXPECT_FALSE(statuses[2].done);
  // A label with no record shows three dashes.
  EXPECT_EQ(statuses[2].info, "---");
  // The index of the first exercise not done is returned, and -1 when every exercise is done.
  EXPECT_EQ(FirstExerciseToDo(statuses), 1);
  EXPECT_EQ(FirstExerciseToDo({{"1.1", true, ""}}), -1);
}

TEST(TaskSeries, RecordOfTheExampleGivesItsInfo) {
  const auto statuses =
      ExerciseStatuses({"1.3"}, {"1.3_120/118-2=(95)0315KJ.RTF=1234*5678*J"});
  EXPECT_EQ(statuses[0].info, "  Le\xFCt\xE9s-hiba: 120/118-2");
}

// The exercise typed exactly as shown is compared whole: no errors, every
// keystroke counted, and the pass rule gets the exercise's own targets.
TEST(TaskSeries, ExerciseEtalonEvaluatesAnExactCopy) {
  const Lines lines = {"asdf jkl\xE9 asdf", "fdsa \xE9lkj fdsa",
                       "aaa sss ddd fff"};
  // The exercise lines themselves become the etalon's line table, with Enter use set.
  const EtalonAnalysis etalon = ExerciseEtalon(lines);
  EXPECT_TRUE(etalon.uses_enter);
  EXPECT_EQ(etalon.line_table, lines);
  const ExerciseTargets targets = TargetsOf("1.2", lines);
  // 14 + 14 + 15 characters and two Enters between three lines make 45, the figure the task result
  // carries after the code.
  ASSERT_EQ(targets.required_keystrokes, 14 + 14 + 15 + 2);

  struct Case {
    std::string typed;
    int errors;
    bool passed;
  };
  const std::string exact =
      "asdf jkl\xE9 asdf\r\nfdsa \xE9lkj fdsa\r\naaa sss ddd fff";
  for (const Case& c :
       {Case{exact, 0, true},
        // 33 keystrokes of the 45 - 3 x 3 = 36 needed.
        Case{"asdf jkl\xE9 asdf\r\nfdsa \xE9lkj fdsa\r\naaa", 0, false},
        Case{"asdx jkl\xE9 asdf\r\nfdsa \xE9lkj fdsa\r\naaa sss ddd fff", 1,
             true}}) {
    FreshWorkInput input;
    input.editor_text = c.typed;
    input.header_lines = 0;
    input.etalon_editor_text = etalon.editor_text;
    input.etalon_stream = etalon.stream;
    input.etalon_uses_enter = true;
    input.scoring.task_series = true;
    input.scoring.exercise_code = targets.code;
    input.scoring.required_keystrokes = targets.required_keystrokes;
    input.scoring.allowed_errors = targets.allowed_errors;
    const Evaluation evaluation = EvaluateFreshWork(input);
    // A failed evaluation stops the case and prints its error.
    ASSERT_TRUE(evaluation.evaluated.ok()) << evaluation.evaluated.error();
    EXPECT_EQ(evaluation.score.exercise_passed, c.passed) << c.typed;
    // The task result starts with the code, an underscore and the required keystrokes, and holds
    // the error count between a minus and an equals sign.
    EXPECT_EQ(evaluation.score.task_result.substr(0, 7), "1.2_45/") << c.typed;
    EXPECT_NE(
        evaluation.score.task_result.find("-" + std::to_string(c.errors) + "="),
        std::string::npos)
        << evaluation.score.task_result;
  }
}

TEST(TaskSeries, CaptionAndMessages) {
  // The folder and only the last extension are dropped, and a bare name stays as it is.
  EXPECT_EQ(SeriesCaption("/home/a/ETALON/fs1.gyak.txt"), "fs1.gyak");
  EXPECT_EQ(SeriesCaption("fs1"), "fs1");
  EXPECT_EQ(ProgressRestoredMessage("FS1.FSR", "/d/9A/KA/"),
            "\r\nFS1.FSR f\xE1jl helyre\xE1ll\xEDtva az al\xE1"
            "bbi mapp\xE1"
            "b\xF3l:\r\n\r\n/d/9A/KA/");
}

}  // namespace
}  // namespace billora
