#include "engine/measures/header_end.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "engine/text/display_lines.h"

namespace billora {
namespace {

struct HeaderCase {
  const char* name;
  const char* text;  // UTF-8 with CR LF line ends
  const char* rest;  // what follows the header end, UTF-8
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderEndTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderEndTest, TypedTextBeginsAfterTheHeader) {
  const std::string text = Utf8ToCp1250(GetParam().text);
  const std::size_t end = FindHeaderEnd(text, kTypingWidth);
  ASSERT_LE(end, text.size());
  EXPECT_EQ(Cp1250ToUtf8(text.substr(end)), GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderShapes, HeaderEndTest,
    testing::Values(
        HeaderCase{"NoBlankLineMeansNoHeader",
                   "Első sor\r\nMásodik sor\r\nHarmadik sor",
                   "Első sor\r\nMásodik sor\r\nHarmadik sor"},
        HeaderCase{"SecondLineBlankGivesOneLineHeader",
                   "Kovács Anna\r\n\r\nÁrvíztűrő tükörfúrógép\r\nmásodik sor",
                   "\n\r\nÁrvíztűrő tükörfúrógép\r\nmásodik sor"},
        HeaderCase{"BlankAtFiveAfterBlankAtTwoGivesFiveLines",
                   "Kovács Anna\r\n\r\nIsk:_Petőfi\r\nFelkészítő tanár: Kiss "
                   "Béla\r\n\r\nSzöveg\r\n",
                   "\nSzöveg\r\n"},
        HeaderCase{"BlanksAtThreeAndFourEndTheHeaderAtFour",
                   "Kovács Anna\r\nLetöltés időpontja: 2024.03.15\r\n\r\n\r\n"
                   "Szöveg eleje\r\n\r\nmásik bekezdés",
                   "\nSzöveg eleje\r\n\r\nmásik bekezdés"},
        HeaderCase{"BlanksAtOneAndTwoAreNotAPair",
                   "\r\n\r\nSor\r\nSor\r\n\r\nSzöveg", "\nSzöveg"},
        HeaderCase{"SpaceAndPilcrowLinesCountAsBlank",
                   "Cím\r\n \r\n¶\r\nSzöveg", "\nSzöveg"},
        HeaderCase{"LeadingStarOfTheFirstTextLineIsSkipped",
                   "Cím\r\n\r\n\r\n*Szöveg", "Szöveg"},
        HeaderCase{"StarInTheHeaderEndsItThere", "Cím * jel\r\n\r\nSzöveg",
                   " jel\r\n\r\nSzöveg"},
        HeaderCase{"FinalLineBreakMakesNoHeader",
                   "alma korte szilva\r\nalma korte szilva\r\nalma korte "
                   "szilva\r\n",
                   "alma korte szilva\r\nalma korte szilva\r\nalma korte "
                   "szilva\r\n"},
        HeaderCase{"BlankLinesBelowTheTextMakeNoHeader",
                   "Első sor\r\nMásodik sor\r\n\r\n \r\n",
                   "Első sor\r\nMásodik sor\r\n\r\n \r\n"},
        HeaderCase{"HeaderAboveTextThatEndsWithALineBreak",
                   "Kovács Anna\r\n\r\n\r\nSzöveg\r\n", "\nSzöveg\r\n"},
        HeaderCase{"LineTwelveIsNotTested",
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n"
                   "\r\nSzöveg",
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n"
                   "\r\nSzöveg"}),
    [](const testing::TestParamInfo<HeaderCase>& info) {
      return std::string(info.param.name);
    });

// A 70-character title wraps into two display lines, so the two empty lines
// after it are display lines 3 and 4 while the text holds only three CRs up
// to the end of the header.
TEST(HeaderEnd, SoftWrappedTitleLineCountsAsTwoLines) {
  const std::string title =
      "Kovács Anna   9.a                      2024.03.15 10:00:00 hétfő dél";
  const std::string typed =
      "Ez egy hosszú begépelt bekezdés, amely a gépelési szélességnél "
      "hosszabb, ezért több sorba tördelődik.";
  const std::string text = Utf8ToCp1250(title + "\r\n\r\n\r\n" + typed);
  ASSERT_EQ(WrapText(text, kTypingWidth).size(), 6u);

  const std::size_t end = FindHeaderEnd(text, kTypingWidth);
  EXPECT_EQ(Cp1250ToUtf8(text.substr(end)), "\n" + typed);
}

// The line scan walks the CR LF text: after several hard lines a wrapped
// header line must still be seen as wrapped, or the header would end one
// line too late.
TEST(HeaderEnd, WrappedLineAfterHardLinesKeepsItsPlace) {
  const std::string text = Utf8ToCp1250(
      "Kovács Anna, Kategória: Kezdő\r\n"
      "Isk:_Petőfi Sándor Gimnázium\r\n"
      "Felkészítő tanár: Dr. Nagyné Szabó Erzsébet Katalin, vezetőtanár, "
      "Budapest\r\n"
      "Letöltés időpontja: 2024.03.15 10:00:00\r\n"
      "\r\n"
      "\r\n"
      "Szöveg");
  ASSERT_EQ(WrapText(text, kTypingWidth).size(), 8u);

  EXPECT_EQ(Cp1250ToUtf8(text.substr(FindHeaderEnd(text, kTypingWidth))),
            "\n\r\nSzöveg");
}

TEST(HeaderEnd, TakesTheEditorsDisplayLines) {
  // The text shown in a narrow window: "Cím sor" takes two lines, so the
  // blank pair is lines 3 and 4.
  const std::string text = "C\xEDm sor\r\n\r\n\r\nSz\xF6veg";
  const std::vector<std::string> lines = {"C\xEDm ", "sor", "", "",
                                          "Sz\xF6veg"};
  EXPECT_EQ(text.substr(FindHeaderEnd(lines, text)), "\nSz\xF6veg");
}

TEST(HeaderEnd, EmptyTextHasNoHeader) {
  EXPECT_EQ(FindHeaderEnd("", kTypingWidth), 0u);
  EXPECT_EQ(FindHeaderEnd(std::vector<std::string>{}, ""), 0u);
}

}  // namespace
}  // namespace billora
