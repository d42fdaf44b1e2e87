/*
 * Checks syllable counting, the joined syllable stream, the re-breaking of text into lines of a
 * chosen number of syllables, and the annotation and documents built on top of them. Code-page
 * lines go into CountSyllables and SyllableStream. The stream feeds RewrapBySyllables, whose lines
 * are measured again with CountSyllables. AnnotateSyllables combines header detection, re-breaking
 * and per-line or running figures into a SyllableAnnotation, which SyllableRewrapDocument and
 * SyllableCountDocument lay out as styled documents. Expectations are written in UTF-8 and
 * converted, so accented letters compare as the same bytes the code sees.
 */
#include "engine/measures/syllables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/syllable_rewrap.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

std::string C(const char* utf8) { return Utf8ToCp1250(utf8); }

// Converts a braced list line by line, so that whole documents can be written in UTF-8.
Lines C(std::initializer_list<const char*> utf8) {
  Lines lines;
  for (const char* line : utf8) lines.push_back(C(line));
  return lines;
}

struct CountCase {
  const char* line;
  int syllables;
};

TEST(CountSyllables, HungarianWords) {
  // Every vowel, accented or plain, counts as one syllable, while y, Y, ë and Ë count as none.
  // Digraphs and doubled consonants add nothing. A lone s counts only when a space comes before
  // it: "s alma" has two syllables, "alma s" three, "s" none and " s" one.
  const CountCase cases[] = {
      {"kutya", 2},       {"Árvíztűrő", 4},
      {"x s y", 1},       {"y", 0},
      {"Y", 0},           {"ëË", 0},
      {"s alma", 2},      {"alma s", 3},
      {"alma S", 3},      {"a S b", 2},
      {"alma sas", 3},    {"hosszú", 2},
      {"meggy", 1},       {"kassza", 2},
      {"dzsungel", 2},    {"hegygerinc", 3},
      {"asztal", 2},      {"faág", 2},
      {"ÁÄÉÍÓŐÖÚŰÜ", 10}, {"áäéíóőöúűü", 10},
      {"AEIOUaeiou", 10}, {"", 0},
      {"s", 0},           {" s", 1},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(CountSyllables(C(c.line)), c.syllables) << c.line;
  }
}

TEST(SyllableStream, JoinsHyphenatedWordsAndSeparatesLines) {
  // A space follows each line unless the stream already ends in one. An empty line therefore adds
  // a space only at the very start, and a line's own trailing space is not doubled.
  EXPECT_EQ(SyllableStream(C({"be-", "szél"})), C("beszél "));
  EXPECT_EQ(SyllableStream({"alma", "", "korte "}), "alma korte ");
  EXPECT_EQ(SyllableStream({"", "a"}), " a ");
  EXPECT_EQ(SyllableStream({"a", "", ""}), "a ");
}

TEST(SyllableStream, StopsAt32000Characters) {
  // Two lines of 20000 characters would need 40002 with their spaces; the stream is cut at 32000.
  const std::string line(20000, 'a');
  EXPECT_EQ(SyllableStream({line, line}).size(), 32000u);
}

struct RewrapCase {
  const char* why;
  int per_line;
  const char* stream;
  std::vector<const char*> lines;
};

TEST(RewrapBySyllables, ClosesEachLineAtASyllableBoundary) {
  // Each case forces a cut after one or two syllables so that a single boundary rule decides where
  // the line ends. A break inside a word ends the line with a hyphen, and a break at a space keeps
  // the space on that line. The "10 before 12" case shows that rule 10 is taken when both apply.
  // With five per line, "Piros alma, meggy" holds exactly five syllables, so it stays one line.
  const RewrapCase cases[] = {
      {"closed at the space", 2, "alma kutya ", {"alma ", "kutya"}},
      {"1: space next", 1, "ma te ", {"ma ", "te"}},
      {"2: vowel next", 1, "faág ", {"fa-", "ág"}},
      {"3: space after one consonant", 1, "ak te ", {"ak ", "te"}},
      {"4: two consonants end the word", 1, "ant te ", {"ant ", "te"}},
      {"5: consonant before a vowel", 1, "ako ", {"a-", "ko"}},
      {"6: digraph before a vowel", 1, "asza ", {"a-", "sza"}},
      {"7: two consonants before a vowel", 1, "akta ", {"ak-", "ta"}},
      {"8: digraph second", 1, "ansza ", {"an-", "sza"}},
      {"9: digraph third", 1, "antsza ", {"ant-", "sza"}},
      {"10: three consonants end the word", 1, "ands te ", {"ands ", "te"}},
      {"10 before 12: a full stop ends the word",
       1,
       "ant. te ",
       {"ant. ", "te"}},
      {"11: digraph first", 1, "asztal ", {"asz-", "tal"}},
      {"11 then 5", 1, "hegygerinc ", {"hegy-", "ge-", "rinc"}},
      {"13: otherwise", 1, "antra ", {"ant-", "ra"}},
      {"a lone s is a syllable", 2, "a s te ", {"a s ", "te"}},
      {"the last line keeps no trailing space", 5, "alma ", {"alma"}},
      {"a closing word without a further syllable stays whole",
       5,
       "Piros alma, meggy ",
       {"Piros alma, meggy"}},
      {"a tail without a syllable stays on the last line",
       2,
       "alma kutya 123 ",
       {"alma ", "kutya 123"}},
      {"a hyphen of the text ends the line",
       1,
       "Kiss-Nagy ",
       {"Kiss-", "Nagy"}},
      {"a full stop inside the cut word", 2, "Alma.Körte ", {"Alma.", "Körte"}},
  };
  for (const RewrapCase& c : cases) {
    Lines expected;
    for (const char* line : c.lines) expected.push_back(C(line));
    // The re-broken lines are in the code page, so each expected line is converted before the
    // vectors are compared.
    EXPECT_EQ(RewrapBySyllables(C(c.stream), c.per_line), expected) << c.why;
  }
}

// The word broken at every syllable boundary, as the re-broken lines show it.
std::string Hyphenated(const char* utf8) {
  std::string joined;
  // With one syllable a line, every line ends at a boundary. Joining the lines keeps the hyphens
  // the cuts added and gives the hyphenated word, for example "hegy-" + "ge-" + "rinc".
  for (const std::string& line : RewrapBySyllables(C(utf8), 1)) joined += line;
  return Cp1250ToUtf8(joined);
}

struct HyphenCase {
  const char* word;
  const char* hyphenated;
};

// Checked by hand against the Hungarian hyphenation LibreOffice uses
// (hyph_hu_HU); where it leaves a lone vowel unbroken at a word's edge
// ("í-ró", "fi-a-tal") the syllable boundary is still a break here, as every
// syllable of a line is counted.
TEST(RewrapBySyllables, BreaksHungarianWordsAtTheirSyllables) {
  // Besides the hyphen at each cut, a split doubled digraph is written out in full on both sides.
  // The 7-letter "asszony" therefore comes back as the 9 characters of "asz-szony".
  const HyphenCase cases[] = {
      // Long doubled digraphs are written out in full on both sides.
      {"asszony", "asz-szony"},
      {"hosszú", "hosz-szú"},
      {"könnyű", "köny-nyű"},
      {"faggyú", "fagy-gyú"},
      {"öccse", "öcs-cse"},
      {"poggyász", "pogy-gyász"},
      {"mennyi", "meny-nyi"},
      {"rozzsal", "rozs-zsal"},
      {"pettyes", "pety-tyes"},
      {"gallyak", "galy-lyak"},
      {"mellyel", "mely-lyel"},
      {"ponttyal", "ponty-tyal"},
      {"kassza", "kasz-sza"},
      {"tavasszal", "ta-vasz-szal"},
      {"hosszabb", "hosz-szabb"},
      {"asszonnyal", "asz-szony-nyal"},
      {"öccsével", "öcs-csé-vel"},
      {"briddzsel", "bridzs-dzsel"},
      {"eddzen", "edz-dzen"},
      {"ASSZONY", "ASZ-SZONY"},
      // dz and dzs are one letter each.
      {"madzag", "ma-dzag"},
      {"maharadzsa", "ma-ha-ra-dzsa"},
      {"bodza", "bo-dza"},
      {"lopódzik", "lo-pó-dzik"},
      // One syllable is never broken.
      {"meggy", "meggy"},
      {"gally", "gally"},
      {"bridzs", "bridzs"},
      {"rossz", "rossz"},
      {"szállj", "szállj"},
      // Plain clusters: the last consonant opens the next syllable.
      {"pattog", "pat-tog"},
      {"tollat", "tol-lat"},
      {"szobrász", "szob-rász"},
      {"kertje", "kert-je"},
      {"ablak", "ab-lak"},
      {"anyja", "any-ja"},
      {"fiatal", "fi-a-tal"},
      {"Kossuth", "Kos-suth"},
      // Compounds whose parts meet at a syllable boundary.
      {"hegygerinc", "hegy-ge-rinc"},
      {"jegygyűrű", "jegy-gyű-rű"},
      {"egészség", "e-gész-ség"},
      {"asztallap", "asz-tal-lap"},
      {"Árvíztűrő", "Ár-víz-tű-rő"},
      {"tyúkkal", "tyúk-kal"},
      {"íróasztal", "í-ró-asz-tal"},
  };
  for (const HyphenCase& c : cases) {
    EXPECT_EQ(Hyphenated(c.word), c.hyphenated) << c.word;
  }
}

TEST(RewrapBySyllables, EveryLineHoldsTheChosenNumberOfSyllables) {
  // Mixes split doubled digraphs, dzs, a lone s, commas and full stops, and ends in the same
  // one-syllable closing word as the rewrap cases.
  const std::string stream =
      C("Az asszony hosszú, könnyű faggyúgyertyát vett a maharadzsa "
        "boltjában, s meggyet ettek a gally alatt. Piros alma, meggy ");
  for (int per_line = 1; per_line <= 7; ++per_line) {
    const Lines lines = RewrapBySyllables(stream, per_line);
    ASSERT_FALSE(lines.empty());
    int total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A space is put in front so that a lone s opening a line counts as it does inside the
      // running text.
      const int count = CountSyllables(" " + lines[i]);
      total += count;
      // Only the last line may hold fewer syllables; every other line must hold exactly per_line.
      if (i + 1 < lines.size()) {
        EXPECT_EQ(count, per_line) << per_line << ": " << lines[i];
      }
    }
    // Re-breaking must neither lose nor add syllables over the whole text.
    EXPECT_EQ(total, CountSyllables(" " + stream)) << per_line;
    EXPECT_EQ(Cp1250ToUtf8(lines.back()).substr(lines.back().size() - 5),
              "meggy")
        << per_line;
  }
}

TEST(AnnotateSyllables, RebreaksTheTextAfterTheHeader) {
  const Lines document = C({"Cím", "", "alma kutya", "be-", "szél", "korte"});
  // With the first option set, the text after the header is re-broken at 2 syllables a line. The
  // header runs up to and includes the first empty line.
  const SyllableAnnotation a = AnnotateSyllables(document, {true, 2, true});
  EXPECT_EQ(a.header_lines, C({"Cím", ""}));
  // "be-" and "szél" are one word again before the text is broken.
  EXPECT_EQ(a.lines, C({"alma ", "kutya ", "beszél ", "korte"}));
  // Running totals: alma, kutya, beszél and korte add 2 each, giving 2, 4, 6, 8.
  EXPECT_EQ(a.figures, (std::vector<int>{2, 4, 6, 8}));
  // "beszél " is the longest line at seven code-page characters, its trailing space included.
  EXPECT_EQ(a.longest_line, 7);
}

TEST(AnnotateSyllables, StarLineStartsTheTextWithoutItsStar) {
  const SyllableAnnotation a =
      AnnotateSyllables({"Cim", "*alma", "korte", "szilva"}, {false, 20, true});
  EXPECT_EQ(a.header_lines, Lines{"Cim"});
  EXPECT_EQ(a.lines, (Lines{"alma", "korte", "szilva"}));
  EXPECT_EQ(a.figures, (std::vector<int>{2, 4, 6}));

  // A star line far down the document is text like the rest.
  Lines far(16, "alma");
  far.insert(far.end(), {"*korte", "szilva", "barack"});
  // A star line at index 16 is too far down to start the text, so there is no header and the line
  // stays as typed.
  const SyllableAnnotation b = AnnotateSyllables(far, {false, 20, true});
  EXPECT_TRUE(b.header_lines.empty());
  EXPECT_EQ(b.lines[16], "*korte");
}

TEST(AnnotateSyllables, HeaderTooFarDownMeansNoHeader) {
  // An empty line after sixteen text lines is too far down to end a header, so all 16 + 1 + 3 = 20
  // lines stay text.
  Lines document(16, "alma");
  document.push_back("");
  document.insert(document.end(), {"korte", "szilva", "barack"});
  const SyllableAnnotation a = AnnotateSyllables(document, {false, 20, false});
  EXPECT_TRUE(a.header_lines.empty());
  EXPECT_EQ(a.lines.size(), 20u);
}

TEST(AnnotateSyllables, EmptyLinesKeepTheFigure) {
  const Lines document = {"alma", "", "korte", "alma"};
  // With running totals the empty line repeats 2; per line it shows 0.
  EXPECT_EQ(AnnotateSyllables(document, {false, 20, true}).figures,
            (std::vector<int>{2, 2, 4, 6}));
  EXPECT_EQ(AnnotateSyllables(document, {false, 20, false}).figures,
            (std::vector<int>{2, 0, 2, 2}));
}

TEST(AnnotateSyllables, ClosingLinesAreDropped) {
  const SyllableAnnotation foreign = AnnotateSyllables(
      C({"alma", "korte", "", "Nem a Billoraban készült"}), {false, 20, true});
  EXPECT_EQ(foreign.lines, (Lines{"alma", "korte"}));

  const SyllableAnnotation blank =
      AnnotateSyllables({"alma", "korte", " "}, {false, 20, true});
  EXPECT_EQ(blank.lines, (Lines{"alma", "korte"}));

  // A last line without a syllable is text all the same: it stays, with no
  // new syllables in its figure.
  const SyllableAnnotation no_syllable =
      AnnotateSyllables({"alma", "korte", "xyz"}, {false, 20, false});
  EXPECT_EQ(no_syllable.lines, (Lines{"alma", "korte", "xyz"}));
  EXPECT_EQ(no_syllable.figures, (std::vector<int>{2, 2, 0}));
  const SyllableAnnotation running =
      AnnotateSyllables({"alma", "korte", "123"}, {false, 20, true});
  EXPECT_EQ(running.lines, (Lines{"alma", "korte", "123"}));
  // The running total carries 4 over the line without syllables.
  EXPECT_EQ(running.figures, (std::vector<int>{2, 4, 4}));
}

TEST(AnnotateSyllables, VeryLongLinesAreNotMeasured) {
  const SyllableAnnotation a = AnnotateSyllables(
      {std::string(115, 'a'), std::string(114, 'e')}, {false, 20, true});
  // The 115-character line is left out of the measure, so the 114-character line is the longest.
  EXPECT_EQ(a.longest_line, 114);
}

TEST(SyllableLongLineWarning, AboveSeventySixCharacters) {
  // At 76 characters there is no warning; from 77 the warning names the length and asks whether to
  // continue.
  EXPECT_FALSE(SyllableLongLineWarning(76));
  EXPECT_EQ(SyllableLongLineWarning(77),
            "A leghosszab sor 77 karaktert tartalmaz!\r\n\r\n"
            "Biztosan folytatni akarja?");
}

// Builds an annotation directly, so the document tests do not depend on the annotator's header and
// figure rules.
SyllableAnnotation Annotation(Lines header, Lines lines,
                              std::vector<int> figures, int longest) {
  SyllableAnnotation a;
  a.header_lines = std::move(header);
  a.lines = std::move(lines);
  a.figures = std::move(figures);
  a.longest_line = longest;
  return a;
}

TEST(SyllableRewrapDocument, HoldsEveryReBrokenLine) {
  const SyllableAnnotation a =
      Annotation({"Cim", ""}, {"alma ", "kutya ", "korte"}, {2, 4, 6}, 6);
  // A font size of 14 becomes 28 half-points in every run, and the page setup gets the margins
  // checked below.
  const StyledDocument document = SyllableRewrapDocument(a, 14, 1.5, 2.0);
  ASSERT_TRUE(document.page);
  EXPECT_EQ(*document.page, (PageSetup{1134, 567, 851, 1134}));
  // Paragraphs are joined with CR LF, header lines included, and the re-broken lines keep their
  // trailing spaces.
  EXPECT_EQ(PlainText(document), "Cim\r\n\r\nalma \r\nkutya \r\nkorte");
  for (const Paragraph& p : document.paragraphs) {
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].format.font, "Courier New");
    EXPECT_EQ(p.runs[0].format.half_points, 28);
    EXPECT_FALSE(p.runs[0].format.bold);
    EXPECT_FALSE(p.runs[0].format.italic);
  }
}

TEST(SyllableCountDocument, FiguresRightAlignedAndGroupedByFive) {
  const Lines lines = {"alma", "korte", "a", "", "szilva", "x", "ab"};
  const SyllableAnnotation a =
      Annotation({"Cim"}, lines, {2, 4, 5, 5, 7, 7, 10}, 6);
  const StyledDocument document = SyllableCountDocument(a, {}, 1.0, 1.0);
  // longest + 5 - length - figure digits spaces before the figure.
  EXPECT_EQ(PlainText(document),
            "Cim\r\n"
            "alma      2\r\n"
            "korte     4\r\n"
            "a         5\r\n"
            "          5\r\n"
            "szilva    7\r\n"
            "\r\n"
            "x         7\r\n"
            "ab       10");
  for (const Paragraph& p : document.paragraphs) {
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].format.font, "Courier New");
    EXPECT_EQ(p.runs[0].format.half_points, 22);
  }
  EXPECT_EQ(*document.page, (PageSetup{907, 567, 567, 567}));
}

TEST(SyllableCountDocument, TwoSpacesFewerWithoutRunningTotals) {
  // Without running totals the width is longest + 3, so "alma" gets 5 + 3 - 4 - 1 = 3 spaces
  // before its 2.
  const SyllableAnnotation a =
      Annotation({}, {"alma", "kutya", "a", "b", "alma"}, {2, 2, 1, 0, 2}, 5);
  const StyledDocument document =
      SyllableCountDocument(a, {true, 20, false}, 1.0, 1.0);
  // No empty paragraph after the fifth line when it is the last.
  EXPECT_EQ(PlainText(document),
            "alma   2\r\nkutya  2\r\na      1\r\nb      0\r\nalma   2");
}

TEST(SyllableCountDocument, LeftMarginNarrowsForLongLines) {
  const struct {
    int longest;
    int left_twips;
  } cases[] = {{66, 907}, {67, 737}, {68, 737}, {69, 624}};
  for (const auto& c : cases) {
    const SyllableAnnotation a = Annotation({}, {"a"}, {1}, c.longest);
    EXPECT_EQ(SyllableCountDocument(a, {}, 1.0, 1.0).page->left, c.left_twips)
        << c.longest;
  }
}

}  // namespace
}  // namespace billora
