/*
 * Table-driven tests pin the pure decisions made around an etalon: which loader reads it, whether
 * it counts as plain text, what its progress file is called, and whether it is a task series, with
 * the question asked along the way. They also cover how the page margins and right indent follow
 * the longest line, and the exact message texts. Each table row feeds the function under test and
 * names its expected result, and a failing row prints its path or name.
 */
#include "engine/records/etalon_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

// One loader case: the etalon's path, whether its content was found to be RTF, and the loader
// expected for that pair.
struct LoaderRow {
  const char* path;
  bool is_rtf;
  EtalonLoader loader;
};

// The rows show that only an all-lowercase or all-uppercase ".txt" picks kDirect, so "Gyak.Txt"
// goes to kWordProcessor. RTF content makes any extension direct, and the extension is taken from
// the last path component only, so "/e.txt/gyak" has none.
TEST(EtalonChoice, LoaderByExtensionExactCaseOrRtfContent) {
  const LoaderRow rows[] = {
      {"/e/gyak.txt", false, EtalonLoader::kDirect},
      {"/e/GYAK.TXT", false, EtalonLoader::kDirect},
      {"/e/Gyak.Txt", false, EtalonLoader::kWordProcessor},
      {"/e/gyak.doc", false, EtalonLoader::kWordProcessor},
      {"/e/gyak.doc", true, EtalonLoader::kDirect},
      {"/e/gyak", false, EtalonLoader::kWordProcessor},
      {"/e.txt/gyak", false, EtalonLoader::kWordProcessor},
  };
  for (const LoaderRow& row : rows) {
    EXPECT_EQ(ChooseEtalonLoader(row.path, row.is_rtf), row.loader) << row.path;
  }
}

// Unlike the loader choice, any mix of case in "txt" counts here. A longer extension such as
// "txt2", or ".txt" on a folder, does not.
TEST(EtalonChoice, PlainTextIsAnyCaseOfTxt) {
  EXPECT_TRUE(IsPlainTextEtalon("a/b.txt"));
  EXPECT_TRUE(IsPlainTextEtalon("a/b.TxT"));
  EXPECT_FALSE(IsPlainTextEtalon("a/b.rtf"));
  EXPECT_FALSE(IsPlainTextEtalon("a/b.txt2"));
  EXPECT_FALSE(IsPlainTextEtalon("a.txt/b"));
}

// Only the last extension is replaced: "sor.1.txt" keeps its stem "sor.1" and becomes "sor.1.FSR".
// A name without an extension just gets ".FSR" appended.
TEST(EtalonChoice, ProgressFileTakesTheEtalonsName) {
  EXPECT_EQ(SeriesProgressFileName("/x/y/Feladat1.txt"), "Feladat1.FSR");
  EXPECT_EQ(SeriesProgressFileName("/x/y/sor.1.txt"), "sor.1.FSR");
  EXPECT_EQ(SeriesProgressFileName("/x/y/nev"), "nev.FSR");
}

// word1 and word2 set the scan's flags, and progress says a progress file exists. The answers are
// handed to the question callback in order, while series and questions are the expected result and
// the expected number of questions asked.
struct SeriesRow {
  const char* name;
  bool word1;
  bool word2;
  bool progress;
  std::vector<bool> answers;
  bool series;
  int questions;
};

TEST(EtalonChoice, TaskSeriesAsksForLineOneThenLineTwo) {
  const SeriesRow rows[] = {
      {"progress file, no question", true, false, true, {}, true, 0},
      {"line 1 confirmed", true, false, false, {true}, true, 1},
      {"line 1 refused, no word in 2", true, false, false, {false}, false, 1},
      {"line 1 refused, line 2 confirmed",
       true,
       true,
       false,
       {false, true},
       true,
       2},
      {"only line 2, refused", false, true, false, {false}, false, 1},
      {"progress file needs the word in line 1",
       false,
       true,
       true,
       {true},
       true,
       1},
      {"no word anywhere", false, false, true, {}, false, 0},
  };
  for (const SeriesRow& row : rows) {
    EtalonScan scan;
    scan.series_word_in_line1 = row.word1;
    scan.series_word_in_line2 = row.word2;
    std::vector<std::string> asked;
    // next walks the answers in order; once they run out, the callback answers false instead of
    // reading past the end.
    std::size_t next = 0;
    const bool series =
        IsTaskSeries(scan, row.progress, [&](std::string_view question) {
          asked.emplace_back(question);
          return next < row.answers.size() && row.answers[next++];
        });
    EXPECT_EQ(series, row.series) << row.name;
    EXPECT_EQ(static_cast<int>(asked.size()), row.questions) << row.name;
    for (const std::string& question : asked) {
      EXPECT_EQ(question, kTaskSeriesQuestion) << row.name;
    }
  }
}

// The longest line's length in characters, the current margins, and either the margins to switch
// to or nullopt when they stay.
struct MarginRow {
  int longest;
  PageMargins current;
  std::optional<PageMargins> result;
};

TEST(EtalonChoice, MarginsFollowTheLongestLine) {
  const PageMargins narrow{1.5, 1.0};
  const PageMargins wide{2.5, 2.0};
  // Traced through the rows: above 65 characters with left plus right at 4.5 or more (2.5 + 2.0),
  // the margins narrow to 1.5 + 1.0, while 4.4 stays. At 65 or less, a sum below 4.5 (1.5 + 1.0 =
  // 2.5, or 2.5 + 1.9 = 4.4) gets the wide defaults back, and 2.5 + 2.0 or 3.0 + 2.0 stay.
  const MarginRow rows[] = {
      {65, wide, std::nullopt},        // not above 65; the sum is not below 4.5
      {66, wide, narrow},              // above 65 with 4.5 cm
      {66, {2.4, 2.0}, std::nullopt},  // 4.4 cm is not wider than 4.4
      {66, {2.5, 1.9}, std::nullopt},
      {66, narrow, std::nullopt},  // a long line keeps narrow margins
      {65, narrow, wide},          // short lines get the defaults back
      {65, {2.5, 1.9}, wide},
      {40, {3.0, 2.0}, std::nullopt},
  };
  for (const MarginRow& row : rows) {
    EXPECT_EQ(MarginsForLongestLine(row.longest, row.current), row.result)
        << row.longest << " " << row.current.left_cm << "+"
        << row.current.right_cm;
  }
}

// The rows fit 33 units per centimetre taken off a 4.5 cm total. For 1.5 + 1.0 that is 100 - 33 ×
// 2 = 34, and for 2.0 + 2.0 it is 100 - 33 × 0.5 = 83.5, which rounds to 84.
TEST(EtalonChoice, RightIndentShrinksWithTheMargins) {
  EXPECT_EQ(RightIndentFor(100, {2.5, 2.0}), 100);
  EXPECT_EQ(RightIndentFor(100, {1.5, 1.0}), 34);
  EXPECT_EQ(RightIndentFor(100, {2.0, 2.0}), 84);  // 83.5 rounds away
}

// The expected texts are byte strings in the program's single-byte encoding with CR LF line ends,
// and the margins are printed with one decimal.
TEST(EtalonChoice, MessagesAsShown) {
  EXPECT_EQ(NewMarginsMessage({1.5, 1.0}),
            "\r\n\xDAj marg\xF3 be\xE1ll\xEDt\xE1sok:\r\n\r\n"
            "     bal marg\xF3   : 1.5 cm\r\n"
            "     jobb marg\xF3: 1.0 cm\r\n");
  EXPECT_EQ(StopwatchQuestion(10),
            "A stopper be\xE1ll\xEDt\xE1sa: 10 perc.\r\n\r\nMegfelel?");
  EXPECT_EQ(WorkToEvaluateQuestion("KA_1.rtf"),
            "\r\nA jav\xEDtand\xF3 dolgozat: KA_1.rtf");
}

}  // namespace
}  // namespace billora
