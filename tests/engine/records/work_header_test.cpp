/*
 * Tests building the evaluation header placed above a student's typed work, and putting a page
 * header into editor text. ChooseHeaderForm picks between downloaded header lines, a single title
 * line and nothing. ComposeEvaluationHeader returns that form with its CRLF text and the resulting
 * header lines. PageHeaderLines splits a page header's text at control characters, and
 * InsertPageHeader puts those lines above the work unless they are already there. Strings are
 * compared as CP1250 bytes.
 */
#include "engine/records/work_header.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Header text is built in CP1250, so UTF-8 literals are converted first.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

std::vector<std::string> Cp(const std::vector<const char*>& utf8) {
  std::vector<std::string> out;
  for (const char* line : utf8) out.push_back(Cp(line));
  return out;
}

const char* const kEndTime = "2024.03.15. 10:12:07";
const char* const kNow = "2024.03.15. 10:13:40";

// A downloaded run with three header lines, no task series and no kept text. Each case below
// changes this base.
EvaluationHeaderInput DownloadedRun() {
  EvaluationHeaderInput input;
  input.header_lines =
      Cp({"Kovács Anna, Osztály: 9., Kategória: Haladó", "Isk:_Petőfi",
          "Letöltés időpontja: 2024.03.15. 10:01:55"});
  input.title = Cp("Kovács Anna   9.A");
  input.end_time = kEndTime;
  input.evaluation_time = kNow;
  input.etalon_downloaded = true;
  return input;
}

struct FormCase {
  const char* name;
  bool downloaded;
  bool has_lines;
  bool task_series;
  bool kept_text;
  HeaderForm form;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class HeaderChoice : public testing::TestWithParam<FormCase> {};

TEST_P(HeaderChoice, PicksTheForm) {
  const FormCase& c = GetParam();
  EvaluationHeaderInput input = DownloadedRun();
  input.etalon_downloaded = c.downloaded;
  if (!c.has_lines) input.header_lines.clear();
  input.task_series = c.task_series;
  input.kept_text = c.kept_text;
  EXPECT_EQ(ChooseHeaderForm(input), c.form);
  // The composer's form is checked as well, so the chooser and composer cannot drift apart.
  EXPECT_EQ(ComposeEvaluationHeader(input).form, c.form);
  if (c.form == HeaderForm::kNone) {
    EXPECT_EQ(ComposeEvaluationHeader(input).text, "");
  }
}

// Traced through the rows: a downloaded run uses its lines only when it has some and is not a task
// series, and kept text does not change that. A local run gets a title line whatever its lines or
// series, unless text was kept.
INSTANTIATE_TEST_SUITE_P(
    Runs, HeaderChoice,
    testing::Values(FormCase{"DownloadedWithLines", true, true, false, false,
                             HeaderForm::kHeaderLines},
                    FormCase{"DownloadedWithLinesAndKeptText", true, true,
                             false, true, HeaderForm::kHeaderLines},
                    FormCase{"DownloadedWithoutLines", true, false, false,
                             false, HeaderForm::kNone},
                    FormCase{"DownloadedTaskSeries", true, true, true, false,
                             HeaderForm::kNone},
                    FormCase{"LocalTaskSeriesWithLinesGetsTitle", false, true,
                             true, false, HeaderForm::kTitleLine},
                    FormCase{"LocalWithoutLines", false, false, false, false,
                             HeaderForm::kTitleLine},
                    FormCase{"LocalWithKeptText", false, false, false, true,
                             HeaderForm::kNone},
                    FormCase{"LocalTaskSeriesWithKeptText", false, true, true,
                             true, HeaderForm::kNone}));

TEST(HeaderLines, EndTimeAndClockLineFollowTheDownloadLines) {
  EvaluationHeaderInput input = DownloadedRun();
  input.clock_changed = true;
  const EvaluationHeader header = ComposeEvaluationHeader(input);
  const std::vector<std::string> lines = Cp(
      {"Kovács Anna, Osztály: 9., Kategória: Haladó", "Isk:_Petőfi",
       "Letöltés időpontja: 2024.03.15. 10:01:55",
       "Dolgozat befejezve: 2024.03.15. 10:12:07", "A rendszeridő változott"});
  EXPECT_EQ(header.header_lines, lines);
  // The text is the lines joined by CRLF plus three more CRLFs, so the work that follows sits
  // after two empty paragraphs.
  EXPECT_EQ(SplitParagraphs(header.text + "Typed"), [&] {
    std::vector<std::string> all = lines;
    all.insert(all.end(), {"", "", "Typed"});
    return all;
  }());
}

TEST(HeaderLines, NoClockLineWhenTheClockStayed) {
  const EvaluationHeader header = ComposeEvaluationHeader(DownloadedRun());
  // Three download lines plus the end line; no clock line is added while clock_changed stays
  // false.
  ASSERT_EQ(header.header_lines.size(), 4u);
  EXPECT_EQ(header.header_lines.back(),
            "Dolgozat befejezve: 2024.03.15. 10:12:07");
  EXPECT_TRUE(header.text.ends_with(
      "Dolgozat befejezve: 2024.03.15. 10:12:07\r\n\r\n\r\n"));
}

TEST(HeaderLines, OtherFormsLeaveTheLinesAlone) {
  EvaluationHeaderInput input = DownloadedRun();
  input.task_series = true;
  // The none and title forms return the input lines unchanged.
  EXPECT_EQ(ComposeEvaluationHeader(input).header_lines, input.header_lines);
  input.etalon_downloaded = false;
  EXPECT_EQ(ComposeEvaluationHeader(input).header_lines, input.header_lines);
}

TEST(HeaderLines, EndLineIsCutTo115) {
  const std::string time(200, '9');
  const std::string line = WorkEndedLine(time);
  EXPECT_EQ(line.size(), 115u);
  // "Dolgozat befejezve: " is 20 characters, so 95 characters of the time fit the 115 limit. An
  // empty time leaves the label alone.
  EXPECT_EQ(line, "Dolgozat befejezve: " + time.substr(0, 95));
  EXPECT_EQ(WorkEndedLine(""), "Dolgozat befejezve: ");
}

struct TitleCase {
  std::size_t title_length;
  std::size_t spaces;  // between the title and the time
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.title_length << " characters";
}

class TitleLineSpacing : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleLineSpacing, TimeStartsAtColumn37OrOneSpaceAfter) {
  const std::string title(GetParam().title_length, 'T');
  EXPECT_EQ(TitleLine(title, kNow),
            title + std::string(GetParam().spaces, ' ') + kNow);
}

// The time starts after 38 characters. A title of up to 37 characters is padded with spaces to
// that width, and a longer one gets a single space; for example, 10 characters get 28 spaces.
INSTANTIATE_TEST_SUITE_P(Lengths, TitleLineSpacing,
                         testing::Values(TitleCase{0, 38}, TitleCase{10, 28},
                                         TitleCase{36, 2}, TitleCase{37, 1},
                                         TitleCase{38, 1}, TitleCase{90, 1}));

TEST(TitleLine, HeaderIsTheTitleLineAndTwoEmptyLines) {
  EvaluationHeaderInput input = DownloadedRun();
  input.etalon_downloaded = false;
  const EvaluationHeader header = ComposeEvaluationHeader(input);
  ASSERT_EQ(header.form, HeaderForm::kTitleLine);
  const std::string title_line =
      Cp("Kovács Anna   9.A") + std::string(21, ' ') + kNow;
  EXPECT_EQ(header.text, title_line + "\r\n\r\n\r\n");
  EXPECT_EQ(SplitParagraphs(header.text + "Typed"),
            (std::vector<std::string>{title_line, "", "", "Typed"}));
}

struct PageHeaderTextCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

void PrintTo(const PageHeaderTextCase& c, std::ostream* os) { *os << c.name; }

class PageHeaderText : public testing::TestWithParam<PageHeaderTextCase> {};

TEST_P(PageHeaderText, ControlCharactersEndLines) {
  EXPECT_EQ(PageHeaderLines(GetParam().text), GetParam().lines);
}

// Each control character ends a line, so CR followed by LF gives an empty line, and text after the
// last control character is dropped. Bytes above 0x7F are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageHeaderText,
    testing::Values(
        PageHeaderTextCase{"Empty", "", {}},
        PageHeaderTextCase{
            "OneParagraph", "Kiss Anna 9.A\r", {"Kiss Anna 9.A"}},
        PageHeaderTextCase{
            "TextAfterTheLastBreakIsDropped", "Fej\rvége", {"Fej"}},
        PageHeaderTextCase{"CrLfGivesAnEmptyLine", "a\r\nb\r", {"a", "", "b"}},
        PageHeaderTextCase{"EmptyHeaderParagraph", "\r", {""}},
        PageHeaderTextCase{"TabAndOtherControls", "x\ty\x0B", {"x", "y"}},
        PageHeaderTextCase{
            "AccentedLettersStay", "\xC1rv\xEDz\xF5\r", {"\xC1rv\xEDz\xF5"}}));

struct InsertCase {
  const char* name;
  std::vector<std::string> header;
  std::string editor;
  std::string result;
  bool inserted;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class PageHeaderInsert : public testing::TestWithParam<InsertCase> {};

TEST_P(PageHeaderInsert, HeaderLinesGoAboveTheWork) {
  const PageHeaderInsertion result =
      InsertPageHeader(GetParam().header, GetParam().editor);
  EXPECT_EQ(result.text, GetParam().result);
  EXPECT_EQ(result.inserted, GetParam().inserted);
}

// Leading empty header lines are dropped and the rest are joined by CRLF, with one empty line
// before the work unless the last header line is already empty. Nothing is inserted when no
// non-empty line remains, or when the work already begins with the whole header lines. A header
// line that is only a prefix of the first work line does not count as present. The work's leading
// empty lines are still trimmed, four at most.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageHeaderInsert,
    testing::Values(InsertCase{"LinesInOrderThenAnEmptyLine",
                               {"Kiss Anna", "9.A"},
                               "Szoveg\r\nmasik",
                               "Kiss Anna\r\n9.A\r\n\r\nSzoveg\r\nmasik",
                               true},
                    InsertCase{"EmptyLastLineGetsNoSecondOne",
                               {"Kiss Anna", ""},
                               "Szoveg",
                               "Kiss Anna\r\n\r\nSzoveg",
                               true},
                    InsertCase{"NoLines", {}, "Szoveg", "Szoveg", false},
                    InsertCase{
                        "SingleEmptyLine", {""}, "Szoveg", "Szoveg", false},
                    InsertCase{"WorkAlreadyBeginsWithTheHeader",
                               {"Kiss Anna", "9.A"},
                               "Kiss Anna\r\n9.A\r\n\r\nSzoveg",
                               "Kiss Anna\r\n9.A\r\n\r\nSzoveg",
                               false},
                    InsertCase{"HeaderPrefixOfTheFirstLineIsNotTheSameLine",
                               {"Kiss"},
                               "Kiss Anna",
                               "Kiss\r\n\r\nKiss Anna",
                               true},
                    InsertCase{"LeadingEmptyHeaderLinesAreRemoved",
                               {"", "", "Fej"},
                               "Sz",
                               "Fej\r\n\r\nSz",
                               true},
                    InsertCase{"AtMostFourEmptyLinesGo",
                               {},
                               "\r\n\r\n\r\n\r\n\r\nSz",
                               "\r\nSz",
                               false}));

TEST(RemoveLeadingEmptyLines, StopsAtTextOrTheLimit) {
  // Only exactly empty lines count, so a line holding a space stops the removal. The optional
  // second argument caps how many lines go.
  EXPECT_EQ(RemoveLeadingEmptyLines("\r\n\r\nSz\r\n\r\n"), "Sz\r\n\r\n");
  EXPECT_EQ(RemoveLeadingEmptyLines("\r\n\r\n\r\nSz", 2), "\r\nSz");
  EXPECT_EQ(RemoveLeadingEmptyLines(" \r\nSz"), " \r\nSz");
  EXPECT_EQ(RemoveLeadingEmptyLines("\r\n"), "");
  EXPECT_EQ(RemoveLeadingEmptyLines(""), "");
}

}  // namespace
}  // namespace billora
