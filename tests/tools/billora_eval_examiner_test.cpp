// billora-eval against figures an examiner counts by hand on copies that
// differ from their etalon the way students' copies do.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/mini_json.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using test::JsonReader;
using test::JsonValue;
using test::ProcessResult;

std::string Comparison(const std::string& name) {
  return std::string(BILLORA_TEST_DATA) + "/comparison/" + name;
}

std::string Repository(const std::string& path) {
  return std::string(BILLORA_TEST_DATA) + "/../../" + path;
}

struct ExaminerCase {
  const char* name;
  std::string work;
  std::string etalon;
  std::vector<std::string> options;
  bool enter_use;
  int keystrokes;
  int errors;
  double error_rate;
  int net;
  const char* grade;
};

void PrintTo(const ExaminerCase& c, std::ostream* os) { *os << c.name; }

class BilloraEvalExaminer : public testing::TestWithParam<ExaminerCase> {
 protected:
  test::ScratchFolder scratch_{"billora-eval-examiner"};
  const fs::path& dir_ = scratch_.path();
};

// Totals: each character 1, capitals, "?" and the other shifted signs 2,
// "…" 3; each Enter of an enter-use copy 1, each empty line of a
// line-keeping copy 2; an unfinished last word and the space before it are
// not counted. Errors: one per faulty word, at most 3 per line, 2 for a
// missing or an extra line. The rate is on the total rounded up to a ten
// from 5; each error costs 100 net keystrokes.
TEST_P(BilloraEvalExaminer, GivesTheExaminersFigures) {
  const ExaminerCase& c = GetParam();
  std::vector<std::string> args = {"--format", "json"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back(c.work);
  args.push_back(c.etalon);
  const ProcessResult result = test::RunProcess(BILLORA_EVAL_BIN, args, dir_);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::optional<JsonValue> json = JsonReader::Parse(result.out);
  ASSERT_TRUE(json.has_value()) << result.out;
  EXPECT_EQ((*json)["enter_use"].boolean, c.enter_use);
  EXPECT_EQ((*json)["keystrokes"].number, c.keystrokes);
  EXPECT_EQ((*json)["errors"].number, c.errors);
  EXPECT_NEAR((*json)["error_rate"].number, c.error_rate, 1e-9);
  EXPECT_EQ((*json)["net_keystrokes"].number, c.net);
  EXPECT_EQ((*json)["grade"].text, c.grade);
  EXPECT_FALSE((*json)["unusable"].boolean);
}

const char* const kLetter = "examiner_letter.etalon.txt";
const char* const kGarden = "examiner_garden.etalon.txt";

INSTANTIATE_TEST_SUITE_P(
    Copies, BilloraEvalExaminer,
    testing::Values(
        // A letter of 64-69 character lines copied with Enter: 534
        // characters, 26 of them capitals and shifted signs, one "…", 7
        // Enters; the base is 570. Four misspelt words on one line count 3.
        ExaminerCase{"FourMisspeltWordsOnOneLine",
                     Comparison("examiner_letter_four_words.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     569,
                     3,
                     3 / 0.57,
                     269,
                     "Elégtelen [1]"},
        ExaminerCase{"FourMisspeltWordsWithoutDevice",
                     Comparison("examiner_letter_four_words.work.txt"),
                     Comparison(kLetter),
                     {"--no-device"},
                     true,
                     569,
                     3,
                     3 / 0.57,
                     269,
                     "Elégséges (2)"},
        // Its line 4 (69 keystrokes and its Enter) left out: 2 errors, 4.00
        // per thousand is still "Elégséges".
        ExaminerCase{"SkippedLine",
                     Comparison("examiner_letter_skipped_line.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     499,
                     2,
                     4.0,
                     299,
                     "Elégséges [2]"},
        // Line 5 typed twice: 71 more keystrokes, 2 errors.
        ExaminerCase{"LineTypedTwice",
                     Comparison("examiner_letter_line_twice.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     640,
                     2,
                     2 / 0.64,
                     440,
                     "Elégséges [2]"},
        // No header; stops inside "megkérd": that half word and the space
        // before it are not counted.
        ExaminerCase{"StopsMidWordWithoutHeader",
                     Comparison("examiner_letter_stops_mid_word.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     379,
                     0,
                     0,
                     379,
                     "Jeles [5]"},
        // Timed: the letter, an empty line (its Enter counts 1), then its
        // first three lines again.
        ExaminerCase{
            "RestartAfterEmptyLine",
            Comparison("examiner_letter_restart_after_empty_line.work.txt"),
            Comparison(kLetter),
            {},
            true,
            787,
            0,
            0,
            787,
            "Jeles [5]"},
        // A complete copy whose very last word has a typo: the word is
        // finished, so it is an error and its keystrokes count.
        ExaminerCase{"CompleteCopyWithTypoInLastWord",
                     Comparison("examiner_letter_last_word_typo.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     569,
                     1,
                     1 / 0.57,
                     469,
                     "Jó [4]"},
        // Lines 3 and 6 left out, apart: 2 errors each, 4.
        ExaminerCase{"TwoSeparateLinesSkipped",
                     Comparison("examiner_letter_two_lines_skipped.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     424,
                     4,
                     4 / 0.424,
                     24,
                     "Elégtelen [1]"},
        // Every capital with an accent, the shifted signs of both groups
        // and "...": 475 characters, 97 of them weighing 2, 6 Enters.
        ExaminerCase{"CapitalsAndShiftedSigns",
                     Comparison("examiner_signs.work.txt"),
                     Comparison("examiner_signs.etalon.txt"),
                     {},
                     true,
                     578,
                     0,
                     0,
                     578,
                     "Jeles [5]"},
        // "…" typed where the etalon has "...": no error, and it weighs
        // the same 3.
        ExaminerCase{"EllipsisTypedForThreeDots",
                     Comparison("examiner_signs_ellipsis_typed.work.txt"),
                     Comparison("examiner_signs.etalon.txt"),
                     {},
                     true,
                     578,
                     0,
                     0,
                     578,
                     "Jeles [5]"},
        // A line of exactly 75 characters typed with Enter stays one line.
        ExaminerCase{"EnterCopyOf75CharacterLine",
                     Comparison("examiner_invitation.work.txt"),
                     Comparison("examiner_invitation.etalon.txt"),
                     {},
                     true,
                     414,
                     0,
                     0,
                     414,
                     "Jeles [5]"},
        // Two flowing paragraphs typed without Enter at 65 characters:
        // four faulty words on the first display line count 3.
        ExaminerCase{"FlowingFourMisspeltWordsOnOneDisplayLine",
                     Comparison("examiner_garden_four_words.work.txt"),
                     Comparison(kGarden),
                     {},
                     false,
                     555,
                     3,
                     3 / 0.56,
                     255,
                     "Elégtelen [1]"},
        // Two words lengthened by a letter push the last word of the
        // first display line down to the next: still 2 errors.
        ExaminerCase{"FlowingWordsPushedToTheNextLine",
                     Comparison("examiner_garden_words_pushed_down.work.txt"),
                     Comparison(kGarden),
                     {},
                     false,
                     558,
                     2,
                     2 / 0.56,
                     358,
                     "Elégséges [2]"},
        // Stops inside "aranysz" of the second paragraph; the paragraph
        // break weighs 2.
        ExaminerCase{"FlowingStopsMidWord",
                     Comparison("examiner_garden_stops_mid_word.work.txt"),
                     Comparison(kGarden),
                     {},
                     false,
                     430,
                     0,
                     0,
                     430,
                     "Jeles [5]"},
        // Timed: both paragraphs, an empty line, then the first words of
        // the text again; two empty lines weigh 2 each.
        ExaminerCase{
            "FlowingRestartAfterEmptyLine",
            Comparison("examiner_garden_restart_after_empty_line.work.txt"),
            Comparison(kGarden),
            {},
            false,
            678,
            0,
            0,
            678,
            "Jeles [5]"},
        // A two-line flowing exercise the program repeats three times as
        // one paragraph.
        ExaminerCase{"ShortFlowingExerciseThreeTimes",
                     Comparison("examiner_short_flowing_three_times.work.txt"),
                     Comparison("examiner_short_flowing.etalon.txt"),
                     {},
                     false,
                     497,
                     0,
                     0,
                     497,
                     "Jeles [5]"},
        // A practice text of 70-100 character lines copied as flowing
        // paragraphs.
        ExaminerCase{"PracticeTextFlowing",
                     Comparison("examiner_irogeptol_flowing.work.txt"),
                     Repository("server/sample-content/practice/magyar/"
                                "06-az-irogeptol.txt"),
                     {},
                     false,
                     910,
                     0,
                     0,
                     910,
                     "Jeles [5]"},
        // Enter-use copies whose lines pass the typing width: each line the
        // student ended with one Enter is compared whole, and the editor's
        // wrap inside it is no Enter.
        // The 75-character line made 76 by a doubled letter: 408
        // characters and 7 Enters, one faulty word.
        ExaminerCase{"EnterCopyLinePushedOverTheWidthByALetter",
                     Comparison("examiner_invitation_letter_doubled.work.txt"),
                     Comparison("examiner_invitation.etalon.txt"),
                     {},
                     true,
                     415,
                     1,
                     1 / 0.42,
                     315,
                     "Közepes [3]"},
        // An extra word makes the same line 81 characters: one error.
        ExaminerCase{"EnterCopyLinePushedOverTheWidthByAWord",
                     Comparison("examiner_invitation_word_added.work.txt"),
                     Comparison("examiner_invitation.etalon.txt"),
                     {},
                     true,
                     420,
                     1,
                     1 / 0.42,
                     320,
                     "Közepes [3]"},
        // "csak annyi" typed "csak ennyi meg annyi": the misspelt word and
        // the extra one are 2 errors on a line of 79 characters.
        ExaminerCase{"EnterCopyLinePushedOverTheWidthByTwoWords",
                     Comparison("examiner_letter_words_added.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     579,
                     2,
                     2 / 0.58,
                     379,
                     "Elégséges [2]"},
        // An etalon of 72-84 character lines laid out with Enter, copied
        // exactly: 286 characters and 5 Enters.
        ExaminerCase{"EnterCopyOfLinesOver75Characters",
                     Comparison("examiner_meeting_enter.work.txt"),
                     Comparison("examiner_meeting.etalon.txt"),
                     {},
                     true,
                     291,
                     0,
                     0,
                     291,
                     "Jeles [5]"},
        // Practice letters of lines up to 86 and 87 characters, copied
        // with Enter at each of their line ends.
        ExaminerCase{"PracticeLetterWithEnter",
                     Comparison("examiner_ajanlatkeres_enter.work.txt"),
                     Repository("server/sample-content/practice/magyar/"
                                "08-ajanlatkeres.txt"),
                     {},
                     true,
                     517,
                     0,
                     0,
                     517,
                     "Jeles [5]"},
        ExaminerCase{"PracticeMemoWithEnter",
                     Comparison("examiner_office_memo_enter.work.txt"),
                     Repository("server/sample-content/practice/angol/"
                                "02-office-memo.txt"),
                     {},
                     true,
                     436,
                     0,
                     0,
                     436,
                     "Jeles [5]"},
        // Lines 3 and 4 of the letter typed as one, a space where the
        // Enter belonged: the same 569 keystrokes, and the line break in
        // the wrong place is the one fault of its line's last word.
        ExaminerCase{"EnterLeftOutBetweenTwoLongLines",
                     Comparison("examiner_letter_enter_forgotten.work.txt"),
                     Comparison(kLetter),
                     {},
                     true,
                     569,
                     1,
                     1 / 0.57,
                     469,
                     "Jó [4]"},
        // Flowing copies with one word left out: one error, wherever the
        // word stood. "lassan" of the first display line, which then takes
        // in the next line's first word.
        ExaminerCase{"FlowingWordSkippedOnAShortenedLine",
                     Comparison("examiner_garden_word_skipped.work.txt"),
                     Comparison(kGarden),
                     {},
                     false,
                     549,
                     1,
                     1 / 0.55,
                     449,
                     "Jó [4]"},
        // "ültette" of the paragraph's last line but one.
        ExaminerCase{
            "FlowingWordSkippedBeforeTheParagraphEnd",
            Comparison(
                "examiner_garden_word_skipped_before_paragraph_end.work.txt"),
            Comparison(kGarden),
            {},
            false,
            548,
            1,
            1 / 0.55,
            448,
            "Jó [4]"},
        // "mosolyog:", the first word of the paragraph's last line.
        ExaminerCase{
            "FlowingFirstWordOfAParagraphsLastLineSkipped",
            Comparison("examiner_garden_last_line_first_word_skipped.work.txt"),
            Comparison(kGarden),
            {},
            false,
            545,
            1,
            1 / 0.55,
            445,
            "Jó [4]"},
        // An etalon of 78-84 character lines, typed at 75: "mindenki" left
        // out.
        ExaminerCase{"FlowingWordSkippedAtTheWiderWidth",
                     Comparison("examiner_mill_word_skipped.work.txt"),
                     Comparison("examiner_mill.etalon.txt"),
                     {},
                     false,
                     437,
                     1,
                     1 / 0.44,
                     337,
                     "Közepes [3]"}),
    [](const testing::TestParamInfo<ExaminerCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace billora
