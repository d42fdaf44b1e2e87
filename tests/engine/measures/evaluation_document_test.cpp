/*
 * Tests BuildEvaluationDocument, which turns evaluated tables and a score into styled paragraphs.
 * Paragraph r-1 holds row r (the header rows among them), and the summary rows follow. Evaluate
 * runs a stored work against the fixed etalon and fails the test if evaluation did not succeed.
 * FormatAt reads the format, and optionally the character, at a 1-based column. The main work
 * misses one letter of "szallt", giving a single error. The test checks that error's row, its
 * mark, its running count and a neighbouring clean row for colour, weight and size.
 */
#include "engine/measures/evaluation_document.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/measures/evaluation.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

const char kEtalon[] =
    "C\xEDm\r\n\r\n"
    "*Az erdo szelen egy kis haz allt a domb alatt.\r\n"
    "A kemenyebol vekony fust szallt az egre fel.\r\n"
    "Bent a tuz mellett ult az oreg es mesélt.\r\n"
    "Kint a hold feljott, a baglyok huhogtak.\r\n"
    "Masnap reggel mindenki korán kelt fel.\r\n"
    "A nap fenyesen sutott az udvar felett.\r\n";

Evaluation Evaluate(const std::string& work, int width = kTypingWidth) {
  StoredEvaluationOptions options;
  options.width = width;
  Evaluation ev = EvaluateStoredWork(work, kEtalon, options);
  EXPECT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  return ev;
}

const std::string kWork =
    "Kiss Anna\r\n\r\n"
    "Az erdo szelen egy kis haz allt a domb alatt.\r\n"
    "A kemenyebol vekony fust szalt az egre fel.\r\n"
    "Bent a tuz mellett ult az oreg es mesélt.\r\n"
    "Kint a hold feljott, a baglyok huhogtak.\r\n"
    "Masnap reggel mindenki korán kelt fel.\r\n"
    "A nap fenyesen sutott az udvar felett.\r\n";

// Format of the character at column `col` (1-based) of paragraph `p`.
CharFormat FormatAt(const StyledDocument& doc, int p, int col,
                    char* ch = nullptr) {
  // Runs are walked while their lengths are summed. The column lies in the first run whose end
  // (seen + length) reaches it, at offset col - seen - 1. For example, with runs "1>" and "Az",
  // column 3 is offset 0 of the second run.
  int seen = 0;
  for (const TextRun& run : doc.paragraphs[p].runs) {
    if (col <= seen + static_cast<int>(run.text.size())) {
      if (ch) *ch = run.text[col - seen - 1];
      return run.format;
    }
    seen += static_cast<int>(run.text.size());
  }
  // A column past every run records a failure but returns a default format, so the remaining
  // expectations still run.
  ADD_FAILURE() << "column " << col << " outside paragraph " << p;
  return {};
}

TEST(EvaluationDocument, ColoursErrorRowsCountsAndSummary) {
  Evaluation ev = Evaluate(kWork);
  ASSERT_EQ(ev.tables.total_errors, 1);
  StyledDocument doc = BuildEvaluationDocument(ev.tables, ev.score);
  // Header rows, display rows, then the summary.
  ASSERT_EQ(doc.paragraphs.size(), static_cast<size_t>(ev.tables.row_count) +
                                       ev.score.summary_rows.size());

  const int header = 0;
  EXPECT_EQ(FormatAt(doc, header, 1).color, kBlue);
  EXPECT_TRUE(FormatAt(doc, header, 1).italic);

  const int error_row =
      ev.tables.work_text_start;  // paragraph index of row r is r − 1
  const std::string& text = ev.tables.rows[error_row + 1];
  // An error row starts with "1>", and this prefix is drawn red and bold.
  ASSERT_EQ(text.substr(0, 2), "1>");
  CharFormat prefix = FormatAt(doc, error_row, 1);
  EXPECT_EQ(prefix.color, kRed);
  EXPECT_TRUE(prefix.bold);
  // The left-out "l" of "szallt" is a marked "*" drawn as the Symbol mark.
  const int star = static_cast<int>(text.find('*')) + 1;
  char shown = 0;
  CharFormat mark = FormatAt(doc, error_row, star, &shown);
  EXPECT_EQ(mark.font, kSymbolFont);
  EXPECT_EQ(static_cast<unsigned char>(shown), kSymbolMarkChar);
  EXPECT_TRUE(mark.underline);
  EXPECT_EQ(mark.color, kRed);
  // Running count: green, bold on an error row.
  CharFormat count = FormatAt(doc, error_row, static_cast<int>(text.size()));
  EXPECT_EQ(count.color, kGreen);
  EXPECT_TRUE(count.bold);
  // A clean row: black text, green count, not bold.
  const std::string& clean = ev.tables.rows[error_row + 2];
  EXPECT_EQ(FormatAt(doc, error_row + 1, 3).color, kBlack);
  CharFormat clean_count =
      FormatAt(doc, error_row + 1, static_cast<int>(clean.size()));
  EXPECT_EQ(clean_count.color, kGreen);
  EXPECT_FALSE(clean_count.bold);
  // Summary rows are blue italic; the size follows the row width.
  const int summary = ev.tables.row_count + 1;
  EXPECT_EQ(FormatAt(doc, summary, 3).color, kBlue);
  EXPECT_TRUE(FormatAt(doc, summary, 3).italic);
  // A row of normal width uses 20 half points; the next test shows 18 once display_width exceeds
  // 98.
  EXPECT_EQ(prefix.half_points, 20);
}

TEST(EvaluationDocument, WideRowsUseTheSmallerSize) {
  std::string work = kWork;
  // A 95-character line is inserted before the last one and the width is raised to kMaxLineLength,
  // which pushes display_width past 98, so the first run drops to 18 half points.
  work.insert(work.find("A nap"), std::string(95, 'x') + "\r\n");
  Evaluation ev = Evaluate(work, kMaxLineLength);
  ASSERT_GT(ev.tables.display_width, 98);
  StyledDocument doc = BuildEvaluationDocument(ev.tables, ev.score);
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.half_points, 18);
}

}  // namespace
}  // namespace billora
