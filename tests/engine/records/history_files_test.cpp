/*
 * Checks the history-folder helpers against files made in a fresh scratch folder: listing one
 * extension, telling whether any day or progress file exists, choosing which folder to read,
 * reading the date of a student's day file and choosing the day file to preselect. The folder is
 * passed as text ending in a slash, and appending a name to it gives a folder that does not exist.
 * Parameterised cases cover date parsing and preselection, and each case name becomes the gtest
 * name.
 */
#include "engine/records/history_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder. root_ is a reference into scratch_, so scratch_ must stay
// declared first, because members are initialised in declaration order.
class HistoryFolderTest : public ::testing::Test {
 protected:
  // PathText converts the root, and the trailing slash is added because the helpers take the
  // folder as a prefix that file names are appended to.
  std::string Folder() const { return PathText(root_.string()) + "/"; }
  void Touch(const std::string& utf8_name) {
    // The temporary stream writes a short RTF body and closes at the end of the statement, so the
    // file exists and is complete before the next call.
    std::ofstream(root_ / utf8_name) << "{\\rtf2 x}";
  }

  test::ScratchFolder scratch_{"billora-history"};
  const fs::path& root_ = scratch_.path();
};

// Extension matching ignores case, so ".rtf" and ".RTF" are both listed. The result is sorted, so
// "0315KA.rtf" comes before "0316KA.RTF". A name that is only the extension, or a directory named
// like a file, is left out.
TEST_F(HistoryFolderTest, ListsTheFilesOfOneExtensionSortedInAnyCase) {
  Touch("0316KA.RTF");
  Touch("0315KA.rtf");
  Touch("Gépírás alapjai.FSR");
  Touch("jegyzet.txt");
  Touch(".RTF");
  fs::create_directories(root_ / "0101KA.RTF");  // a folder is no file

  EXPECT_EQ(FolderFileNames(Folder(), ".RTF"),
            (std::vector<std::string>{"0315KA.rtf", "0316KA.RTF"}));
  // ProgressNames gives the .FSR names without their extension, in CP1250. For that reason the
  // expected name is converted from UTF-8.
  EXPECT_EQ(ProgressNames(Folder()),
            std::vector<std::string>{Utf8ToCp1250("Gépírás alapjai")});
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(FolderFileNames(Folder() + "nincs/", ".RTF").empty());
}

TEST_F(HistoryFolderTest, SomethingToShowWithADayOrAProgressFile) {
  // An empty folder, or one holding only a .txt file, gives false. One .FSR progress file is
  // enough for true, and a missing folder gives false.
  EXPECT_FALSE(HasHistoryFiles(Folder()));
  Touch("jegyzet.txt");
  EXPECT_FALSE(HasHistoryFiles(Folder()));
  Touch("sor.FSR");
  EXPECT_TRUE(HasHistoryFiles(Folder()));
  EXPECT_FALSE(HasHistoryFiles(Folder() + "nincs/"));
}

TEST_F(HistoryFolderTest, AMissingStudentFolderFallsBackToTheWorkFolder) {
  // An existing student folder is kept as it is. A missing or empty one falls back to the work
  // folder plus "DOLGOZAT/", and a missing slash is added: "/adat" becomes "/adat/DOLGOZAT/".
  EXPECT_EQ(HistoryFolder(Folder(), "/adat/"), Folder());
  EXPECT_EQ(HistoryFolder(Folder() + "nincs/", "/adat/"), "/adat/DOLGOZAT/");
  EXPECT_EQ(HistoryFolder("", "/adat"), "/adat/DOLGOZAT/");
}

// name becomes the test name, and date is the expected "MM.DD." text.
struct DateCase {
  const char* name;
  const char* file_name;
  const char* monogram;
  const char* date;  // nullptr: not a day file of this student
};

class DayFileDateCase : public ::testing::TestWithParam<DateCase> {};

TEST_P(DayFileDateCase, DateOfTheStudentsDayFile) {
  const DateCase& c = GetParam();
  const std::optional<std::string> date = DayFileDate(c.file_name, c.monogram);
  if (c.date == nullptr) {
    // The streamed message is evaluated only when the expectation fails, so *date is read only
    // when a date was wrongly returned.
    EXPECT_FALSE(date) << *date;
  } else {
    EXPECT_EQ(date, std::optional<std::string>(c.date));
  }
}

// The four leading characters must all be digits, and the monogram must match exactly: "AB" and
// "KJA" are both rejected for "KJ". The extension is .RTF in any case, and an empty monogram
// matches nothing. For example, "1205TNR.RTF" with "TNR" gives "12.05.".
INSTANTIATE_TEST_SUITE_P(
    HistoryFiles, DayFileDateCase,
    ::testing::Values(DateCase{"Own", "0315KJ.RTF", "KJ", "03.15."},
                      DateCase{"ThreeLetters", "1205TNR.RTF", "TNR", "12.05."},
                      DateCase{"LowerCaseExtension", "0315KJ.rtf", "KJ",
                               "03.15."},
                      DateCase{"OtherMonogram", "0315AB.RTF", "KJ", nullptr},
                      DateCase{"LongerMonogram", "0315KJA.RTF", "KJ", nullptr},
                      DateCase{"NotADate", "03a5KJ.RTF", "KJ", nullptr},
                      DateCase{"OtherExtension", "0315KJ.TXT", "KJ", nullptr},
                      DateCase{"NoMonogram", "0315.RTF", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryFiles, MonthAndDayOfADayFile) {
  // The same name gives numbers instead of text: "1231KJ.RTF" gives month 12, day 31.
  EXPECT_EQ(DayFileMonthDay("1231KJ.RTF", "KJ"), (MonthDay{12, 31}));
}

struct PreselectCase {
  const char* name;
  std::vector<std::string> names;
  const char* today;
  bool today_exists;
  // index is the expected position in names, and -1 means no file is preselected.
  int index;
};

class PreselectDayCase : public ::testing::TestWithParam<PreselectCase> {};

TEST_P(PreselectDayCase, StartsOnTheDayBeforeToday) {
  const PreselectCase& c = GetParam();
  // In every case the expected index is the last name that sorts before today's name. In
  // "TodayNotListed", 0310KA and 0314KA sort before "0315KA.RTF" and 0315KB after it, giving 1.
  // The result is -1 when today's file is first or the list is empty.
  EXPECT_EQ(PreselectedDayFile(c.names, c.today, c.today_exists), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    HistoryFiles, PreselectDayCase,
    ::testing::Values(
        PreselectCase{"JustBeforeToday",
                      {"0310KA.RTF", "0314KA.RTF", "0315KA.RTF", "0315KB.RTF"},
                      "0315KA.RTF",
                      true,
                      1},
        PreselectCase{"TodayNotListed",
                      {"0310KA.RTF", "0314KA.RTF", "0315KB.RTF"},
                      "0315KA.RTF",
                      true,
                      1},
        PreselectCase{
            "TodayFirst", {"0315KA.RTF", "0316KB.RTF"}, "0315KA.RTF", true, -1},
        PreselectCase{"NoFileToday",
                      {"0310KA.RTF", "0314KA.RTF"},
                      "0315KA.RTF",
                      false,
                      1},
        PreselectCase{"EmptyList", {}, "0315KA.RTF", true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace billora
