/*
 * These tests drive EvaluationCaretStatus, which turns a caret position in an evaluated document
 * into a status text. Clean rows give running keystroke and error counts, error rows give the
 * etalon text under the caret, and header, closing and summary rows give nothing. Evaluate builds
 * a stored work and an etalon, runs EvaluateStoredWork, and flattens the table rows and summary
 * rows into one list that each call takes alongside the tables. EtalonLineOfRow checks are
 * included because a missing, extra or run-on line must move the work rows and the etalon rows
 * apart.
 */
#include "engine/typing/evaluation_caret.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/measures/keystrokes.h"
#include "engine/measures/status_texts.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

using Kind = EvaluationCaretText::Kind;

// Serves both as the etalon body and, copied and edited per test, as the typed work, so an
// unedited copy has no errors.
const std::vector<std::string> kEtalon = {
    "A nyelvtanulas kitartast es sok gyakorlast kivan.",
    "Minden reggel harminc percet olvasok angolul.",
    "Delutan a szavakat ismetlem egy kis fuzetbol.",
    "Hetvegen filmeket nezek eredeti hanggal, felirattal.",
    "Igy lassan a hallott szoveg is erthetove valik.",
};

// Holds the evaluation together with the flattened lines that EvaluationCaretStatus reads next to
// the tables.
struct Document {
  Evaluation ev;
  std::vector<std::string> lines;  // the evaluation document's lines
};

// Both texts get a two-line head (a title or name line and a blank line) before the CRLF-joined
// body. enter_use marks each line as ended by Enter, and the width can be raised for a joined
// line.
Document Evaluate(const std::vector<std::string>& work,
                  int width = kTypingWidth) {
  const std::string etalon =
      "Nyelvtanulas\r\n\r\n" + JoinCrLf(kEtalon) + "\r\n";
  const std::string work_text =
      "Kiss Anna 9.A                         2026.12.12 10:00\r\n\r\n" +
      JoinCrLf(work) + "\r\n";
  StoredEvaluationOptions options;
  options.enter_use = true;
  options.width = width;
  Document doc;
  doc.ev = EvaluateStoredWork(work_text, etalon, options);
  // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT.
  EXPECT_TRUE(doc.ev.evaluated.ok()) << doc.ev.evaluated.error();
  // The row table is read from index 1 through row_count inclusive.
  for (int r = 1; r <= doc.ev.tables.row_count; ++r)
    doc.lines.push_back(doc.ev.tables.rows[r]);
  // Summary rows follow the table rows, so caret lines past the closing row reach them.
  for (const std::string& row : doc.ev.score.summary_rows)
    doc.lines.push_back(row);
  return doc;
}

// Reads the kinds of the text rows only: first_row up to, but not including, the closing last_row.
// 0 marks an ordinary row.
std::vector<int> Kinds(const Evaluation& ev) {
  std::vector<int> kinds;
  for (int r = ev.first_row; r < ev.last_row; ++r)
    kinds.push_back(ev.tables.line_kinds[r]);
  return kinds;
}

// The 1-based caret column before `word` on display row `row`.
int ColumnOf(const Document& doc, int row, const std::string& word) {
  // find gives a 0-based offset, and +1 turns it into a 1-based column: a word at offset 14 is at
  // column 15.
  const std::size_t at = doc.ev.tables.rows[row].find(word);
  EXPECT_NE(at, std::string::npos) << word;
  return static_cast<int>(at) + 1;
}

TEST(EvaluationCaret, ACleanRowShowsTheSumsUpToIt) {
  const Document doc = Evaluate(kEtalon);
  const int first = doc.ev.first_row;
  // Rows 1 and 2 hold the work's two head lines, so the text starts at row 3.
  ASSERT_EQ(first, 3);
  // Each line's characters and the Enter that ended it.
  const int expected = CountEvaluationKeystrokes(kEtalon[0]) + 1 +
                       CountEvaluationKeystrokes(kEtalon[1]) + 1;
  // Row first+1 is the second typed line. Its counts sum both lines' keystrokes, each with one
  // Enter, and show 0 errors.
  const EvaluationCaretText status =
      EvaluationCaretStatus(doc.ev.tables, doc.lines, first + 1, 5);
  EXPECT_EQ(status.kind, Kind::kRunningCounts);
  EXPECT_EQ(status.text, EvaluationProgressStatus(expected, 0));
  // The row itself ends in the same running count.
  EXPECT_TRUE(
      doc.ev.tables.rows[first + 1].ends_with(std::to_string(expected)));
}

TEST(EvaluationCaret, HeaderClosingRowAndSummaryShowNothing) {
  const Document doc = Evaluate(kEtalon);
  const int closing = doc.ev.last_row;
  // 1 and 2 are head rows, closing is last_row, and the rest fall among the summary rows.
  for (int line : {1, 2, closing, closing + 1, closing + 3, closing + 6}) {
    EXPECT_EQ(EvaluationCaretStatus(doc.ev.tables, doc.lines, line, 5).kind,
              Kind::kNothing)
        << line;
  }
  EXPECT_EQ(
      EvaluationCaretStatus(doc.ev.tables, doc.lines, closing - 1, 5).kind,
      Kind::kRunningCounts);
}

TEST(EvaluationCaret, AnErrorRowShowsTheEtalonWordUnderTheCaret) {
  std::vector<std::string> work = kEtalon;
  // Only "percet" is mistyped, so this row alone carries errors.
  work[1] = "Minden reggel harminc precet olvasok angolul.";
  const Document doc = Evaluate(work);
  const int row = doc.ev.first_row + 1;
  // Without errors the row would show counts instead of etalon text.
  ASSERT_GT(doc.ev.tables.line_errors[row], 0);
  const EvaluationCaretText status = EvaluationCaretStatus(
      doc.ev.tables, doc.lines, row, ColumnOf(doc, row, "precet"));
  EXPECT_EQ(status.kind, Kind::kEtalonText);
  // Mid-line, the text covers the etalon word at the caret and the next word with its trailing
  // space.
  EXPECT_EQ(status.text, "percet olvasok ");
  // At the line's last word the text runs to the etalon line's end.
  EXPECT_EQ(EvaluationCaretStatus(doc.ev.tables, doc.lines, row,
                                  ColumnOf(doc, row, "angolul"))
                .text,
            "angolul.");
  // Left of the text the etalon is read from its first column.
  EXPECT_EQ(EvaluationCaretStatus(doc.ev.tables, doc.lines, row, 1).text,
            "Minden reggel ");
}

TEST(EvaluationCaret, AMissingLineMovesOnlyTheWorkAndAnExtraLineOnlyTheEtalon) {
  std::vector<std::string> missing = kEtalon;
  // Dropping the second line shifts the later work lines up by one. Line [2] is now the "Hetvegen"
  // line, typed with one letter short.
  missing.erase(missing.begin() + 1);
  missing[2] = "Hetvegen filmeket nezek eredeti hanggal, feliratal.";
  const Document without = Evaluate(missing);
  // The missing line still takes a row, so there are five text rows, and the mistyped line is the
  // compared one.
  ASSERT_EQ(Kinds(without.ev),
            (std::vector<int>{0, kRowMissing, 0, kRowCompared, 0}));
  const int row = without.ev.first_row + 3;
  EXPECT_EQ(EvaluationCaretStatus(without.ev.tables, without.lines, row,
                                  ColumnOf(without, row, "felira"))
                .text,
            "felirattal.");

  std::vector<std::string> extra = kEtalon;
  // The first line typed twice gives six work lines. Index 4 is the "Hetvegen" line.
  extra.insert(extra.begin() + 1, extra[0]);
  extra[4] = "Hetvegen filmeket nezek eredeti hanggal, feliratal.";
  const Document with = Evaluate(extra);
  ASSERT_EQ(Kinds(with.ev),
            (std::vector<int>{0, kRowExtra, 0, 0, kRowCompared, 0}));
  const int extra_row = with.ev.first_row + 4;
  EXPECT_EQ(EtalonLineOfRow(with.ev.tables, extra_row),
            with.ev.tables.etalon_text_start + 3);
  EXPECT_EQ(EvaluationCaretStatus(with.ev.tables, with.lines, extra_row,
                                  ColumnOf(with, extra_row, "felira"))
                .text,
            "felirattal.");
  // The sums before the extra line's errors count it.
  const EvaluationCaretText sums = EvaluationCaretStatus(
      with.ev.tables, with.lines, with.ev.first_row + 2, 3);
  EXPECT_EQ(sums.kind, Kind::kRunningCounts);
  EXPECT_TRUE(sums.text.ends_with(" 2")) << sums.text;
}

// Two etalon lines typed as one: every later row still shows the etalon line
// it was compared with.
TEST(EvaluationCaret, RowsAfterARunOnRowShowTheirOwnEtalonLine) {
  std::vector<std::string> work = kEtalon;
  // The first two etalon lines are typed as one line joined by a space. After the erase, work[2]
  // is the "Hetvegen" line.
  work[0] = kEtalon[0] + " " + kEtalon[1];
  work.erase(work.begin() + 1);
  work[2] = "Hetvegen filmeket nezek eredeti hanggal, feliratal.";
  const Document doc = Evaluate(work, 110);
  const int run_on = doc.ev.first_row;
  ASSERT_NE(doc.ev.tables.rows[run_on].find('#'), std::string::npos)
      << doc.ev.tables.rows[run_on];
  const int row = run_on + 2;
  ASSERT_GT(doc.ev.tables.line_errors[row], 0);
  EXPECT_EQ(EtalonLineOfRow(doc.ev.tables, row),
            doc.ev.tables.etalon_text_start + 3);
  EXPECT_EQ(EvaluationCaretStatus(doc.ev.tables, doc.lines, row,
                                  ColumnOf(doc, row, "felira"))
                .text,
            "felirattal.");
  EXPECT_EQ(EtalonLineOfRow(doc.ev.tables, run_on + 1),
            doc.ev.tables.etalon_text_start + 2);
}

}  // namespace
}  // namespace billora
