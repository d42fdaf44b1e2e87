/*
 * Checks the pure naming rules of the storage layout. These cover the monogram made from a login
 * name, the anonymous identity, the daily and export file names, the student folders, the
 * installed data folder and the companion files of the work file. Unsafe characters are replaced
 * with underscores wherever a name becomes a path part, so no part can step out of its folder. One
 * test changes the C locale and restores it at the end, because the export date must not depend on
 * it.
 */
#include "engine/shell/storage_layout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// One login and the monogram expected from it.
struct MonogramCase {
  std::string login;
  std::string expected;
};

// This fixture only carries the parameter type.
class DefaultMonogramTest : public ::testing::TestWithParam<MonogramCase> {};

// At most eight characters are kept. Dot, space, slash, quote, *, <, >, ?, backslash and | become
// underscores, while colon, hyphen and underscore stay. An embedded NUL ends the name, so
// "ab\0cdefgh" gives "ab". Accented letters count as one character each because the text is
// CP1250.
TEST_P(DefaultMonogramTest, TakesEightCharactersWithUnsafeOnesReplaced) {
  EXPECT_EQ(DefaultMonogram(GetParam().login), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Logins, DefaultMonogramTest,
    ::testing::Values(MonogramCase{"ab.cd ef/gh", "ab_cd_ef"},
                      MonogramCase{"kovacs", "kovacs"},
                      MonogramCase{"a\"*<>?\\|", "a_______"},
                      MonogramCase{"d:x-y_z", "d:x-y_z"},
                      MonogramCase{Utf8ToCp1250("Gábor.Éva"),
                                   Utf8ToCp1250("Gábor_Év")},
                      MonogramCase{std::string("ab\0cdefgh", 9), "ab"},
                      MonogramCase{"", ""}));

// Class and name are the ASCII placeholders, and only the title carries the accented form. Both
// monogram fields start as the login's default monogram.
TEST(StorageLayout, AnonymousIdentityUsesTheDefaultMonogram) {
  const StudentIdentity identity = DefaultIdentity("kovacs");
  EXPECT_EQ(identity.student_class, "Noname");
  EXPECT_EQ(identity.student_name, "Nevtelen");
  EXPECT_EQ(identity.title_name, Utf8ToCp1250("Névtelen"));
  EXPECT_EQ(identity.monogram, "kovacs");
  EXPECT_EQ(identity.default_monogram, "kovacs");
}

// Month and day are two digits each (4, 7 gives "0407"), and the year is not used. A slash in the
// monogram becomes an underscore, but dots stay, so ".." gives "0102...RTF".
TEST(StorageLayout, DailyFileNameIsMonthDayAndMonogram) {
  EXPECT_EQ(DailyFileName(11, 3, "kovacs"), "1103kovacs.RTF");
  EXPECT_EQ(DailyFileName(4, 7, "KP"), "0407KP.RTF");
  EXPECT_EQ(DailyFileName(12, 25, "a/b"), "1225a_b.RTF");
  EXPECT_EQ(DailyFileName(1, 2, ".."), "0102...RTF");
}

// The same name, 1103KP.RTF from November 3, is appended to the user work folder and the shared
// student folder. Both folders already end in a separator.
TEST(StorageLayout, DailyFilesGoToBothStudentFolders) {
  StorageLayout layout;
  layout.user_work_folder = "/t/Billora/9A/KovaPete/";
  layout.student_folder = "/d/DOLGOZAT/9A/KovaPete/";
  SetDailyFiles("KP", StorageDate{2024, 11, 3}, layout);
  EXPECT_EQ(layout.daily_file, "/t/Billora/9A/KovaPete/1103KP.RTF");
  EXPECT_EQ(layout.shared_daily_file, "/d/DOLGOZAT/9A/KovaPete/1103KP.RTF");
}

// The last character is dropped whatever it is: the final dot of "2024.11.03.", but the "4" of
// "11/3/2024". Slashes become hyphens, and an empty date leaves only "_E.TXT".
TEST(StorageLayout, ExportFileDropsTheDatesLastCharacter) {
  EXPECT_EQ(ExportFilePath("/d/", "2024.11.03."), "/d/EXPORT/2024.11.03_E.TXT");
  EXPECT_EQ(ExportFilePath("/d/", "2024. 11. 03."),
            "/d/EXPORT/2024. 11. 03_E.TXT");
  // A date format with slashes must not open sub-folders.
  EXPECT_EQ(ExportFilePath("/d/", "11/3/2024"), "/d/EXPORT/11-3-202_E.TXT");
  EXPECT_EQ(ExportFilePath("/d/", ""), "/d/EXPORT/_E.TXT");
}

// A day's register is named by its numbers as a Hungarian system writes
// them, whichever C locale is in force.
TEST(StorageLayout, ExportFileOfADayIsItsHungarianShortDate) {
  // The current locale's name is copied at once, because setlocale's returned text may change with
  // the next setlocale call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale :
       {"C", "en_US.UTF-8", "de_DE.UTF-8", "hu_HU.UTF-8"}) {
    // A locale the machine lacks leaves the current one.
    std::setlocale(LC_ALL, locale);
    // The date is written as "yyyy. mm. dd" with zero-padded fields, so 2031-1-5 becomes "2031.
    // 01. 05", in every locale tried.
    EXPECT_EQ(ExportFilePath("/d/", StorageDate{2026, 12, 13}),
              "/d/EXPORT/2026. 12. 13_E.TXT")
        << locale;
    EXPECT_EQ(ExportFilePath("/d/", StorageDate{2027, 12, 13}),
              "/d/EXPORT/2027. 12. 13_E.TXT")
        << locale;
    EXPECT_EQ(ExportFilePath("/d/", StorageDate{2031, 1, 5}),
              "/d/EXPORT/2031. 01. 05_E.TXT")
        << locale;
  }
  // Restores the locale so later tests do not run under the last one set.
  std::setlocale(LC_ALL, before.c_str());
}

// Folder names are used as given, dots and CP1250 letters included, each followed by a separator.
TEST(StorageLayout, StudentFoldersAreBuiltFromTheFolderNames) {
  EXPECT_EQ(UserWorkFolderFor("/t/", "9.A", "KovaPete"),
            "/t/Billora/9.A/KovaPete/");
  EXPECT_EQ(StudentFolderFor("/d/", "Noname", "Nevtelen"),
            "/d/DOLGOZAT/Noname/Nevtelen/");
  EXPECT_EQ(StudentFolderFor("/d/", "9A", "Nagy\xC9va"),
            "/d/DOLGOZAT/9A/Nagy\xC9va/");
}

// A name that is wholly "." or ".." has each dot replaced, while ".." inside "../.." stays and
// only the slash becomes "_". Backslash and NUL also become underscores, and an empty name becomes
// "_".
TEST(StorageLayout, StudentFoldersCannotLeaveTheirTrees) {
  EXPECT_EQ(StudentFolderFor("/d/", "..", ".."), "/d/DOLGOZAT/__/__/");
  // An empty class or student name never doubles a separator.
  EXPECT_EQ(StudentFolderFor("/d/", "", "KovaPete"), "/d/DOLGOZAT/_/KovaPete/");
  EXPECT_EQ(UserWorkFolderFor("/t/", "9A", ""), "/t/Billora/9A/_/");
  EXPECT_EQ(UserWorkFolderFor("/t/", "../..", "a\\b"), "/t/Billora/.._../a_b/");
  EXPECT_EQ(StudentFolderFor("/d/", std::string("9A\0/x", 5), "."),
            "/d/DOLGOZAT/9A__x/_/");
}

// The data folder is share/billora/ beside the program folder's parent, and repeated trailing
// slashes are ignored. A program folder with no parent ("/") or with a relative path gives an
// empty result.
TEST(StorageLayout, InstalledDataFolderIsBesideTheProgramsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/", "/usr/share/billora/"},
      {"/usr/bin", "/usr/share/billora/"},
      // A package unpacked under another root finds its own data.
      {"/tmp/root/usr/bin//", "/tmp/root/usr/share/billora/"},
      {"/opt/billora/bin/", "/opt/billora/share/billora/"},
      {"/bin/", "/share/billora/"},
      {"/", ""},
      {"", ""},
      {"bin", ""},
  };
  // The program folder is streamed so a failing row is named.
  for (const auto& [program_folder, expected] : cases) {
    EXPECT_EQ(InstalledDataFolder(program_folder), expected) << program_folder;
  }
}

// Each companion keeps the work file's folder and stem and only swaps the extension.
TEST(StorageLayout, WorkCompanionsShareTheWorkFilesName) {
  const std::string work_file = "/t/Temp.RTF";
  EXPECT_EQ(WorkCompanion(work_file, kWorkTextExtension), "/t/Temp.txt");
  EXPECT_EQ(WorkCompanion(work_file, kWorkDatExtension), "/t/Temp.dat");
  EXPECT_EQ(WorkCompanion(work_file, kWorkDtExtension), "/t/Temp.dt");
  EXPECT_EQ(WorkCompanion(work_file, kWorkPackageExtension), "/t/Temp.bin");
  EXPECT_EQ(WorkCompanion(work_file, kWorkKzbExtension), "/t/Temp.kzb");
  EXPECT_EQ(WorkCompanion(work_file, kWorkTmpExtension), "/t/Temp.tmp");
}

}  // namespace
}  // namespace billora
