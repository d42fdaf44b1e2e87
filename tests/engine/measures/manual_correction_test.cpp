// The teacher's correction of single rows of an evaluation document.

#include "engine/measures/manual_correction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Shorthand for converting accented UTF-8 literals to CP1250.
std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

// Five errors in all: 3 + 2; the rows are as the evaluation writes them.
std::vector<std::string> Document() {
  // The summary's 740 net keystrokes are 1240 − 5 × 100. The corrected summaries below keep that
  // rule of 100 per error.
  return {
      U("Kiss Anna 9.A                         2026.12.12 10:00"),
      "",
      "  Alma korte szilva.                      18",
      "3>Almx kortx szilvx barack.               44",
      "  Dio mogyoro.                            57",
      "2>* * *                                   57",
      "  ",
      "",
      U("  Leütésszám:   1240      Dolgozat: KA_1.rtf"),
      U("  Hibaszám:        5"),
      U("  Hibaezrelék:  4,03      Etalon: gyak.txt"),
      U("  Nettó leütés:  740      Etalon mentve: 2026.12.12"),
      U("  Osztályzat:  Elégtelen [1]"),
  };
}

// line is a zero-based index into the rows, and the correction note prints it one higher: index 3
// is shown as the 4th row.
CorrectionInput Input(int line, const char* old_errors,
                      const char* new_errors) {
  CorrectionInput input;
  input.line = line;
  input.old_errors = old_errors;
  input.new_errors = new_errors;
  // Every case keeps the summary's 1240 keystrokes, so only the error count moves the corrected
  // figures.
  input.keystrokes = 1240;
  return input;
}

TEST(ManualCorrection, ShownCountIsTheFirstSelectedCharacterAndZeroForABlank) {
  EXPECT_EQ(ShownLineErrors("3>"), "3");
  EXPECT_EQ(ShownLineErrors("2"), "2");
  EXPECT_EQ(ShownLineErrors("  "), "0");
  EXPECT_EQ(ShownLineErrors(""), "0");
}

TEST(ManualCorrection, ErrorRowsHaveTheirFirstGreaterThanSecond) {
  EXPECT_TRUE(HasErrorPrefix("1>Alma"));
  // Only the first '>' matters and it must be the second character. A later '>' does not spoil
  // "0>", and a row that starts with '>' is no error row.
  EXPECT_TRUE(HasErrorPrefix("0>Alma > korte"));
  EXPECT_FALSE(HasErrorPrefix("  Alma > korte"));
  EXPECT_FALSE(HasErrorPrefix(">>Alma"));
  EXPECT_FALSE(HasErrorPrefix(U("  Leütésszám:   1240")));
}

TEST(ManualCorrection, TotalSumsThePrefixesOfRowsLongerThanTheirPrefix) {
  std::vector<std::string> lines = Document();
  EXPECT_EQ(CorrectedErrorTotal(lines), 5);
  // Putting the corrected prefix of 1 in place of "3>" leaves 1 + 2 = 3.
  lines[3].replace(0, 2, CorrectedPrefix("1"));
  EXPECT_EQ(CorrectedErrorTotal(lines), 3);
  lines.push_back("4>");  // a bare prefix is no row
  EXPECT_EQ(CorrectedErrorTotal(lines), 3);
}

TEST(ManualCorrection, SettingAThreeRowToOneGivesTheSummaryForThreeErrors) {
  std::vector<std::string> lines = Document();
  lines[3].replace(0, 2, CorrectedPrefix("1"));
  const SummaryReplacement plan =
      PlanCorrectedSummary(lines, Input(3, "3", "1"));
  EXPECT_EQ(plan.total_errors, 3);
  // -1 means there is no earlier corrected summary to take out.
  EXPECT_EQ(plan.remove_first, -1);
  // 3 errors on 1240 keystrokes give 3000 / 1240 = 2.419, printed with a decimal comma as 2,42.
  // The net is 1240 − 300 = 940.
  const std::vector<std::string> expected = {
      "",
      U("  Hibaszám javítva a 4. sorban: 3 helyett 1"),
      U("  *** JAVÍTOTT ÉRTÉKELÉS ***"),
      U("  Leütésszám:   1240"),
      U("  Hibaszám:        3"),
      U("  Hibaezrelék:  2,42"),
      U("  Nettó leütés:  940"),
      U("  Osztályzat:  Közepes [3]"),
      "            ******",
  };
  EXPECT_EQ(plan.appended, expected);
}

TEST(ManualCorrection, SecondCorrectionReplacesTheSummaryAndKeepsBothNotes) {
  std::vector<std::string> lines = Document();
  lines[3].replace(0, 2, CorrectedPrefix("1"));
  lines = ApplySummaryReplacement(
      lines, PlanCorrectedSummary(lines, Input(3, "3", "1")));
  lines[5].replace(0, 2, CorrectedPrefix("0"));
  const SummaryReplacement plan =
      PlanCorrectedSummary(lines, Input(5, "2", "0"));
  EXPECT_EQ(plan.total_errors, 1);
  lines = ApplySummaryReplacement(lines, plan);

  int titles = 0;
  int notes = 0;
  for (const std::string& line : lines) {
    titles += line == std::string(kCorrectedSummaryTitle);
    notes += line.starts_with(kCorrectionNoteLabel);
  }
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(notes, 2);
  const std::size_t size = Document().size();
  // The layout is the document, one blank row, the two notes in the order they were made, and
  // seven rows: the title, five figures and the end mark.
  ASSERT_EQ(lines.size(), size + 1 + 2 + 7);
  EXPECT_EQ(lines[size], "");
  EXPECT_EQ(lines[size + 1], U("  Hibaszám javítva a 4. sorban: 3 helyett 1"));
  EXPECT_EQ(lines[size + 2], U("  Hibaszám javítva a 6. sorban: 2 helyett 0"));
  EXPECT_EQ(lines[size + 3], std::string(kCorrectedSummaryTitle));
  EXPECT_EQ(lines[size + 5], U("  Hibaszám:        1"));
  EXPECT_EQ(lines.back(), std::string(kCorrectedSummaryEnd));
}

TEST(ManualCorrection, GradeRowFollowsTheScaleAndTheShortWorkRule) {
  CorrectionInput without_device = Input(3, "3", "1");
  without_device.correction_device = false;
  // Index 6 is the grade row. Without the device, the same 2,42 gives a grade in parentheses
  // followed by a note, instead of a bracketed grade.
  EXPECT_EQ(CorrectedSummaryLines(without_device, 3)[6],
            U("  Osztályzat:  Jó (4)  (Javítószerkezet nélkül)"));

  CorrectionInput short_work = Input(3, "1", "1");
  short_work.keystrokes = 150;  // 5 per thousand on a short work: no grade
  EXPECT_EQ(CorrectedSummaryLines(short_work, 1)[6], U("  Osztályzat:  -"));

  CorrectionInput nothing = Input(3, "1", "0");
  // With no keystrokes there is no rate, so both the rate row and the grade row show a dash.
  nothing.keystrokes = 0;
  const std::vector<std::string> rows = CorrectedSummaryLines(nothing, 0);
  EXPECT_EQ(rows[4], U("  Hibaezrelék:     -"));
  EXPECT_EQ(rows[6], U("  Osztályzat:  -"));
}

TEST(ManualCorrection, NetKeystrokesNeverFallBelowZero) {
  CorrectionInput input = Input(3, "0", "3");
  input.keystrokes = 250;
  // 250 − 3 × 100 would be −50 and is held at 0.
  EXPECT_EQ(CorrectedSummaryLines(input, 3)[5], U("  Nettó leütés:    0"));
}

TEST(ManualCorrection, BlockStartsAtTheFirstNoteOrAtTheEndOfTheText) {
  std::vector<std::string> lines = {"ab", "cde"};
  CorrectionBlock block = FindCorrectionBlock(lines);
  EXPECT_EQ(block.line, 2);
  EXPECT_EQ(block.offset, 7u);  // "ab\r\ncde"
  lines.push_back("");
  lines.push_back(std::string(kCorrectionNoteLabel) + "1. sorban: 1 helyett 0");
  block = FindCorrectionBlock(lines);
  EXPECT_EQ(block.line, 3);
  // The block starts at the note, row 3, at offset 4 + 5 + 2 = 11. Those are "ab", "cde" and the
  // blank row, each with its line break.
  EXPECT_EQ(block.offset, 11u);
  EXPECT_EQ(FindCorrectionBlock({}).offset, 0u);
}

TEST(ManualCorrection, NextRowIsTheNextErrorRowWellBeforeTheBlock) {
  const std::vector<std::string> lines = Document();
  const std::size_t end = FindCorrectionBlock(lines).offset;
  // The search starts after the given row and returns the next row with an error prefix.
  EXPECT_EQ(NextRowToCorrect(lines, 2, end), 3);
  EXPECT_EQ(NextRowToCorrect(lines, 3, end), 5);
  EXPECT_EQ(NextRowToCorrect(lines, 5, end), std::nullopt);
  // A row closer than ten characters to the block is not selected.
  std::size_t row5 = 0;
  // Adds up to the offset where row 5 starts, counting two characters for each line break.
  for (int i = 0; i < 5; ++i) row5 += lines[i].size() + 2;
  EXPECT_EQ(NextRowToCorrect(lines, 3, row5 + 10), std::nullopt);
  // A row is taken only if it starts at least 11 characters before the end offset.
  EXPECT_EQ(NextRowToCorrect(lines, 3, row5 + 11), 5);
}

}  // namespace
}  // namespace billora
