// Whole evaluations of small stored works against two etalons: one laid out
// line by line (copied with Enter) and one flowing text (a line-keeping copy).

#include "engine/measures/evaluation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/measures/keystrokes.h"
#include "engine/measures/work_lines.h"
#include "engine/records/etalon_analysis.h"
#include "engine/text/cp1250.h"
#include "engine/text/display_lines.h"
#include "engine/text/lines.h"
#include "tests/engine/measures/comparison_fixtures.h"

namespace billora {
namespace {

// This is the header line of every stored work built in this file; WorkText follows it with an
// empty line before the typed lines.
const char kHeader[] = "Kiss Anna 9.A                         2026.12.12 10:00";

using test::FixtureTextLines;
using test::ReadFixture;

// Turns a UTF-8 literal into CP1250, the encoding of the fixture lines and of the evaluation's
// rows, which RowUtf8 converts back.
std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

std::string Replace(std::string line, const std::string& from,
                    const std::string& to) {
  // If `from` is not found, the test fails through EXPECT_NE and the line comes back unchanged, so
  // the other checks still run.
  size_t at = line.find(from);
  EXPECT_NE(at, std::string::npos) << Cp1250ToUtf8(from);
  if (at != std::string::npos) line.replace(at, from.size(), to);
  return line;
}

// The typed lines are joined with CRLF and the last one is closed by CRLF too.
std::string WorkText(const std::vector<std::string>& lines) {
  return std::string(kHeader) + "\r\n\r\n" + JoinCrLf(lines) + "\r\n";
}

// Evaluates a stored work against a fixture etalon at the given width. enter_use and ask are left
// at their defaults, so the evaluation decides the mode itself.
Evaluation Evaluate(const std::vector<std::string>& work_lines,
                    const std::string& etalon_fixture,
                    int width = kTypingWidth) {
  StoredEvaluationOptions options;
  options.width = width;
  Evaluation ev = EvaluateStoredWork(WorkText(work_lines),
                                     ReadFixture(etalon_fixture), options);
  // A failed evaluation is reported here but still returned, so the caller's own checks run on it.
  EXPECT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  return ev;
}

std::string RowUtf8(const Evaluation& ev, int r) {
  return Cp1250ToUtf8(ev.tables.rows[r]);
}

// Kinds of the compared rows, first_row .. last_row.
std::vector<int> Kinds(const Evaluation& ev) {
  // There is one entry per compared row, so the vector holds last_row - first_row + 1 kinds.
  std::vector<int> kinds;
  for (int r = ev.first_row; r <= ev.last_row; ++r)
    kinds.push_back(ev.tables.line_kinds[r]);
  return kinds;
}

class EnterUseWork : public ::testing::Test {
 protected:
  // Each test copies these lines of the line-by-line etalon and edits only its copy.
  std::vector<std::string> etalon_ = FixtureTextLines("etalon_lines.txt");
};

// A copy typed with Enter, identical to the etalon, gives nine compared rows of kind 0, no marks
// and no errors, and its keystroke total equals the running count.
TEST_F(EnterUseWork, IdenticalWorkHasNoMarksAndNoErrors) {
  Evaluation ev = Evaluate(etalon_, "etalon_lines.txt");
  EXPECT_TRUE(ev.tables.enter_use);
  EXPECT_EQ(ev.tables.total_errors, 0);
  EXPECT_EQ(ev.first_row, 3);
  EXPECT_EQ(Kinds(ev), std::vector<int>(9, 0));
  EXPECT_EQ(RowUtf8(ev, ev.last_row), "   ");  // closing row after the prefix
  for (int r = ev.first_row; r < ev.last_row; ++r) {
    // Marks are checked from column 3, past the row prefix, up to kMarkColumns - 1, on every row
    // but the closing one.
    for (int c = 3; c < kMarkColumns; ++c)
      ASSERT_EQ(ev.tables.marks[r][c], 0) << r;
  }
  EXPECT_EQ(ev.score.keystrokes, ev.tables.running_keystrokes);
  EXPECT_EQ(ev.score.grade_text, U("  Jeles [5]"));
}

// Both wrong letters lie in one word, so the row shows 1 error and each wrong letter's column is
// marked.
TEST_F(EnterUseWork, TwoWrongLettersInOneWordAreOneError) {
  std::vector<std::string> work = etalon_;
  work[1] = Replace(work[1], "gyakorol", "gyekorok");
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(ev.tables.total_errors, 1);
  const int r = ev.first_row + 1;
  EXPECT_EQ(ev.tables.line_kinds[r], kRowCompared);
  EXPECT_EQ(RowUtf8(ev, r).substr(0, 2), "1>");
  // Columns of the two wrong letters, after the two-character prefix.
  const int word = static_cast<int>(work[1].find("gyekorok")) + 3;
  // "gyakorol" and "gyekorok" differ at offsets 2 and 7 of the word, which land on these two
  // columns; offset 0, the unchanged "g", stays unmarked.
  EXPECT_EQ(ev.tables.marks[r][word + 2], 1);
  EXPECT_EQ(ev.tables.marks[r][word + 7], 1);
  EXPECT_EQ(ev.tables.marks[r][word], 0);
}

// Four misspelt words on one line give 3 errors, both on that row and in the total.
TEST_F(EnterUseWork, FourMisspeltWordsOnOneLineCountThree) {
  std::vector<std::string> work = etalon_;
  work[2] = U("A helyez testartás éz a tíz ujjaz írás a siker alapja, mert");
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(ev.tables.line_errors[ev.first_row + 2], 3);
  EXPECT_EQ(ev.tables.total_errors, 3);
}

// Removing the fourth line leaves a kRowMissing row in its place, shown with stars and worth 2
// errors; the rows after it keep kind 0.
TEST_F(EnterUseWork, SkippedLineIsOneMissingRowOfTwoErrors) {
  std::vector<std::string> work = etalon_;
  work.erase(work.begin() + 3);
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  std::vector<int> expected = {0, 0, 0, kRowMissing, 0, 0, 0, 0, 0};
  EXPECT_EQ(Kinds(ev), expected);
  // The missing row starts with its error count 2 and ">", followed by the stars.
  EXPECT_EQ(RowUtf8(ev, ev.first_row + 3).substr(0, 7), "2>* * *");
  EXPECT_EQ(ev.tables.total_errors, 2);
}

// Typing a line twice adds one row, ten instead of nine, marked kRowExtra right after the first
// copy.
TEST_F(EnterUseWork, LineTypedTwiceIsAnExtraRowOfTwoErrors) {
  std::vector<std::string> work = etalon_;
  work.insert(work.begin() + 3, work[3]);
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  std::vector<int> expected = {0, 0, 0, 0, kRowExtra, 0, 0, 0, 0, 0};
  EXPECT_EQ(Kinds(ev), expected);
  EXPECT_EQ(ev.tables.total_errors, 2);
}

// The work ends inside "figyelem". The last row shows stars for the untyped rest, and "figy" with
// the space before it (4 + 1 = 5 keystrokes) is left out.
TEST_F(EnterUseWork, WorkStoppingMidEtalonEndsWithStarsAndDropsTheHalfWord) {
  std::vector<std::string> work(etalon_.begin(), etalon_.begin() + 4);
  work[3] = U("így a kéz kevésbé fárad el, és a figy");
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(RowUtf8(ev, ev.last_row), "  **");
  EXPECT_EQ(ev.tables.total_errors, 0);
  // "figy" and the space before it are not counted, in the total nor in the
  // running count of its row.
  EXPECT_EQ(ev.tables.unfinished_word_length, 5);
  EXPECT_EQ(ev.score.keystrokes, ev.tables.running_keystrokes);
  // The last counted row ends with a space and the running total, which must equal the summary
  // total.
  EXPECT_TRUE(ev.tables.rows[ev.last_row - 1].ends_with(
      " " + std::to_string(ev.score.keystrokes)));
}

// A wrong letter inside the dropped half word is not an error, because the half word is not
// compared.
TEST_F(EnterUseWork, MisspeltHalfWordAtTheStopIsNeitherErrorNorCounted) {
  std::vector<std::string> work(etalon_.begin(), etalon_.begin() + 4);
  work[3] = U("így a kéz kevésbé fárad el, és a figx");
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(ev.tables.total_errors, 0);
  EXPECT_EQ(ev.tables.unfinished_word_length, 5);
}

// A full copy followed by three lines of a second round gives 12 compared rows and no errors. The
// star row shows that the repeat stopped before the etalon's end.
TEST_F(EnterUseWork, TimedWorkRestartingTheEtalonIsComparedAgainstItsRepeat) {
  std::vector<std::string> work = etalon_;
  work.insert(work.end(), etalon_.begin(), etalon_.begin() + 3);
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(ev.tables.total_errors, 0);
  EXPECT_EQ(Kinds(ev), std::vector<int>(12, 0));
  EXPECT_EQ(RowUtf8(ev, ev.last_row), "  **");  // the repeat was not finished
}

// The missing "néhány" shows as six stars, matching its six letters, and counts as one error.
TEST_F(EnterUseWork, SkippedWordIsShownAsStarsAndIsOneError) {
  std::vector<std::string> work = etalon_;
  work[1] = Replace(work[1], U("néhány hét"), U("hét"));
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(ev.tables.total_errors, 1);
  EXPECT_NE(RowUtf8(ev, ev.first_row + 1).find("gyakorol, ****** hét alatt"),
            std::string::npos)
      << RowUtf8(ev, ev.first_row + 1);
}

// An inserted word costs one error, and the row stays kRowCompared rather than becoming an extra
// row.
TEST_F(EnterUseWork, ExtraWordIsOneError) {
  std::vector<std::string> work = etalon_;
  work[1] = Replace(work[1], U("néhány hét"), U("néhány szép hét"));
  Evaluation ev = Evaluate(work, "etalon_lines.txt");
  EXPECT_EQ(ev.tables.total_errors, 1);
  EXPECT_EQ(ev.tables.line_kinds[ev.first_row + 1], kRowCompared);
}

// Three dots in the etalon accept one ellipsis character in the work. An ellipsis in the etalon is
// not matched by three typed dots, which costs one error.
TEST_F(EnterUseWork, EllipsisTypedForThreeDotsIsNoError) {
  std::vector<std::string> etalon = etalon_;
  etalon[4] = Replace(etalon[4], "tagolva.", "tagolva...");
  // The etalon is built by hand: a title line and an empty line come before the edited lines.
  std::string etalon_text =
      U("A gépírás gyakorlása") + "\r\n\r\n" + JoinCrLf(etalon) + "\r\n";
  std::vector<std::string> work = etalon;
  work[4] = Replace(work[4], "tagolva...", "tagolva\x85");
  StoredEvaluationOptions options;
  Evaluation ev = EvaluateStoredWork(WorkText(work), etalon_text, options);
  ASSERT_TRUE(ev.evaluated.ok());
  EXPECT_EQ(ev.tables.total_errors, 0);

  // The other way round the etalon is not adjusted.
  Evaluation reverse = EvaluateStoredWork(
      WorkText(etalon), Replace(etalon_text, "tagolva...", "tagolva\x85"),
      options);
  ASSERT_TRUE(reverse.evaluated.ok());
  EXPECT_EQ(reverse.tables.total_errors, 1);
}

TEST(EnterUseRunOn,
     LineRunOnIntoTheNextEtalonLineIsOneErrorAndKeepsTheRestAligned) {
  std::vector<std::string> work = FixtureTextLines("etalon_short_lines.txt");
  // Lines 3 and 4 typed as one: no Enter between them.
  work[2] = work[2] + " " + work[3];
  work.erase(work.begin() + 3);
  Evaluation ev = Evaluate(work, "etalon_short_lines.txt");
  // work[2], the third typed line, is shown on the third compared row.
  const int run_on = ev.first_row + 2;
  EXPECT_TRUE(
      RowUtf8(ev, run_on).starts_with("1>Egy rigó énekelt a kerítésen, #a "))
      << RowUtf8(ev, run_on);
  // The loop stops before last_row, which is the closing row.
  for (int r = run_on + 1; r < ev.last_row; ++r) {
    EXPECT_EQ(ev.tables.line_kinds[r], kRowPlain) << RowUtf8(ev, r);
  }
  EXPECT_EQ(ev.tables.total_errors, 1);
}

class LineKeepingCopy : public ::testing::Test {
 protected:
  // Each flowing paragraph is one typed line; the evaluation wraps it into display lines.
  std::vector<std::string> paragraphs_ = FixtureTextLines("etalon_flowing.txt");
};

// The typo in the first paragraph is charged to the first compared row.
TEST_F(LineKeepingCopy, TypoInAMultiLineEtalonIsFoundOnItsDisplayLine) {
  std::vector<std::string> work = paragraphs_;
  work[0] = Replace(work[0], U("kitartást"), U("kitartázt"));
  Evaluation ev = Evaluate(work, "etalon_flowing.txt");
  EXPECT_FALSE(ev.tables.enter_use);
  EXPECT_EQ(ev.tables.total_errors, 1);
  EXPECT_EQ(ev.tables.line_errors[ev.first_row], 1);
  // Every display line after it is paired with the etalon text it copies.
  for (int r = ev.first_row + 1; r < ev.last_row; ++r) {
    EXPECT_EQ(ev.tables.line_errors[r], 0) << RowUtf8(ev, r);
  }
}

// An identical line-keeping copy has no errors, and its paragraphs wrap at kTypingWidth into more
// than nine rows.
TEST_F(LineKeepingCopy, IdenticalCopyHasNoErrors) {
  Evaluation ev = Evaluate(paragraphs_, "etalon_flowing.txt");
  EXPECT_EQ(ev.tables.total_errors, 0);
  EXPECT_GT(ev.last_row - ev.first_row, 8);  // wrapped into display lines
}

// Cutting from "néhány hét" to "A helyes" costs 3 errors, all on a single row, so the later rows
// stay paired with their etalon text.
TEST_F(LineKeepingCopy, SkippingHalfALineCostsThatLineOnly) {
  std::vector<std::string> work = paragraphs_;
  const std::string& p = work[0];
  size_t from = p.find(U("néhány hét"));
  size_t to = p.find(U("A helyes"));
  work[0] = p.substr(0, from) + p.substr(to);
  Evaluation ev = Evaluate(work, "etalon_flowing.txt");
  EXPECT_EQ(ev.tables.total_errors, 3);
  int faulty_rows = 0;
  for (int r = ev.first_row; r <= ev.last_row; ++r)
    faulty_rows += ev.tables.line_errors[r] > 0;
  EXPECT_EQ(faulty_rows, 1);
}

// The first 150 characters end inside a word, as the ASSERT checks. The unfinished length is
// dropped without an error, and the running count still equals the total.
TEST_F(LineKeepingCopy, WorkStoppingMidWordDoesNotCountTheHalfWord) {
  std::vector<std::string> work = {paragraphs_[0].substr(0, 150)};
  ASSERT_NE(work[0].back(), ' ');
  Evaluation ev = Evaluate(work, "etalon_flowing.txt");
  EXPECT_EQ(ev.tables.total_errors, 0);
  EXPECT_GT(ev.tables.unfinished_word_length, 0);
  EXPECT_EQ(ev.score.keystrokes, ev.tables.running_keystrokes);
}

// A copy of the etalon that stops anywhere, in both modes, at several widths,
// with paragraphs parted by a line break or by an empty line: no errors, and
// the total is what was typed up to the last finished word. A half word and
// the one keystroke before it (a space, a counted Enter) are left out; a
// word that ends where the etalon's word ends is counted, also when it stands
// alone on its display line.
TEST(StoppedCopy, CountsEveryFinishedWordAndNoHalfWord) {
  // Each entry gives a fixture, how its paragraphs are joined, the enter-use setting forced on the
  // evaluation and the widths to try.
  struct Mode {
    const char* fixture;
    const char* paragraph_break;
    bool enter_use;
    std::vector<int> widths;
  };
  const Mode modes[] = {
      {"etalon_flowing.txt", "\r\n", false, {40, 50, 65, 80}},
      {"etalon_flowing.txt", "\r\n\r\n", false, {50, 65}},
      {"etalon_lines.txt", "\r\n", true, {80}},
      {"etalon_short_lines.txt", "\r\n\r\n", true, {65}},
  };
  for (const Mode& mode : modes) {
    std::string typed;
    for (const std::string& line : FixtureTextLines(mode.fixture)) {
      if (!typed.empty()) typed += mode.paragraph_break;
      typed += line;
    }
    // The etalon is the fixture's first paragraph as a title, an empty line, then the whole typed
    // text, so every prefix of `typed` is an error-free copy.
    const std::string etalon = SplitParagraphs(ReadFixture(mode.fixture))[0] +
                               "\r\n\r\n" + typed + "\r\n";
    // What the CR at `i` weighs: one Enter with enter-use; without it only
    // the Enter that closes an empty line counts, for the two of that line.
    auto enter = [&](std::size_t i) {
      if (mode.enter_use) return 1;
      // For example, in "ab\r\n\r\ncd" the CR at index 4 follows a CR LF and weighs 2, while the
      // CR at index 2 weighs 0.
      return i >= 2 && typed[i - 1] == '\n' && typed[i - 2] == '\r' ? 2 : 0;
    };
    // Counts the keystrokes of typed[0, end): LFs are skipped, each CR weighs what `enter` gives,
    // and every other byte is counted by the evaluation's own single-character rule.
    auto keystrokes = [&](std::size_t end) {
      int total = 0;
      for (std::size_t i = 0; i < end; ++i) {
        if (typed[i] == '\n') continue;
        total += typed[i] == '\r'
                     ? enter(i)
                     : CountEvaluationKeystrokes(typed.substr(i, 1));
      }
      return total;
    };
    auto separator = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    for (int width : mode.widths) {
      // `stop` is the number of bytes kept. Stops right after a separator are skipped, so each
      // case ends on a word character.
      for (std::size_t stop = 1; stop <= typed.size(); ++stop) {
        if (separator(typed[stop - 1])) continue;
        const bool finished = stop == typed.size() || separator(typed[stop]);
        // Every word end, and a stop inside every third word.
        if (!finished && stop % 3 != 0) continue;
        int expected = keystrokes(stop);
        // For a half word, the total falls back to the word's start, minus the space or counted
        // Enter before it. For example, "ab cd" stopped after "c" expects the count of "ab".
        if (!finished) {
          std::size_t start = stop;
          while (start > 0 && !separator(typed[start - 1])) --start;
          expected = keystrokes(start);
          if (start > 0) {
            const bool space = typed[start - 1] == ' ';
            // typed[start - 1] is the LF, so the CR whose weight decides is at start - 2.
            const bool counted_enter =
                typed[start - 1] == '\n' && enter(start - 2) > 0;
            if (space || counted_enter) expected -= 1;
          }
        }
        StoredEvaluationOptions options;
        options.width = width;
        // The mode is forced so that the evaluation uses the same Enter weights as the `enter`
        // lambda.
        options.enter_use = mode.enter_use;
        const Evaluation ev = EvaluateStoredWork(
            std::string(kHeader) + "\r\n\r\n" + typed.substr(0, stop), etalon,
            options);
        ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
        // The last typed characters (up to 20) locate a failing case in the message.
        const std::string where =
            mode.fixture + std::string(", width ") + std::to_string(width) +
            ", stop after \"" +
            Cp1250ToUtf8(typed.substr(stop - std::min<std::size_t>(stop, 20),
                                      std::min<std::size_t>(stop, 20))) +
            "\"";
        EXPECT_EQ(ev.tables.total_errors, 0) << where;
        EXPECT_EQ(ev.score.keystrokes, expected) << where;
        EXPECT_EQ(ev.tables.running_keystrokes, ev.score.keystrokes) << where;
      }
    }
  }
}

// An empty work fails, and the failure carries a message.
TEST(Evaluation, EmptyWorkIsAnError) {
  StoredEvaluationOptions options;
  Evaluation ev = EvaluateStoredWork("", "*Valami sz\xF6veg\r\n", options);
  EXPECT_FALSE(ev.evaluated.ok());
  EXPECT_FALSE(ev.evaluated.error().empty());
}

// The one failure a caller tells apart: a No to the question whether a work
// typed with Enter at every line end may be compared with a flowing etalon.
TEST(Evaluation, ANoToTheEnterUseQuestionIsACancel) {
  // The flowing etalon is retyped as lines cut at width 60, without trailing spaces and each ended
  // by Enter, so the work reads as enter-use against a flowing etalon.
  std::vector<std::string> lines;
  for (const std::string& paragraph : FixtureTextLines("etalon_flowing.txt")) {
    for (std::string line : DisplayLineTexts(paragraph, 60)) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
  }
  StoredEvaluationOptions options;
  std::vector<std::string> asked;
  // Records each question asked and answers No.
  options.ask = [&asked](std::string_view question) {
    asked.emplace_back(question);
    return false;
  };
  const std::string etalon = ReadFixture("etalon_flowing.txt");
  const Evaluation ev = EvaluateStoredWork(WorkText(lines), etalon, options);
  // Exactly one question is asked, the enter-use mismatch one, before the evaluation stops.
  EXPECT_EQ(asked, std::vector<std::string>{kEnterUseMismatchQuestion});
  EXPECT_FALSE(ev.evaluated.ok());
  EXPECT_EQ(ev.evaluated.error_kind(), ErrorKind::kCancelled);

  // The failure for an empty work under the same options is not a cancel, so kCancelled belongs to
  // the No alone.
  const Evaluation empty = EvaluateStoredWork("", etalon, options);
  EXPECT_FALSE(empty.evaluated.ok());
  EXPECT_NE(empty.evaluated.error_kind(), ErrorKind::kCancelled);
}

// A work of only spaces and empty lines evaluates successfully, but with 0 keystrokes it gets no
// error rate, no grade and no unusable flag.
TEST(Evaluation, WorkWithoutKeystrokesHasNoRateAndNoGrade) {
  StoredEvaluationOptions options;
  Evaluation ev =
      EvaluateStoredWork("   \r\n\r\n", "*Valami sz\xF6veg\r\n", options);
  ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  EXPECT_EQ(ev.score.keystrokes, 0);
  EXPECT_FALSE(ev.score.error_rate.has_value());
  EXPECT_FALSE(ev.score.graded);
  EXPECT_FALSE(ev.score.unusable);
}

}  // namespace
}  // namespace billora

namespace billora {
namespace {

// A fresh work is evaluated from its editor text: one header line, then empty lines, then the
// typed lines with one dropped letter, which gives one error.
TEST(FreshWork, TypedWorkWithItsTitleHeaderIsComparedFromItsText) {
  const std::string etalon_text = ReadFixture("etalon_lines.txt");
  EtalonSettings settings;
  settings.plain_text = true;
  const EtalonAnalysis etalon = AnalyseEtalon(etalon_text, settings);
  std::vector<std::string> lines = FixtureTextLines("etalon_lines.txt");
  lines[1] = Replace(lines[1], "gyakorol", "gyakorl");
  const std::string editor =
      std::string(kHeader) + "\r\n\r\n\r\n" + JoinCrLf(lines);
  FreshWorkInput input;
  input.editor_text = editor;
  input.header_lines = 1;
  input.etalon_editor_text = etalon.editor_text;
  input.etalon_stream = etalon.stream;
  input.etalon_uses_enter = etalon.uses_enter;
  // The duration is in days: 5 / 1440 is five minutes, which gives a rate above zero.
  input.scoring.work_duration_days = 5.0 / 1440;
  input.scoring.correction_count = 2;
  Evaluation ev = EvaluateFreshWork(input);
  ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  EXPECT_TRUE(ev.tables.enter_use);
  // After the two-character prefix, the row at work_text_start begins with the first typed line,
  // so the empty lines after the header are not compared.
  EXPECT_EQ(ev.tables.rows[ev.tables.work_text_start].substr(2, 10),
            lines[0].substr(0, 10));
  EXPECT_EQ(ev.tables.total_errors, 1);
  EXPECT_GT(ev.keystrokes_per_minute, 0);
  // The grade row tells the corrections of a fresh work.
  EXPECT_NE(ev.score.summary_rows.back().find("(2 jav"), std::string::npos)
      << Cp1250ToUtf8(ev.score.summary_rows.back());
}

}  // namespace
}  // namespace billora

namespace billora {
namespace {

// An enter-use copy typed in the editor: each line the student ended with
// Enter is compared whole at either typing width, as billora-eval compares
// the stored copy.
struct FreshEnterCopy {
  // These are the fixture names of the typed work and its etalon, with the keystroke total and
  // error count expected at every width.
  const char* work;
  const char* etalon;
  int keystrokes;
  int errors;
};

class FreshEnterUseCopy : public testing::TestWithParam<FreshEnterCopy> {};

// Widths 65 and 75 must give the same totals, because lines ended with Enter are compared whole
// even where they pass the width.
TEST_P(FreshEnterUseCopy, LinesPassingTheWidthAreComparedWhole) {
  const FreshEnterCopy& c = GetParam();
  EtalonSettings settings;
  settings.plain_text = true;
  const EtalonAnalysis etalon = AnalyseEtalon(ReadFixture(c.etalon), settings);
  const std::string editor =
      std::string(kHeader) + "\r\n\r\n" + JoinCrLf(FixtureTextLines(c.work));
  for (int width : {65, 75}) {
    FreshWorkInput input;
    input.editor_text = editor;
    input.width = width;
    input.header_lines = 1;
    input.etalon_editor_text = etalon.editor_text;
    input.etalon_stream = etalon.stream;
    input.etalon_uses_enter = etalon.uses_enter;
    Evaluation ev = EvaluateFreshWork(input);
    ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
    EXPECT_TRUE(ev.tables.enter_use) << width;
    // The summary total, and below it the running count, must both equal the expected keystrokes.
    EXPECT_EQ(ev.score.keystrokes, c.keystrokes) << width;
    EXPECT_EQ(ev.tables.total_errors, c.errors) << width;
    EXPECT_EQ(ev.tables.running_keystrokes, c.keystrokes) << width;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, FreshEnterUseCopy,
    testing::Values(
        // Lines of 72-84 characters copied exactly.
        FreshEnterCopy{"examiner_meeting_enter.work.txt",
                       "examiner_meeting.etalon.txt", 291, 0},
        // A 75-character line made 76 by a doubled letter.
        FreshEnterCopy{"examiner_invitation_letter_doubled.work.txt",
                       "examiner_invitation.etalon.txt", 415, 1},
        // Two 65-69 character lines typed as one: the space typed for the
        // Enter counts as the Enter would, the wrong break is one error.
        FreshEnterCopy{"examiner_letter_enter_forgotten.work.txt",
                       "examiner_letter.etalon.txt", 569, 1}));

}  // namespace
}  // namespace billora
