/*
 * Tests the parsers and small lookups behind the copy-text catalogue: the category list of
 * minutes, code and label, the version file checked against the program's own version 2.8.2, the
 * practice-title list and its numbering, the per-language letters and numbers, and the sentence
 * naming the writing minutes. Inputs and expected texts go through U, so accented labels compare
 * byte for byte in code page 1250. Each test feeds lines straight to a parse or lookup function
 * and checks the table, struct or text it returns. Nothing here touches the network or the disk.
 */
#include "engine/online/copy_text_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Converts a UTF-8 literal into code page 1250, the encoding that parsed lists and expected texts
// are compared in. Without it, accented letters would differ byte for byte.
std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

// The fourth line is never read because "end" stops the list. Only the first two entries appear,
// as minutes 15 and 10 with codes A and B, and each label keeps its trailing full stop.
TEST(ParseCategoryList, ReadsMinutesCodeAndLabelUntilEnd) {
  const CategoryTable table = ParseCategoryList(
      {"15;A;" + U("Kezdő"), "10;B;" + U("Haladó."), "end", "20;C;Utána"});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0], (CategoryEntry{15, "A", U("Kezdő")}));
  EXPECT_EQ(table[1], (CategoryEntry{10, "B", U("Haladó.")}));
}

// Holds one line that ends the category list, with a name used both for the generated test name
// and for the failure message.
struct StopCase {
  const char* name;
  std::string line;
};

class CategoryListStop : public ::testing::TestWithParam<StopCase> {};

// The line in question stands second: the first entry is read, the list
// ends there.
TEST_P(CategoryListStop, EndsTheListAtThatLine) {
  // The third line "15;K;Kozep" is valid, so a size of 1 proves that the line under test, and not
  // the third line, ended the list.
  const CategoryTable table =
      ParseCategoryList({"10;T;Teszt", GetParam().line, "15;K;Kozep"});
  ASSERT_EQ(table.size(), 1u) << GetParam().name;
  EXPECT_EQ(table[0].code, "T");
}

// The cases are a blank line, the end word, zero minutes in one or two digits, three-digit
// minutes, no semicolon, a leading semicolon, non-digit minutes, an empty code, an empty label and
// nothing after the first semicolon.
INSTANTIATE_TEST_SUITE_P(
    Lines, CategoryListStop,
    ::testing::Values(StopCase{"empty", ""}, StopCase{"end", "end"},
                      StopCase{"zero_minutes", "0;A;Nulla"},
                      StopCase{"zero_zero", "00;A;Nulla"},
                      StopCase{"three_digits", "100;A;Sok"},
                      StopCase{"no_separator", "10 A Teszt"},
                      StopCase{"separator_first", ";A;Semmi"},
                      StopCase{"letter_minutes", "1x;A;Betu"},
                      StopCase{"empty_code", "10;;Cimke"},
                      StopCase{"empty_label", "10;A;"},
                      StopCase{"nothing_after", "10;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseCategoryList, OneSeparatorGivesTheSameCodeAndLabel) {
  // "5;Gyors" has a single semicolon, so the text after it serves as both code and label.
  const CategoryTable table = ParseCategoryList({"5;Gyors", "30;P;a;b"});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0], (CategoryEntry{5, "Gyors", "Gyors"}));
  // Only the second ";" separates code and label.
  EXPECT_EQ(table[1], (CategoryEntry{30, "P", "a;b"}));
}

TEST(ParseCategoryList, KeepsSeventeenEntriesOfFiftyCharacters) {
  std::vector<std::string> lines;
  // Builds twenty lines with 60-character codes and 55-character labels. Only the first 17 are
  // kept, the last with minutes 17, and code and label are each cut to 50 characters.
  for (int i = 1; i <= 20; ++i) {
    lines.push_back(std::to_string(i) + ";" + std::string(60, 'c') + ";" +
                    std::string(55, 'l'));
  }
  const CategoryTable table = ParseCategoryList(lines);
  ASSERT_EQ(table.size(), 17u);
  EXPECT_EQ(table.back().minutes, 17);
  EXPECT_EQ(table.back().code, std::string(50, 'c'));
  EXPECT_EQ(table.back().label, std::string(50, 'l'));
}

TEST(ParseCategoryList, AnEmptyListHasNoEntries) {
  // An empty input and an input that opens with "end" both give an empty table, and the entry
  // after "end" is ignored.
  EXPECT_TRUE(ParseCategoryList({}).empty());
  EXPECT_TRUE(ParseCategoryList({"end", "10;A;B"}).empty());
}

// Holds a version file's lines and whether the check should pass against the program version
// 2.8.2.
struct VersionCase {
  const char* name;
  std::vector<std::string> lines;
  bool passes;
};

class VersionFile : public ::testing::TestWithParam<VersionCase> {};

// A pass gives the fixed "rendben" status and no warning. A failure gives line two plus 2.8.2 as
// status, and a warning made of CRLF, line two with 2.8.2, a blank line, then line three with line
// one.
TEST_P(VersionFile, PassesWhenTheProgramVersionBeginsWithLineOne) {
  const VersionCase& c = GetParam();
  const VersionCheck check = CheckVersion(c.lines);
  if (c.passes) {
    EXPECT_EQ(check.status, U("Verziószám 2.8.2 rendben"));
    EXPECT_FALSE(check.warning.has_value());
  } else {
    // A missing second or third line counts as empty, which the one-line case relies on.
    const std::string line2 = c.lines.size() > 1 ? c.lines[1] : "";
    const std::string line3 = c.lines.size() > 2 ? c.lines[2] : "";
    EXPECT_EQ(check.status, line2 + " 2.8.2");
    ASSERT_TRUE(check.warning.has_value());
    EXPECT_EQ(*check.warning, "\r\n" + line2 + " 2.8.2\r\n\r\n" + line3 + " " +
                                  c.lines[0] + "\r\n");
  }
}

// "2.8.2", "2.8" and "2" pass. "2.8.3", "2.9", an empty first line and a lone "3.0" fail.
INSTANTIATE_TEST_SUITE_P(
    Lines, VersionFile,
    ::testing::Values(
        VersionCase{"same", {"2.8.2", "Sajat:", "Friss:"}, true},
        VersionCase{"major_minor", {"2.8", "Sajat:", "Friss:"}, true},
        VersionCase{"major", {"2", "Sajat:", "Friss:"}, true},
        VersionCase{"newer", {"2.8.3", "Sajat:", "Friss:"}, false},
        VersionCase{"other", {"2.9", "Sajat:", "Friss:"}, false},
        VersionCase{"empty_line_one", {"", "Sajat:", "Friss:"}, false},
        VersionCase{"one_line", {"3.0"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckVersion, ShowsTheServersTextsAroundBothVersions) {
  // With the server's accented texts, the warning puts the installed version 2.8.2 on one line and
  // the latest version 2.9 two lines later, each line ended by CRLF.
  const VersionCheck check = CheckVersion(
      {"2.9", U("A telepített program verziója:"), U("A legfrissebb verzió:")});
  EXPECT_EQ(check.status, U("A telepített program verziója: 2.8.2"));
  EXPECT_EQ(*check.warning, U("\r\nA telepített program verziója: 2.8.2\r\n\r\n"
                              "A legfrissebb verzió: 2.9\r\n"));
}

TEST(PracticeList, NumbersCountOnlyTheShownTitles) {
  // ShownTitles drops the empty second title. Indices into the shown titles, 0 to 2, give text
  // numbers 1 to 3; index 3, past the three shown titles, and index -1 both give kNoPracticeText.
  const PracticeList list =
      ParsePracticeList({"Elso szoveg", "", "Harmadik sor", "Negyedik"});
  EXPECT_EQ(list.titles.size(), 4u);
  EXPECT_EQ(
      list.ShownTitles(),
      (std::vector<std::string>{"Elso szoveg", "Harmadik sor", "Negyedik"}));
  EXPECT_EQ(PracticeTextNumber(list, 0), 1);
  EXPECT_EQ(PracticeTextNumber(list, 1), 2);
  EXPECT_EQ(PracticeTextNumber(list, 2), 3);
  EXPECT_EQ(PracticeTextNumber(list, 3), kNoPracticeText);
  EXPECT_EQ(PracticeTextNumber(list, -1), kNoPracticeText);
}

TEST(PracticeList, KeepsFiftyOneLinesOf255Characters) {
  // Sixty 300-character lines are cut down to 51 titles, each shortened to 255 characters.
  std::vector<std::string> lines(60, std::string(300, 't'));
  const PracticeList list = ParsePracticeList(lines);
  ASSERT_EQ(list.titles.size(), 51u);
  EXPECT_EQ(list.titles[50].size(), 255u);
}

TEST(TextLanguage, LettersSuffixesAndCompetitionNumbers) {
  struct Row {
    TextLanguage language;
    char letter;
    const char* suffix;
    int competition;
    const char* name;
  };
  // Each language has its own letter, the doubled letter as its list suffix, a competition text
  // number and a name. The competition letter is fixed at 'f' whatever the language.
  for (const Row& r : {Row{TextLanguage::kHungarian, 'f', "ff", 61, "magyar"},
                       Row{TextLanguage::kEnglish, 'a', "aa", 41, "angol"},
                       Row{TextLanguage::kGerman, 'n', "nn", 51, "nemet"}}) {
    EXPECT_EQ(LanguageLetter(r.language), r.letter);
    EXPECT_EQ(PracticeListSuffix(r.language), r.suffix);
    EXPECT_EQ(CompetitionTextNumber(r.language), r.competition);
    EXPECT_EQ(LanguageName(r.language), r.name);
  }
  EXPECT_EQ(kCompetitionLetter, 'f');
}

TEST(WritingMinutesText, NamesTheMinutesWithTwoSpaces) {
  // Two spaces follow "perc" whether the minutes have one digit or two.
  EXPECT_EQ(WritingMinutesText(10),
            U("- 10 perc  fog a rendelkezésedre állni."));
  EXPECT_EQ(WritingMinutesText(5), U("- 5 perc  fog a rendelkezésedre állni."));
}

}  // namespace
}  // namespace billora
