/*
 * Tests the analysis of an etalon, the text a student copies. ScanEtalon's first pass yields the
 * line count, the task-series word flags and the long-line flag. AnalyseEtalon, or
 * ContinueEtalonAnalysis on a scan, yields the editor text with a '*' start mark, the stream, the
 * line table, the display lines, enter use and short-task repeats. Inputs are CP1250 texts built
 * from UTF-8 literals, joined with CR LF.
 */
#include "engine/records/etalon_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/records/etalon_stream.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// UTF-8 lines joined into one CP1250 text with CR LF between them.
std::string Text(std::initializer_list<const char*> lines) {
  // CR LF goes only between lines, so a trailing "" entry makes the text end in a line break.
  std::string out;
  bool first = true;
  for (const char* line : lines) {
    if (!first) out += "\r\n";
    out += Utf8ToCp1250(line);
    first = false;
  }
  return out;
}

EtalonSettings Settings(int repeats = 1, bool plain_text = false,
                        int width = kTypingWidth) {
  // By default: one repeat, not plain text, and the width kTypingWidth.
  EtalonSettings settings;
  settings.short_task_repeats = repeats;
  settings.plain_text = plain_text;
  settings.width = width;
  return settings;
}

// --- Line count -----------------------------------------------------------

struct CountCase {
  const char* name;
  std::string text;
  int expected;
};

class LineCountCase : public ::testing::TestWithParam<CountCase> {};

TEST_P(LineCountCase, DropsAtMostTwoBlankLinesAtTheEnd) {
  // Blank lines at the end are dropped, at most two of them: "egy" with three empty lines after it
  // counts 2. A single space counts as blank, but two spaces count as a line. A paragraph of 100
  // characters counts 2 lines, so lines are counted as wrapped at the width.
  EXPECT_EQ(ScanEtalon(GetParam().text, Settings()).line_count,
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Etalon, LineCountCase,
    ::testing::Values(CountCase{"NoBlank", "egy\r\nketto", 2},
                      CountCase{"FinalLineBreak", "egy\r\nketto\r\n", 2},
                      CountCase{"EmptyThenSpace", "egy\r\nketto\r\n\r\n ", 2},
                      CountCase{"ThreeEmptyKeepsOne", "egy\r\n\r\n\r\n", 2},
                      CountCase{"TwoSpacesCount", "egy\r\n  ", 2},
                      CountCase{"WrappedParagraph", std::string(100, 'x'), 2},
                      CountCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Task series candidacy ------------------------------------------------

struct SeriesCase {
  const char* name;
  bool plain_text;
  std::string text;
  bool in_line1;
  bool in_line2;
};

class TaskSeriesCase : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(TaskSeriesCase, FindsTheWordInTheFirstTwoLines) {
  const SeriesCase& c = GetParam();
  const EtalonScan scan = ScanEtalon(c.text, Settings(1, c.plain_text));
  EXPECT_EQ(scan.series_word_in_line1, c.in_line1);
  EXPECT_EQ(scan.series_word_in_line2, c.in_line2);
  EXPECT_EQ(scan.TaskSeriesCandidate(), c.in_line1 || c.in_line2);
}

INSTANTIATE_TEST_SUITE_P(
    Etalon, TaskSeriesCase,
    ::testing::Values(
        SeriesCase{"FourLines", true,
                   Text({"Feladatsor 3.", "", "első", "második"}), true, false},
        SeriesCase{"ThreeLines", true, Text({"Feladatsor 3.", "", "első"}),
                   false, false},
        SeriesCase{"ThreeCountedLinesAndBlanks", true,
                   Text({"Feladatsor 3.", "", "első", "", ""}), false, false},
        SeriesCase{"WordProcessorDocument", false,
                   Text({"Feladatsor 3.", "", "első", "második"}), false,
                   false},
        SeriesCase{"UpperCaseInLine2", true,
                   Text({"Gépírás", "FELADATSOR", "", "első"}), false, true},
        SeriesCase{"LowerCase", true,
                   Text({"heti feladatsor", "", "első", "második"}), true,
                   false},
        SeriesCase{"MixedCaseIsNotTheWord", true,
                   Text({"FeladatSor", "", "első", "második"}), false, false},
        SeriesCase{"WordInLine3", true,
                   Text({"Gépírás", "", "Feladatsor", "második"}), false,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EtalonAnalysis, CandidateCanBeContinuedAsAnEtalon) {
  const EtalonSettings settings = Settings(1, true);
  const std::string text =
      Text({"Feladatsor", "", "Első sor, ami elég hosszú a jelhez.", "kettő"});
  // A scan judged a candidate is moved into ContinueEtalonAnalysis, so its work is not repeated.
  EtalonScan scan = ScanEtalon(text, settings);
  ASSERT_TRUE(scan.TaskSeriesCandidate());

  const EtalonAnalysis analysis =
      ContinueEtalonAnalysis(std::move(scan), settings);
  // The mark goes before the first text line after the title and the empty line. The stream begins
  // with that line's first word, without the mark.
  EXPECT_EQ(analysis.editor_text,
            Text({"Feladatsor", "", "*Első sor, ami elég hosszú a jelhez.",
                  "kettő"}));
  EXPECT_EQ(analysis.stream.substr(0, 5), "Els\xF5 ");
}

// --- Text start, line breaks, enter-use -----------------------------------

struct EnterCase {
  const char* name;
  std::string text;
  int text_start_line;
  int line_breaks;
  bool uses_enter;
};

class EnterUseCase : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterUseCase, FollowsTheLineLengthOfTheTextToCopy) {
  const EnterCase& c = GetParam();
  // text_start_line is where the text to copy starts, line_breaks counts the line ends within it,
  // and uses_enter says the copy must keep those line ends.
  const EtalonAnalysis analysis = AnalyseEtalon(c.text, Settings());
  EXPECT_EQ(analysis.text_start_line, c.text_start_line);
  EXPECT_EQ(analysis.line_breaks, c.line_breaks);
  EXPECT_EQ(analysis.uses_enter, c.uses_enter);
}

std::string Flowing(int words) {
  std::string out;
  // Each word is six characters, so n words make 7n - 1 characters.
  for (int i = 0; i < words; ++i) out += i == 0 ? "szavak" : " szavak";
  return out;
}

// The average cases measure the characters from the mark to the end per line end. 1 + 34 + 2 + 34
// = 71 is below 72 and uses enter, while 72 does not. With a mark the start line is 1, and only
// breaks from the mark on are counted. The short two-line text keeps its line break but does not
// use enter.
INSTANTIATE_TEST_SUITE_P(
    Etalon, EnterUseCase,
    ::testing::Values(
        // Without a mark the title and the empty line under it do not count.
        EnterCase{"LinesUnderTitle",
                  Text({"Cím", "", "Első sor szövege", "Második sor szövege",
                        "Harmadik sor szövege"}),
                  3, 2, true},
        EnterCase{
            "LinesAfterMark",
            Text({"Cím", "Alcím", "*Szöveg első sora", "Szöveg második sora"}),
            1, 1, true},
        EnterCase{"FlowingParagraph", Cp("Cím\r\n\r\n") + Flowing(40), 3, 0,
                  false},
        EnterCase{"ShortText", Text({"*Első sor", "Második"}), 1, 1, false},
        // 71 characters from the mark to the end over one line end: 71.
        EnterCase{"AverageBelow72",
                  "*" + std::string(34, 'a') + "\r\n" + std::string(34, 'b'), 1,
                  1, true},
        EnterCase{"Average72",
                  "*" + std::string(34, 'a') + "\r\n" + std::string(35, 'b'), 1,
                  1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Short exercise repetition --------------------------------------------

TEST(EtalonAnalysis, EnterUseExerciseGetsItsLinesRepeated) {
  // The file ends with a line break: the copies still follow the last line.
  const std::string text = Text({"Gyakorlat", "", "*Alma körte szilva barack.",
                                 "Egy kettő három négy öt.", ""});

  // With three repeats two copies of the text lines follow the last line. The file's final line
  // break does not leave an empty line between them. The existing mark means none is inserted.
  const EtalonAnalysis three = AnalyseEtalon(text, Settings(3));
  ASSERT_TRUE(three.uses_enter);
  EXPECT_EQ(three.copies_added, 2);
  EXPECT_EQ(three.editor_text,
            Text({"Gyakorlat", "", "*Alma körte szilva barack.",
                  "Egy kettő három négy öt.", "Alma körte szilva barack.",
                  "Egy kettő három négy öt.", "Alma körte szilva barack.",
                  "Egy kettő három négy öt."}));
  EXPECT_FALSE(three.start_mark_inserted);
  ASSERT_EQ(three.line_table.size(), 8u);
  // The line table holds all eight lines, and the marked line's entry has no '*'.
  EXPECT_EQ(three.line_table[2], Cp("Alma körte szilva barack."));
  EXPECT_EQ(three.line_table[7], Cp("Egy kettő három négy öt."));

  const EtalonAnalysis one = AnalyseEtalon(text, Settings(1));
  EXPECT_EQ(one.copies_added, 0);
  // One repeat leaves the text byte for byte as it was.
  EXPECT_EQ(one.editor_text, text);
}

TEST(EtalonAnalysis, ExerciseOfSixLinesIsNotRepeated) {
  const std::string text =
      Text({"*Első sor itt.", "Második sor.", "Harmadik sor.", "Negyedik sor.",
            "Ötödik sor.", "Hatodik sor."});
  // A six-line exercise gets no copies even with three repeats.
  const EtalonAnalysis analysis = AnalyseEtalon(text, Settings(3));
  EXPECT_TRUE(analysis.uses_enter);
  EXPECT_EQ(analysis.copies_added, 0);
  EXPECT_EQ(analysis.editor_text, text);
}

TEST(EtalonAnalysis, FlowingExerciseCopiesFormOneParagraph) {
  // A flowing exercise's copies join the original into one paragraph with single spaces, each
  // sentence ending in a space.
  const EtalonAnalysis analysis =
      AnalyseEtalon(Cp("*Rövid mondat, gyakorlásra."), Settings(3));
  ASSERT_FALSE(analysis.uses_enter);
  EXPECT_EQ(analysis.copies_added, 2);
  EXPECT_EQ(analysis.editor_text,
            Cp("*Rövid mondat, gyakorlásra. Rövid mondat, gyakorlásra. "
               "Rövid mondat, gyakorlásra. "));
}

TEST(EtalonAnalysis, FlowingExerciseKeepsTheFourthJoinAsLineBreak) {
  const EtalonAnalysis analysis =
      AnalyseEtalon("*Rovid mondat.\r\n", Settings(5));
  ASSERT_FALSE(analysis.uses_enter);
  EXPECT_EQ(analysis.copies_added, 4);
  EXPECT_EQ(analysis.editor_text,
            "*Rovid mondat. Rovid mondat. Rovid mondat. Rovid mondat. \r\n"
            "Rovid mondat. ");
}

TEST(EtalonAnalysis, FlowingExerciseWithoutMarkRepeatsOnlyItsText) {
  const std::string sentence = Cp("Rövid gyakorló mondat itt van.");
  const EtalonAnalysis analysis =
      AnalyseEtalon(Cp("Cím\r\n\r\n") + sentence, Settings(3));
  ASSERT_FALSE(analysis.uses_enter);
  // The mark is inserted before the sentence, and only the sentence is repeated. The title stays
  // once.
  EXPECT_EQ(analysis.editor_text, Cp("Cím\r\n\r\n*") + sentence + " " +
                                      sentence + " " + sentence + " ");
  // The stream holds six copies while the editor text holds three.
  EXPECT_EQ(analysis.stream, sentence + " " + sentence + " " + sentence + " " +
                                 sentence + " " + sentence + " " + sentence +
                                 " ");
}

// --- Start mark -------------------------------------------------------------

struct MarkCase {
  const char* name;
  std::string text;
  std::string expected;
  int start_mark_line;
};

class StartMarkCase : public ::testing::TestWithParam<MarkCase> {};

TEST_P(StartMarkCase, MarksWhereTheTextToCopyStarts) {
  const MarkCase& c = GetParam();
  const EtalonAnalysis analysis = AnalyseEtalon(c.text, Settings());
  EXPECT_EQ(analysis.editor_text, c.expected);
  // A mark is inserted exactly when the editor text differs from the input.
  EXPECT_EQ(analysis.start_mark_inserted, c.text != c.expected);
  EXPECT_EQ(analysis.start_mark_line, c.start_mark_line);
  ASSERT_GT(c.start_mark_line, 0);
  // first_line_length is the marked display line's length minus the one mark character.
  EXPECT_EQ(
      analysis.first_line_length,
      static_cast<int>(analysis.display_lines[c.start_mark_line - 1].size()) -
          1);
  EXPECT_EQ(analysis.start_mark_offset, c.expected.find('*'));
}

std::string Numbered(int lines) {
  std::string out;
  // Every line, the last one included, ends with CR LF.
  for (int i = 1; i <= lines; ++i) out += "Sor " + std::to_string(i) + "\r\n";
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Etalon, StartMarkCase,
    ::testing::Values(
        MarkCase{"ExistingMarkKept",
                 Text({"Cím", "", "*Szöveg első sora, elég hosszú."}),
                 Text({"Cím", "", "*Szöveg első sora, elég hosszú."}), 3},
        MarkCase{"LongLineAfterBlank",
                 Text({"Cím", "Utasítás", "", "Szöveg első sora, elég hosszú.",
                       "folytatás"}),
                 Text({"Cím", "Utasítás", "", "*Szöveg első sora, elég hosszú.",
                       "folytatás"}),
                 4},
        MarkCase{"ShortLinesOnly", Text({"Egy", "Kettő", "", "Három"}),
                 Text({"*Egy", "Kettő", "", "Három"}), 1},
        MarkCase{"LineOf20IsNotText",
                 Text({"Cím", "", std::string(20, 'x').c_str(), "vége"}),
                 Text({"*Cím", "", std::string(20, 'x').c_str(), "vége"}), 1},
        MarkCase{
            "LineOf21IsText",
            Text({"Cím", "", std::string(21, 'x').c_str(), "vége"}),
            Text({"Cím", "", ("*" + std::string(21, 'x')).c_str(), "vége"}), 3},
        MarkCase{"LongLineBeyondLine15", Numbered(15) + "\r\n" + Flowing(5),
                 "*" + Numbered(15) + "\r\n" + Flowing(5), 1},
        MarkCase{"LongLineAtLine15", Numbered(13) + "\r\n" + Flowing(5),
                 Numbered(13) + "\r\n*" + Flowing(5), 15},
        // A one-line etalon: its only line is searched for a mark too.
        MarkCase{"SingleMarkedLine", "*" + Flowing(3), "*" + Flowing(3), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EtalonAnalysis, InsertedMarkStartsTheStream) {
  const EtalonAnalysis analysis = AnalyseEtalon(
      Text({"Cím", "", "Szöveg első sora, elég hosszú.", "második sor"}),
      Settings());
  // The inserted mark appears in neither the stream nor the line table.
  EXPECT_EQ(analysis.stream.substr(0, 7), Cp("Szöveg "));
  EXPECT_EQ(analysis.line_table[2], Cp("Szöveg első sora, elég hosszú."));
}

// --- Long lines, longest line and the lines-fit flag -----------------------

TEST(EtalonAnalysis, LongLinesAreThoseOver75) {
  // A line is long above 75 characters: 75 is not long and 76 is.
  EXPECT_FALSE(ScanEtalon(Cp("Cím\r\n\r\n") + std::string(75, 'x'), Settings())
                   .long_lines);
  EXPECT_TRUE(ScanEtalon(Cp("Cím\r\n\r\n") + std::string(76, 'x'), Settings())
                  .long_lines);
}

struct FitCase {
  const char* name;
  std::string text;
  int longest_line;
  bool lines_fit;
};

class LinesFitCase : public ::testing::TestWithParam<FitCase> {};

TEST_P(LinesFitCase, LongestLineDecides) {
  const FitCase& c = GetParam();
  // Width 100 keeps the 72- and 73-character lines unwrapped. The lines fit only while the longest
  // line is at most 72.
  const EtalonAnalysis analysis =
      AnalyseEtalon(c.text, Settings(1, false, 100));
  EXPECT_EQ(analysis.longest_line, c.longest_line);
  EXPECT_EQ(analysis.lines_fit, c.lines_fit);
}

// Eleven lines of 72 characters put a mark at the start of line 13 beyond
// the first 721 characters, where it stays in its table entry.
std::string MarkAfterPreamble() {
  std::string out;
  for (int i = 0; i < 11; ++i) out += std::string(72, 'p') + "\r\n";
  return out + "\r\n*" + std::string(72, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Etalon, LinesFitCase,
    ::testing::Values(
        FitCase{"Longest72", Cp("Cím\r\n\r\n") + std::string(72, 'x'), 72,
                true},
        FitCase{"Longest73", Cp("Cím\r\n\r\n") + std::string(73, 'x'), 73,
                false},
        FitCase{"MarkNotCounted", Cp("Cím\r\n\r\n*") + std::string(72, 'x'), 72,
                true},
        FitCase{"MarkInEntryNotCounted", MarkAfterPreamble(), 72, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The short-sentence practice text of the sample content: its title stands
// above an empty line, so the copies the program adds hold only the text.
TEST(EtalonAnalysis, SampleShortExerciseRepeatsWithoutItsTitle) {
  // The sample file is read as bytes relative to BILLORA_TEST_DATA and converted to CP1250. If the
  // file cannot be opened the text is empty and the ASSERT stops the test.
  std::ifstream file(std::string(BILLORA_TEST_DATA) +
                         "/../../server/sample-content/practice/magyar/"
                         "09-rovid-mondatok.txt",
                     std::ios::binary);
  const std::string sample =
      Utf8ToCp1250(std::string(std::istreambuf_iterator<char>(file), {}));
  ASSERT_FALSE(sample.empty());
  const EtalonAnalysis analysis = AnalyseEtalon(sample, Settings(3, true));
  EXPECT_EQ(analysis.text_start_line, 3);
  EXPECT_TRUE(analysis.uses_enter);
  EXPECT_EQ(analysis.copies_added, 2);
  EXPECT_EQ(analysis.start_mark_line, 3);
  const std::string title = Cp("Rövid mondatok");
  EXPECT_EQ(analysis.editor_text.find(title), 0u);
  // Searching from offset 1 finds no second title, so the copies hold only the text under the
  // title.
  EXPECT_EQ(analysis.editor_text.find(title, 1), std::string::npos);
  EXPECT_EQ(analysis.stream.find(title), std::string::npos);
  EXPECT_EQ(analysis.stream.substr(0, 8), Cp("Ma szép "));
}

// --- Etalon line table ------------------------------------------------------

TEST(EtalonAnalysis, LineTableHoldsAtMost440Lines) {
  // Only the first 440 lines enter the table. The display lines count 601 because the final CR LF
  // leaves an empty last line.
  const EtalonAnalysis analysis = AnalyseEtalon(Numbered(600), Settings());
  ASSERT_EQ(analysis.line_table.size(), 440u);
  EXPECT_EQ(analysis.line_table.front(), "Sor 1");
  EXPECT_EQ(analysis.line_table.back(), "Sor 440");
  EXPECT_EQ(analysis.display_lines.size(), 601u);
}

TEST(EtalonAnalysis, LineTableEntriesKeep105Characters) {
  const std::string line(150, 'x');
  const EtalonAnalysis analysis = AnalyseEtalon(
      Text({"Cím", "", line.c_str(), "vége"}), Settings(1, false, 200));
  ASSERT_EQ(analysis.line_table.size(), 4u);
  EXPECT_EQ(analysis.line_table[2], std::string(105, 'x'));
  EXPECT_EQ(analysis.longest_line, 105);
}

TEST(EtalonAnalysis, LineTableDropsAnEmptyLastCountedLine) {
  // Dropping two trailing blanks leaves "Első sor" and one empty counted line. That empty line is
  // left out of the table, which keeps one entry.
  const EtalonAnalysis analysis =
      AnalyseEtalon(Text({"Első sor", "", "", ""}), Settings());
  ASSERT_EQ(analysis.line_table.size(), 1u);
  EXPECT_EQ(analysis.line_table[0], Cp("Első sor"));
}

}  // namespace
}  // namespace billora
