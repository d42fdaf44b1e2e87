/*
 * Tests for the student-choice helpers. They cover turning menu captions into student names and
 * back, cutting stored student entries to fixed lengths, and stepping back in the calendar across
 * month and year ends. They also cover the search for the latest earlier daily file and the
 * wording of the messages shown to the user. The file search gets a fake existence check backed by
 * a std::set, so these tests touch no real disk.
 */
#include "engine/records/student_choice.h"

#include <gtest/gtest.h>

#include <set>

namespace billora {
namespace {

TEST(StudentChoice, CaptionsGiveTheNameBack) {
  // A single ampersand is dropped wherever it stands, so a caption with a marker letter gives the
  // plain name back.
  EXPECT_EQ(StudentOfCaption("&Kiss Anna"), "Kiss Anna");
  EXPECT_EQ(StudentOfCaption("Kiss &Anna"), "Kiss Anna");
  EXPECT_EQ(StudentOfCaption("Kiss Anna"), "Kiss Anna");
  // A literal ampersand is doubled so it is shown rather than taken as a marker, and the round
  // trip on the next line restores the single one.
  EXPECT_EQ(CaptionOfStudent("Kiss & Nagy"), "Kiss && Nagy");
  EXPECT_EQ(StudentOfCaption(CaptionOfStudent("Kiss & Nagy")), "Kiss & Nagy");
}

TEST(StudentChoice, StoredStudentsAreCut) {
  const std::vector<ClassStudent> stored =
      StoredStudents({{std::string(120, 'a'), "ABCDEFGHIJKL"}, {"Kis", "KA"}});
  // A 120-character name keeps 99 characters and a 12-letter monogram keeps 10, while an entry
  // within both limits is stored unchanged.
  EXPECT_EQ(stored[0].name.size(), 99u);
  EXPECT_EQ(stored[0].monogram, "ABCDEFGHIJ");
  EXPECT_EQ(stored[1], (ClassStudent{"Kis", "KA"}));
  EXPECT_EQ(StudentTitle("Kis Anna", "9.A"), "Kis Anna   9.A");
}

TEST(StudentChoice, DaysBeforeCrossMonthsAndYears) {
  // One day before the first of March gives the 29th of February in a leap year and the 28th
  // otherwise. Fourteen days back from the fifth of January reaches the 22nd of December of the
  // year before.
  EXPECT_EQ(DaysBefore({2024, 3, 1}, 1), (CalendarDay{2024, 2, 29}));
  EXPECT_EQ(DaysBefore({2023, 3, 1}, 1), (CalendarDay{2023, 2, 28}));
  EXPECT_EQ(DaysBefore({2025, 1, 5}, 14), (CalendarDay{2024, 12, 22}));
}

TEST(StudentChoice, LookBackFindsTheLatestDayWithinFourteen) {
  std::set<std::string> files;
  // The lambda holds files by reference, so each reassignment of the set below changes what the
  // search sees.
  auto exists = [&files](const std::string& path) {
    return files.count(path) > 0;
  };
  const CalendarDay today{2025, 1, 5};
  EXPECT_FALSE(FindRecentDailyFile("/s/", "/u/", "KP", today, exists));

  files = {"/s/0105KP.RTF"};  // today's own file is not an earlier day
  EXPECT_FALSE(FindRecentDailyFile("/s/", "/u/", "KP", today, exists));

  // Nearer days are tried first, so the 23rd wins over the 22nd, and a file with another monogram
  // is never a match.
  files = {"/s/1222KP.RTF", "/s/1223KP.RTF", "/s/0102NA.RTF"};
  auto found = FindRecentDailyFile("/s/", "/u/", "KP", today, exists);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, "/s/1223KP.RTF");
  // The year comes from stepping back across the year end, because the file name holds only month,
  // day and monogram.
  EXPECT_EQ(found->day, (CalendarDay{2024, 12, 23}));

  files = {"/s/1221KP.RTF"};  // 15 days back
  EXPECT_FALSE(FindRecentDailyFile("/s/", "/u/", "KP", today, exists));

  // The working copy counts when the shared one is missing; the shared
  // one wins on the same day.
  files = {"/u/0102KP.RTF"};
  EXPECT_EQ(FindRecentDailyFile("/s/", "/u/", "KP", today, exists)->path,
            "/u/0102KP.RTF");
  files = {"/u/0102KP.RTF", "/s/0102KP.RTF"};
  EXPECT_EQ(FindRecentDailyFile("/s/", "/u/", "KP", today, exists)->path,
            "/s/0102KP.RTF");
}

TEST(StudentChoice, Messages) {
  EXPECT_EQ(
      NotWorkedTodayMessage("Kis Anna", "/s/0105KA.RTF"),
      "\r\nKis Anna ma m\xE9g val\xF3sz\xEDn\xFBleg nem dolgozott.\r\n\r\n"
      "Az al\xE1"
      "bbi f\xE1jl nem tal\xE1lhat\xF3:\r\n\r\n/s/0105KA.RTF\r\n");
  EXPECT_EQ(LatestWorkMessage("Kis Anna", {2024, 3, 12}),
            "\r\nKis Anna legut\xF3"
            "bbi munk\xE1j\xE1nak d\xE1tuma: 03.12.\r\n");
  EXPECT_EQ(ModifiedInWordWarning("/s/x.RTF"),
            "Az al\xE1"
            "bbi f\xE1jl Wordben m\xF3"
            "dos\xEDtva:\r\n\r\n/s/x.RTF");
}

}  // namespace
}  // namespace billora
