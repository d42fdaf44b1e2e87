/*
 * Tests the head lines written into a downloaded copy text and the codes derived from the download
 * time. It covers the fallback student name, the line joining name, class and category, the school
 * and teacher lines, and the download-time line. It also covers the time digits, the work code and
 * the practice upload id built from them. Expected texts go through U so accented words compare in
 * code page 1250.
 */
#include "engine/online/copy_text_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/online/copy_text_catalogue.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

TEST(StudentName, EmptyIsNamelessAndOneTrailingSpaceGoes) {
  // An empty field becomes "Nevtelen". Exactly one trailing space is removed, and leading spaces
  // stay.
  EXPECT_EQ(StudentNameFromField(""), "Nevtelen");
  EXPECT_EQ(StudentNameFromField("Kiss Anna "), "Kiss Anna");
  EXPECT_EQ(StudentNameFromField("Kiss Anna  "), "Kiss Anna ");
  EXPECT_EQ(StudentNameFromField(" Kiss"), " Kiss");
}

TEST(CopyTextHeader, LineOneNamesClassAndCategoryWithoutItsFullStop) {
  // The category list's second entry, as the user-data form offers it.
  const CategoryTable table =
      ParseCategoryList({"15;A;" + U("Kezdő"), "10;B;" + U("Haladó."), "end"});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(WritingMinutesText(table[1].minutes),
            U("- 10 perc  fog a rendelkezésedre állni."));

  // Name, class and category are joined with the label's final full stop dropped. A class of "-"
  // leaves the class part out.
  CopyTextHeaderInput input;
  input.name = U("Kiss Anna");
  input.class_name = "9.";
  input.category_label = table[1].label;
  EXPECT_EQ(
      CopyTextHeaderLines(input),
      std::vector<std::string>{U("Kiss Anna, Osztály: 9., Kategória: Haladó")});

  input.class_name = "-";
  EXPECT_EQ(CopyTextHeaderLines(input),
            std::vector<std::string>{U("Kiss Anna, Kategória: Haladó")});
}

TEST(CopyTextHeader, OnlyOneFullStopIsTakenFromTheLabel) {
  CopyTextHeaderInput input;
  input.name = "Nevtelen";
  input.class_name = "-";
  // The label ends in two full stops, and only one is removed.
  input.category_label = "Iskola 5-6. oszt..";
  EXPECT_EQ(CopyTextHeaderLines(input)[0],
            U("Nevtelen, Kategória: Iskola 5-6. oszt."));
}

TEST(CopyTextHeader, WithoutACategoryTheNameStandsAlone) {
  // With no category label, the school and the teacher each get a line of their own after the bare
  // name.
  CopyTextHeaderInput input;
  input.name = U("Kiss Anna");
  input.class_name = "9.";
  input.school = U("Bolyai Gimnázium");
  input.teacher = U("Nagy Éva");
  EXPECT_EQ(
      CopyTextHeaderLines(input),
      (std::vector<std::string>{U("Kiss Anna"), U("Isk:_Bolyai Gimnázium"),
                                U("Felkészítő tanár: Nagy Éva")}));
}

TEST(CopyTextHeader, DownloadTimeLine) {
  EXPECT_EQ(DownloadTimeLine("2024.03.15. 9:05:07"),
            U("Letöltés időpontja: 2024.03.15. 9:05:07"));
}

TEST(WorkCode, TimeDigitsRunTogetherWithoutTheYear) {
  // 15 March 2024, 9:05:07.250 in the default date-and-time text.
  const std::string digits = TimeDigits("2024.03.15. 9:05:07");
  // Month, day, hour, minute and second run together without the year. Hour 9 gives one digit and
  // hour 23 gives two.
  EXPECT_EQ(digits, "031590507");
  // A practice code is 1, then the digits, then the milliseconds 250. The upload id is GY- plus
  // the code's last eight characters, 90507250.
  EXPECT_EQ(DownloadWorkCode(digits, 250, false, ""), "1031590507250");
  EXPECT_EQ(PracticeUploadId("1031590507250"), "GY-90507250");
  EXPECT_EQ(TimeDigits("2024.12.31. 23:59:59"), "1231235959");
}

TEST(WorkCode, ACompetitionCodeEndsWithTheContestantIdsLastAndFirst) {
  // A competition code starts with 5 and ends with the id's last character 4, then its first
  // character P.
  EXPECT_EQ(DownloadWorkCode("031590507", 7, true, "P1234"),
            "50315905077"
            "4P");
  // Milliseconds are written without leading zeros.
  EXPECT_EQ(DownloadWorkCode("031590507", 0, false, "P1234"), "10315905070");
}

TEST(WorkCode, AShortCodeIsTakenWhole) {
  // A code shorter than eight characters is used whole. A text too short to hold a time gives no
  // digits.
  EXPECT_EQ(PracticeUploadId("1234"), "GY-1234");
  EXPECT_EQ(TimeDigits("2024"), "");
}

}  // namespace
}  // namespace billora
