/*
 * Tests for analysing a work that came back from a word processor. The editor text, paragraphs
 * ended by CRLF, is matched against the word processor's screen lines. The result gives the work's
 * lines, a display text with pilcrows, the line-end count, hyphenation flags and whether the
 * student ended lines with Enter. Other tests cover splitting over-long layout lines, the tail
 * mark taken from the end of the typed text, and moving a page header found after the body to the
 * top. The courier route has no layout lines and gets its header lines separately.
 */
#include "engine/records/word_processor_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// The single byte put before each CRLF that ends a paragraph in display_text; a screen line that
// ends inside a paragraph gets a bare CRLF instead.
const std::string kPilcrow = "\xB6";

// The analysis works on single-byte text, so literals with accented letters are converted and each
// such letter counts as one character.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A work typed with Enter after every line: the editor has one paragraph per
// line, the word processor one screen line per paragraph.
ConvertedWorkInput LineByLine(const std::vector<std::string>& lines) {
  ConvertedWorkInput input;
  for (const std::string& line : lines) input.editor_text += line + "\r\n";
  // One screen line per editor paragraph, so no screen line ends inside a paragraph.
  input.layout_lines = lines;
  return input;
}

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    // Each line carries its own number, so the lines are distinct and short.
    lines.push_back("Ez a(z) " + std::to_string(i) + ". begepelt sor.");
  }
  return lines;
}

TEST(SplitLayoutLine, SplitsFromTheThresholdAtASpaceOrInnerHyphen) {
  struct Case {
    std::string name;
    std::string line;
    std::vector<std::string> parts;
  };
  // The 94 filler characters take the places before the break threshold, so what follows falls
  // where a break may be taken.
  const std::string a94 = std::string(94, 'a');
  // Up to 111 characters a line stays whole. Over that, the first space from 95 on ends the first
  // part and keeps the space. A hyphen with a letter after it also breaks and keeps the hyphen,
  // while a hyphen before a space is passed over. With neither, the line is cut at 109. In the
  // second case the only space stands at index 90, so the hyphen at index 97 takes the break.
  const std::vector<Case> cases = {
      {"111 stays whole", std::string(111, 'x'), {std::string(111, 'x')}},
      {"112 without a break is cut at 109",
       std::string(112, 'x'),
       {std::string(109, 'x'), "xxx"}},
      {"first space from 95 on ends the first part",
       a94 + "bbb ccc" + std::string(20, 'd'),
       {a94 + "bbb ", "ccc" + std::string(20, 'd')}},
      {"a space before 95 does not count",
       std::string(90, 'a') + " " + std::string(6, 'b') + "-" +
           std::string(20, 'c'),
       {std::string(90, 'a') + " " + std::string(6, 'b') + "-",
        std::string(20, 'c')}},
      {"a hyphen followed by a space is no break",
       a94 + "bb- cc" + std::string(20, 'd'),
       {a94 + "bb- ", "cc" + std::string(20, 'd')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLayoutLine(c.line), c.parts) << c.name;
  }
}

TEST(TailMark, EndOfTheLastTypedLine) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::string mark;
  };
  // Empty and single-space lines at the end are skipped back to the last typed line, and a long
  // line gives its last 20 characters. The four-letter "Pont" is led by the last 11 characters of
  // the line before, 15 in all. Sixteen empty lines leave nothing within the last 15, so the mark
  // is empty.
  const std::vector<Case> cases = {
      {"ordinary last line",
       {"elso sor", "utolso sor vege"},
       "utolso sor vege"},
      {"empty and single-space lines at the end are passed",
       {"elso sor", "utolso sor vege", "", " ", ""},
       "utolso sor vege"},
      {"a short line takes 11 characters of the line before",
       {"a masodik sor vege", "Pont"},
       "ik sor vegePont"},
      {"a long line gives its last 20 characters",
       {"Ez egy nagyon hosszu utolso sor, amelynek csak a vege szamit"},
       "k csak a vege szamit"},
      {"nothing within the last 15 lines", std::vector<std::string>(16, ""),
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TailMark(c.lines), c.mark) << c.name;
}

TEST(ConvertedWork, TypedLineOver105TakesTheEditorLinesAtNinetyEight) {
  std::vector<std::string> lines = NumberedLines(6);
  // "hosszu " is 7 characters: 15 of them make 105, and "abcd" brings it to 109.
  lines[2] = Repeat("hosszu ", 15) + "abcd";  // 109 characters
  // Over 105 characters the editor line is broken at 98. Fourteen pieces fill exactly 98, the rest
  // becomes its own line, and six typed lines give seven.
  const StoredWorkAnalysis work = AnalyseConvertedWork(LineByLine(lines));
  ASSERT_EQ(work.lines.size(), 7u);
  EXPECT_EQ(work.lines[2], Repeat("hosszu ", 14));
  EXPECT_EQ(work.lines[3], "hosszu abcd");
  EXPECT_EQ(work.lines[6], lines[5]);
}

TEST(ConvertedWork, LineSplitInTheLayoutSwitchesEnterUseOff) {
  // Both lengths are over 105 and broken at 98, giving nine lines. Only at 112 does the layout
  // line itself get split, and that turns Enter use off.
  for (const int length : {111, 112}) {
    std::vector<std::string> lines = NumberedLines(8);
    lines[3] = std::string(length, 'x');
    const StoredWorkAnalysis work = AnalyseConvertedWork(LineByLine(lines));
    EXPECT_EQ(work.lines.size(), 9u) << length;  // 98 + the rest
    EXPECT_EQ(work.enter_use, length == 111) << length;
  }
}

TEST(ConvertedWork, EnterUseNeedsMoreThanFiveLines) {
  // Five lines typed with Enter are too few to conclude Enter use, six are enough, and each CRLF
  // counts as a line end.
  for (const int count : {5, 6}) {
    const StoredWorkAnalysis work =
        AnalyseConvertedWork(LineByLine(NumberedLines(count)));
    EXPECT_EQ(work.lines, NumberedLines(count)) << count;
    EXPECT_EQ(work.line_ends, count) << count;
    EXPECT_EQ(work.enter_use, count == 6) << count;
  }
}

TEST(ConvertedWork, FlowingParagraphsAreNotEnterUse) {
  // Two paragraphs of five screen lines each.
  std::vector<std::string> layout;
  std::string editor;
  // The five screen lines of a paragraph are joined by spaces, and the last space is turned into
  // CR before LF is added, so each paragraph ends in CRLF with no trailing space.
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < 5; ++i) {
      const std::string line = Repeat("folyo szoveg ", 5) + "x" +
                               std::to_string(p) + std::to_string(i);
      layout.push_back(line);
      editor += line + " ";
    }
    editor.back() = '\r';
    editor += "\n";
  }
  ConvertedWorkInput input;
  input.editor_text = editor;
  input.layout_lines = layout;
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.lines.size(), 10u);
  EXPECT_EQ(work.line_ends, 2);
  EXPECT_FALSE(work.enter_use);
}

TEST(ConvertedWork, ScreenLineInsideAParagraphGetsALineBreakNotAPilcrow) {
  ConvertedWorkInput input;
  // The space at the wrap stays at the end of the first screen line. Pilcrows stand only at the
  // two paragraph ends, so line_ends is 2.
  input.editor_text = "Elso bekezdes, amely ket sorra fut ki.\r\nMasodik.\r\n";
  input.layout_lines = {"Elso bekezdes, amely", "ket sorra fut ki.",
                        "Masodik."};
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.display_text, "Elso bekezdes, amely \r\nket sorra fut ki." +
                                   kPilcrow + "\r\nMasodik." + kPilcrow +
                                   "\r\n");
  EXPECT_EQ(work.lines,
            (std::vector<std::string>{"Elso bekezdes, amely ",
                                      "ket sorra fut ki.", "Masodik."}));
  EXPECT_EQ(work.line_ends, 2);
}

// A tab is drawn as a run of spaces on the screen lines: it matches none of
// them and stays a tab in the work.
TEST(ConvertedWork, TabsInTheTextMatchTheSpacesTheyAreDrawnAs) {
  ConvertedWorkInput input;
  input.editor_text =
      Cp("Név:\tKiss Anna\r\nOsztály:\t9.A\r\nEz egy egyszerű sor.\r\n");
  input.layout_lines = {Cp("Név:        Kiss Anna"), Cp("Osztály:    9.A"),
                        Cp("Ez egy egyszerű sor.")};
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.display_text, Cp("Név:\tKiss Anna") + kPilcrow + "\r\n" +
                                   Cp("Osztály:\t9.A") + kPilcrow + "\r\n" +
                                   Cp("Ez egy egyszerű sor.") + kPilcrow +
                                   "\r\n");
  EXPECT_EQ(work.line_ends, 3);
}

TEST(ConvertedWork, EllipsisInTheLayoutMatchesThreeDots) {
  ConvertedWorkInput input;
  // The wrap after the dots is found, and the space there stays on the first line.
  input.editor_text = Cp("Vártunk... aztán elindultunk hazafelé.\r\nOtthon.");
  input.layout_lines = {Cp("Vártunk... aztán"), Cp("elindultunk hazafelé."),
                        "Otthon."};
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.lines,
            (std::vector<std::string>{Cp("Vártunk... aztán "),
                                      Cp("elindultunk hazafelé."), "Otthon."}));
}

TEST(ConvertedWork, AutomaticHyphenIsInsertedAndARealOneKept) {
  ConvertedWorkInput input;
  input.editor_text =
      Cp("Egy bekezdés elválasztással és kötő-jellel, majd vége.\r\n");
  // The first screen line ends in a hyphen the editor text lacks, and it is inserted; the second
  // ends in a typed hyphen, which is kept. Both lines are flagged, the last is not.
  input.layout_lines = {Cp("Egy bekezdés elválasz-"), Cp("tással és kötő-"),
                        Cp("jellel, majd vége.")};
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.display_text,
            Cp("Egy bekezdés elválasz-\r\ntással és kötő-\r\njellel, majd "
               "vége.") +
                kPilcrow + "\r\n");
  EXPECT_EQ(work.lines.size(), 3u);
  EXPECT_EQ(work.hyphenated, (std::vector<bool>{true, true, false}));
}

TEST(ConvertedWork, PageHeaderAfterTheBodyMovesToTheTop) {
  std::vector<std::string> body = NumberedLines(6);
  // Two lines and an empty line follow the body in the layout, where a page header from the word
  // processor would appear.
  ConvertedWorkInput input = LineByLine(body);
  const std::string long_header = std::string(100, 'h');
  input.layout_lines.push_back(Cp("Kiss Péter 9.b"));
  input.layout_lines.push_back(long_header);
  input.layout_lines.push_back("");
  // Lines after the tail of the typed text move to the front, the 100-character one cut to 94, and
  // the trailing empty line is dropped: 6 + 2 = 8 lines.
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  ASSERT_EQ(work.lines.size(), 8u);
  EXPECT_EQ(work.lines[0], Cp("Kiss Péter 9.b"));
  EXPECT_EQ(work.lines[1], std::string(94, 'h'));  // cut to 94
  EXPECT_EQ(work.lines[2], body[0]);
  EXPECT_EQ(work.lines[7], body[5]);
  EXPECT_TRUE(
      work.display_text.starts_with(Cp("Kiss Péter 9.b") + kPilcrow + "\r\n"));
  EXPECT_TRUE(work.enter_use);
}

TEST(ConvertedWork, ManyLongLinesAfterTheTailAreNoPageHeader) {
  std::vector<std::string> body = NumberedLines(6);
  ConvertedWorkInput input = LineByLine(body);
  // Sixteen lines of 80 characters after the body are not taken as a header, so only the body
  // remains.
  for (int i = 0; i < 16; ++i)
    input.layout_lines.push_back(std::string(80, 'z'));
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.lines, body);
}

TEST(ConvertedWork, EmptyLineBeforeThePageHeaderIsNotKept) {
  std::vector<std::string> body = NumberedLines(6);
  ConvertedWorkInput input = LineByLine(body);
  // The empty line between body and header is dropped, so the body follows the header directly.
  input.layout_lines.push_back("");
  input.layout_lines.push_back("Fej");
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  ASSERT_EQ(work.lines.size(), 7u);
  EXPECT_EQ(work.lines[0], "Fej");
  EXPECT_EQ(work.lines[1], body[0]);
  EXPECT_TRUE(
      work.display_text.starts_with("Fej" + kPilcrow + "\r\n" + body[0]));
}

// More than fifteen lines after the typed text are a page header only while
// their average length is not above 70.
TEST(ConvertedWork, LongPageHeaderBlockByItsAverageLength) {
  struct Case {
    int first_length;
    int other_length;
    bool header;
  };
  // Sixteen lines of 70 average 70 and are kept, 6 + 16 = 22. One of 70 and fifteen of 71 average
  // about 70.94, above 70, and are dropped.
  const Case cases[] = {{70, 70, true}, {70, 71, false}, {71, 71, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_length) + "/" +
                 std::to_string(c.other_length));
    std::vector<std::string> body = NumberedLines(6);
    ConvertedWorkInput input = LineByLine(body);
    input.layout_lines.push_back(std::string(c.first_length, 'h'));
    for (int i = 0; i < 15; ++i)
      input.layout_lines.push_back(std::string(c.other_length, 'h'));
    const StoredWorkAnalysis work = AnalyseConvertedWork(input);
    EXPECT_EQ(work.lines.size(), c.header ? 22u : 6u);
  }
}

TEST(ConvertedWork, ShortWrappedLineJoinsItsParagraphEndWhenEnterUse) {
  // Every line was typed with Enter; the word processor wrapped the third.
  std::vector<std::string> lines = NumberedLines(8);
  ConvertedWorkInput input = LineByLine(lines);
  input.editor_text.clear();
  for (int i = 0; i < 8; ++i) {
    // The third editor line gets a continuation that the layout shows as its own screen line after
    // it. With Enter use, that short wrapped line is joined back to its paragraph.
    input.editor_text += lines[i] + (i == 2 ? " folytatas" : "") + "\r\n";
  }
  input.layout_lines.insert(input.layout_lines.begin() + 3, "folytatas");
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_TRUE(work.enter_use);
  ASSERT_EQ(work.lines.size(), 8u);
  EXPECT_EQ(work.lines[2], lines[2] + " folytatas");
  EXPECT_EQ(work.lines[3], lines[3]);
}

TEST(ConvertedWork, WrapNearTheEndIsNotJoined) {
  std::vector<std::string> lines = NumberedLines(7);
  ConvertedWorkInput input;
  for (int i = 0; i < 7; ++i) {
    input.editor_text += lines[i] + (i == 5 ? " folytatas" : "") + "\r\n";
  }
  input.layout_lines = lines;
  // The same wrap in the sixth of seven lines is left as a separate line, so eight lines come
  // back.
  input.layout_lines.insert(input.layout_lines.begin() + 6, "folytatas");
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_TRUE(work.enter_use);
  EXPECT_EQ(work.lines.size(), 8u);
}

TEST(ConvertedWork, FewLayoutLinesBreakTheEditorAtNinetyEight) {
  ConvertedWorkInput input;
  // Two layout lines of 120 characters do not fit the editor text, which is broken at 98 instead.
  // "szo " is 4 characters, so 24 pieces, 96 characters, fill a line and 60 pieces split as 24, 24
  // and 12.
  input.editor_text = Repeat("szo ", 60) + "\r\n";
  input.layout_lines = {Repeat("szo ", 30), Repeat("szo ", 30)};
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  EXPECT_EQ(work.lines,
            (std::vector<std::string>{Repeat("szo ", 24), Repeat("szo ", 24),
                                      Repeat("szo ", 12)}));
  EXPECT_EQ(work.display_text, Repeat("szo ", 24) + "\r\n" +
                                   Repeat("szo ", 24) + "\r\n" +
                                   Repeat("szo ", 12) + kPilcrow + "\r\n");
  EXPECT_FALSE(work.enter_use);
}

TEST(ConvertedWork, CourierRoutePutsThePageHeaderAbove) {
  ConvertedWorkInput input;
  // No layout lines are given on the courier route. The header lines go first, then one empty line
  // and the body, though the editor text starts with two empty lines.
  input.courier_route = true;
  input.header_lines = {Cp("Nagy Éva"), "2024.05.06"};
  std::string text = "\r\n\r\n";
  for (const std::string& line : NumberedLines(6)) text += line + "\r\n";
  input.editor_text = text;
  const StoredWorkAnalysis work = AnalyseConvertedWork(input);
  ASSERT_GE(work.lines.size(), 9u);
  EXPECT_EQ(work.lines[0], Cp("Nagy Éva"));
  EXPECT_EQ(work.lines[1], "2024.05.06");
  EXPECT_EQ(work.lines[2], "");
  EXPECT_EQ(work.lines[3], NumberedLines(1)[0]);
  EXPECT_TRUE(work.enter_use);
}

TEST(ConvertedWork, CourierLongestLineIgnoresTheHeader) {
  ConvertedWorkInput input;
  input.courier_route = true;
  input.header_lines = {std::string(60, 'H')};
  input.editor_text = "rovid\r\nsor\r\n";
  // longest_line counts only the editor lines: "rovid" gives 5 despite the 60-character header.
  EXPECT_EQ(AnalyseConvertedWork(input).longest_line, 5);
}

TEST(ConvertedWork, CourierEnterUse) {
  struct Case {
    std::string text;
    bool enter_use;
  };
  // Four lines ended by CRLF show Enter use, while one long paragraph ended by a single CRLF does
  // not.
  const std::vector<Case> cases = {
      {"egy\r\nketto\r\nharom\r\nnegy\r\n", true},
      // Three lines with two line ends: too few to tell.
      {"egy\r\nketto\r\nharom", false},
      {Repeat("folyo szoveg ", 30) + "\r\n", false},
  };
  for (const Case& c : cases) {
    ConvertedWorkInput input;
    input.courier_route = true;
    input.editor_text = c.text;
    EXPECT_EQ(AnalyseConvertedWork(input).enter_use, c.enter_use) << c.text;
  }
}

}  // namespace
}  // namespace billora
