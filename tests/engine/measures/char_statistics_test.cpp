/*
 * Tests the character and word statistics report, the Hungarian word collator, and two helpers
 * that locate the text in a stored file. Inputs are written in UTF-8 and converted with C, since
 * the report and the collator compare CP1250 bytes. ReportLines splits a report on CRLF, and
 * LinesAfter picks the lines under a heading. As a result most tests pin one section only, and
 * changes elsewhere in the report do not touch them. One test pins the whole report of a two-word
 * text.
 */
#include "engine/measures/char_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/measures/word_collation.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

// The source literals are UTF-8, so every expected line and input with accented letters must pass
// through this before it is compared with report output.
std::string C(const char* utf8) { return Utf8ToCp1250(utf8); }

// The report of a one-paragraph text whose display and work lines are the
// text itself.
std::string ReportOf(const std::string& line) {
  // The same single line serves as the text, the one display line and the one work line, and the
  // file is named X.RTF, which the report prints on its file line.
  return CharacterStatisticsReport({line, {line}, {line}, "X.RTF"});
}

Lines ReportLines(const std::string& report) {
  Lines lines;
  std::size_t from = 0;
  while (true) {
    // When no CRLF remains, at is npos and substr takes the rest, so the last piece is pushed
    // before returning. For example, "a\r\nb" gives {"a","b"} and "a\r\n" gives {"a",""}.
    const std::size_t at = report.find("\r\n", from);
    lines.push_back(report.substr(from, at - from));
    if (at == std::string::npos) return lines;
    from = at + 2;
  }
}

// The lines after the first line equal to `heading`, up to `count` of them.
Lines LinesAfter(const std::string& report, const std::string& heading,
                 std::size_t count) {
  const Lines lines = ReportLines(report);
  const auto it = std::find(lines.begin(), lines.end(), heading);
  // A missing heading yields one marker line instead of an empty vector, so the failing
  // expectation prints which heading was absent.
  if (it == lines.end()) return {"<no " + heading + ">"};
  // The count is clamped to the lines that follow the heading, so asking for more than exist never
  // steps past end.
  const auto end =
      it + 1 + std::min<std::ptrdiff_t>(count, lines.end() - (it + 1));
  return Lines(it + 1, end);
}

// The whole layout is pinned. Rules of 61 '=' frame the title, and "Ab, ab" (6 characters) gives 7
// keystrokes and 2 syllables. Only the letters a, b and A are listed, with their codes. The space
// is listed under punctuation together with its own "szóköz" count. The word list puts "ab" before
// "Ab" because case only breaks a tie.
TEST(CharacterStatisticsReport, WholeReportOfASmallText) {
  const std::string rule(61, '=');
  const std::string expected =
      "\r\n" + rule + "\r\n\r\n KARAKTER STATISZTIKA\r\n" + rule + "\r\n\r\n" +
      C("Fájl:        X.RTF\r\n"
        "Leütésszám:  7 + 0 enter, összesen 7\r\n"
        "Sorok száma: 1\r\n"
        "Szótagszám:  2\r\n"
        "\r\n"
        "  Kisbetűk:\r\n"
        "a(C=97) > 1 b(C=98) > 2 \r\n"
        "\r\n"
        "  Nagybetűk:\r\n"
        "A(C=65) > 1 \r\n"
        "\r\n"
        "  Számok:\r\n"
        "0 > 0     1 > 0     2 > 0     3 > 0     4 > 0     \r\n"
        "5 > 0     6 > 0     7 > 0     8 > 0     9 > 0     \r\n"
        "\r\n"
        "  Írásjelek:\r\n"
        "      (C=32) > 1 szóköz > 1\r\n"
        "     ,(C=44) > 1 \r\n"
        "Egyéb karakterek (CP1250 Windows kód):\r\n"
        "      nincs találat\r\n") +
      rule + "\r\n" +
      C(" SZÓSTATISZTIKA\r\n"
        "\r\n"
        "Szavak száma: 2/2\r\n"
        "\r\n"
        "  1. \tab          \t1\r\n"
        "  2. \tAb          \t1");
  EXPECT_EQ(ReportOf("Ab, ab"), expected);
}

// Only each case's keystroke line is looked for. The "¶" case counts one enter, while the CRLF in
// "a\r\nb" adds neither an enter nor a keystroke.
TEST(CharacterStatisticsReport, KeystrokesAndEnters) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"A…", "Leütésszám:  5 + 0 enter, összesen 5"},
      {"a¶b", "Leütésszám:  2 + 1 enter, összesen 3"},
      {"a\r\nb", "Leütésszám:  2 + 0 enter, összesen 2"},
      {"¤é?", "Leütésszám:  4 + 0 enter, összesen 4"},
  };
  for (const auto& c : cases) {
    const Lines lines = ReportLines(ReportOf(C(c.text)));
    EXPECT_NE(std::find(lines.begin(), lines.end(), C(c.line)), lines.end())
        << c.text;
  }
}

// Three display lines, one of them empty, give "Sorok száma: 3", although the text itself has only
// two lines.
TEST(CharacterStatisticsReport, LinesAndSyllablesComeFromTheDisplayLines) {
  StatisticsInput input;
  input.text = "alma s\r\nxy";
  input.display_lines = {"alma s", "xy", ""};
  input.work_lines = {"alma s", "xy"};
  const Lines lines = ReportLines(CharacterStatisticsReport(input));
  EXPECT_NE(std::find(lines.begin(), lines.end(), C("Sorok száma: 3")),
            lines.end());
  // The lone "s" after a space at the line's end is a syllable.
  EXPECT_NE(std::find(lines.begin(), lines.end(), C("Szótagszám:  3")),
            lines.end());
}

// Without punctuation the section holds a single "nincs találat" line, directly followed by the
// other-characters heading.
TEST(CharacterStatisticsReport, NoPunctuation) {
  EXPECT_EQ(LinesAfter(ReportOf("alma"), C("  Írásjelek:"), 2),
            (Lines{C("      nincs találat"),
                   C("Egyéb karakterek (CP1250 Windows kód):")}));
}

// Lower-case letters go five to a line, each item ends in a space, and the list ends with an empty
// line. "ő" is shown with its CP1250 code 245.
TEST(CharacterStatisticsReport, LettersFiveToALineAndOtherCharacters) {
  const std::string report = ReportOf(C("abcdefő<¶"));
  EXPECT_EQ(LinesAfter(report, C("  Kisbetűk:"), 3),
            (Lines{"a(C=97) > 1 b(C=98) > 1 c(C=99) > 1 d(C=100) > 1 "
                   "e(C=101) > 1 ",
                   C("f(C=102) > 1 ő(C=245) > 1 "), ""}));
  // "<" is one of the other characters; the paragraph mark is not counted.
  EXPECT_EQ(LinesAfter(report, C("Egyéb karakterek (CP1250 Windows kód):"), 2),
            (Lines{"     <( Code=60) > 1 (60)", std::string(61, '=')}));
}

// Each digit item is padded to ten characters: "7 > 12" takes four trailing spaces where "7 > 0"
// takes five.
TEST(CharacterStatisticsReport, DigitItemsArePaddedToTenCharacters) {
  const std::string report = ReportOf(std::string(12, '7'));
  EXPECT_EQ(LinesAfter(report, C("  Számok:"), 2),
            (Lines{"0 > 0     1 > 0     2 > 0     3 > 0     4 > 0     ",
                   "5 > 0     6 > 0     7 > 12    8 > 0     9 > 0     "}));
}

// The heading reads total words over distinct words: 3 words, of which "alma" twice. Trailing
// punctuation is not part of a word, and "Alma" is a word of its own.
TEST(CharacterStatisticsReport, WordsAreCountedCaseSensitively) {
  const std::string report = ReportOf("alma, alma. Alma!");
  EXPECT_EQ(LinesAfter(report, C(" SZÓSTATISZTIKA"), 5),
            (Lines{"", C("Szavak száma: 3/2"), "", "  1. \talma        \t2",
                   "  2. \tAlma        \t1"}));
}

// The lines holding only a space or nothing add no words. Words of up to 12 letters are padded to
// 12. The 13- and 14-letter words are padded to 15, so "tizenharmadik" gets two spaces and
// "abcdefghijklmn" gets one.
TEST(CharacterStatisticsReport, WordsInHungarianOrderWithTheirPadding) {
  StatisticsInput input;
  input.work_lines = {
      C("zebra ág; alma: csak"), " ", "", C("Ödön ok? cukor "), "tizenharmadik",
      "abcdefghijklmn"};
  const Lines words =
      LinesAfter(CharacterStatisticsReport(input), C("Szavak száma: 9/9"), 10);
  EXPECT_EQ(
      words,
      (Lines{"", C("  1. \tabcdefghijklmn \t1"), C("  2. \tág          \t1"),
             C("  3. \talma        \t1"), C("  4. \tcukor       \t1"),
             C("  5. \tcsak        \t1"), C("  6. \tok          \t1"),
             C("  7. \tÖdön        \t1"), C("  8. \ttizenharmadik  \t1"),
             C("  9. \tzebra       \t1")}));
}

// A 12-letter word takes no padding before the tab, and a 70-letter word is listed cut to its
// first 60 letters.
TEST(CharacterStatisticsReport, TwelveCharacterWordsAndLongWords) {
  StatisticsInput input;
  input.work_lines = {"abcdefghijkl " + std::string(70, 'q')};
  const Lines words =
      LinesAfter(CharacterStatisticsReport(input), C("Szavak száma: 2/2"), 3);
  EXPECT_EQ(words, (Lines{"", "  1. \tabcdefghijkl\t1",
                          "  2. \t" + std::string(60, 'q') + "\t1"}));
}

// 6000 distinct words plus 4500 repeats of w0 make 10500 words. Counting stops at 10000 words, so
// 4000 repeats count, and w0 totals 1 + 4000 = 4001. The distinct count stops at 5000.
TEST(CharacterStatisticsReport, WordAndDistinctWordLimits) {
  std::string line;
  for (int i = 0; i < 6000; ++i) line += "w" + std::to_string(i) + " ";
  for (int i = 0; i < 4500; ++i) line += "w0 ";
  StatisticsInput input;
  input.work_lines = {line};
  const Lines lines = ReportLines(CharacterStatisticsReport(input));
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), C("Szavak száma: 10000/5000")),
      lines.end());
  // The repeats up to the ten-thousandth word still count for "w0".
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  1. \tw0          \t4001"),
            lines.end());
}

struct OrderCase {
  const char* first;
  const char* second;
};

// Each pair is checked both ways, so every listed order is strict. The last pair puts digits
// before letters.
TEST(WordCollator, HungarianAlphabet) {
  const OrderCase cases[] = {
      // Accents only tell otherwise equal words apart.
      {"ár", "Az"},
      {"ár", "az"},
      {"az", "áz"},
      {"elő", "előd"},
      {"öt", "őt"},
      {"őr", "ötös"},
      {"kór", "kordé"},
      {"űr", "üveg"},
      {"ok", "Ödön"},
      // Digraphs are letters of their own, after their first letter.
      {"cukor", "csak"},
      {"cz", "cs"},
      {"dörög", "dzéta"},
      {"dzéta", "dzsungel"},
      {"dzsungel", "ebéd"},
      {"gumi", "gyár"},
      {"lusta", "lyuk"},
      {"nyak", "nyúl"},
      {"nyúl", "oda"},
      {"nulla", "nyak"},
      {"sült", "szél"},
      {"túl", "tyúk"},
      {"zuhany", "zsák"},
      // A long doubled digraph is the digraph twice.
      {"kasza", "kassza"},
      // Case breaks a tie only.
      {"alma", "Alma"},
      {"Alma", "almafa"},
      {"9", "a"},
  };
  const WordCollator collator;
  for (const OrderCase& c : cases) {
    EXPECT_TRUE(collator.Before(C(c.first), C(c.second)))
        << c.first << " < " << c.second;
    EXPECT_FALSE(collator.Before(C(c.second), C(c.first)))
        << c.second << " < " << c.first;
  }
}

// The cut falls two characters before the marker, which drops the CRLF ahead of it. A marker at
// the very start leaves nothing, and text without the marker comes back unchanged.
TEST(RemoveForeignMark, TakesTheTwoCharactersBeforeIt) {
  EXPECT_EQ(RemoveForeignMark(C("szöveg\r\nNem a Billoraban készült")),
            C("szöveg"));
  EXPECT_EQ(RemoveForeignMark(C("Nem a Billoraban készült")), "");
  EXPECT_EQ(RemoveForeignMark("alma\r\nkorte"), "alma\r\nkorte");
}

TEST(StatisticsTextStart, HeaderEndsAtTheFirstBlankLineBeforeText) {
  EXPECT_EQ(StatisticsTextStart({"Cim", "", "a", "b", "c"}), 3);
  EXPECT_EQ(StatisticsTextStart({"Cim", " ", "a", "b", "c"}), 3);
  EXPECT_EQ(StatisticsTextStart({"Cim", "", "", "a", "b", "c"}), 4);
  // The text would start on one of the last two lines.
  EXPECT_EQ(StatisticsTextStart({"Cim", "", "a", "b"}), std::nullopt);
  // Without any blank line there is no start.
  EXPECT_EQ(StatisticsTextStart({"a", "b", "c"}), std::nullopt);
  Lines late(14, "x");
  late.insert(late.end(), {"", "a", "b", "c"});
  EXPECT_EQ(StatisticsTextStart(late), std::nullopt);  // line 16
  late.erase(late.begin());
  EXPECT_EQ(StatisticsTextStart(late), 15);
}

}  // namespace
}  // namespace billora
