/*
 * Tests the builders of folder and file names for classes, students and users, along with the
 * date, evaluation-copy and monogram helpers. Name inputs are written here in UTF-8, converted
 * with Utf8ToCp1250 before the call, and the result is converted back with Cp1250ToUtf8. Length
 * cuts therefore count CP1250 bytes, where an accented letter is one byte: "Óvónőképző" keeps
 * eight letters, "Óvónőkép". Parameterised suites feed NameCase and StudentCase rows to the name
 * rules. A closing test builds every short name over a small alphabet and checks each result
 * against all three rules.
 */
#include "engine/records/work_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

using std::chrono::April;
using std::chrono::December;
using std::chrono::January;
using std::chrono::March;
using std::chrono::November;
using std::chrono::year;

// One row of the class-folder table: the raw name and the folder name expected back, both compared
// after the CP1250 round trip.
struct NameCase {
  const char* input;     // UTF-8
  const char* expected;  // UTF-8
};

// gtest finds this PrintTo overload and uses it to show a failing row by its input instead of as a
// byte dump.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << '"' << c.input << '"';
}

class ClassFolder : public testing::TestWithParam<NameCase> {};

// The rows show the rule: double quote, asterisk, angle brackets, question mark, backslash, bar,
// slash and space become underscores, while full stops and colons stay; the result is then cut to
// eight, so the nine special characters of one row give eight underscores.
TEST_P(ClassFolder, ReplacesForbiddenCharactersAndCutsToEight) {
  EXPECT_EQ(Cp1250ToUtf8(ClassFolderName(Utf8ToCp1250(GetParam().input))),
            GetParam().expected);
}

// A name made only of one or two full stops has them replaced, while dots beside other characters
// stay, as in "9." and "a_.._b".
INSTANTIATE_TEST_SUITE_P(
    Names, ClassFolder,
    testing::Values(NameCase{"9/A osztály", "9_A_oszt"}, NameCase{"9.A", "9.A"},
                    NameCase{"9.", "9."}, NameCase{"Esti:12", "Esti:12"},
                    NameCase{"Óvónőképző", "Óvónőkép"},
                    NameCase{"\" *<>?\\|/", "________"},
                    NameCase{"a\\..\\b", "a_.._b"},
                    // Names that would leave the DOLGOZAT folder.
                    NameCase{"..", "__"}, NameCase{".", "_"}));

// long_names selects the long rule, whose rows keep the whole name with spaces turned to
// underscores, up to 16 characters as "Kiss_Reza_Mária_" shows.
struct StudentCase {
  const char* input;  // UTF-8
  bool long_names;
  const char* expected;  // UTF-8
};

void PrintTo(const StudentCase& c, std::ostream* os) {
  *os << '"' << c.input << '"' << (c.long_names ? " long" : " short");
}

class StudentFolder : public testing::TestWithParam<StudentCase> {};

// Under the short rule the name splits at its first inner space: up to four characters of the
// first part, then the rest fills up to eight, so "Kovacs Peter" gives "Kova" + "Pete" and "Li
// Xiaoming" gives "Li" + "Xiaomi"; later spaces are replaced, as in "KissR_Má".
TEST_P(StudentFolder, FollowsTheNamingRule) {
  const StudentCase& c = GetParam();
  EXPECT_EQ(
      Cp1250ToUtf8(StudentFolderName(Utf8ToCp1250(c.input), c.long_names)),
      c.expected);
}

// " .. " loses one space from each end, leaving "..", which is then replaced like the class-folder
// case.
INSTANTIATE_TEST_SUITE_P(
    ShortNames, StudentFolder,
    testing::Values(
        StudentCase{"Kovacs Peter", false, "KovaPete"},
        // Accented letters stay, like every byte above 127.
        StudentCase{"Kovács Péter", false, "KováPéte"},
        StudentCase{"Rododi Péter", false, "RodoPéte"},
        StudentCase{"Nagy Éva", false, "NagyÉva"},
        StudentCase{"Kiss Reza Mária", false, "KissReza"},
        StudentCase{"A B", false, "AB"},
        StudentCase{"Li Xiaoming", false, "LiXiaomi"},
        StudentCase{"Abcdefghijklmno", false, "Abcdefgh"},
        StudentCase{" Kiss Anna ", false, "KissAnna"},
        // Only one space goes from each end; a space left at an end does
        // not split the name.
        StudentCase{"  Kiss Anna", false, "_KisAnna"},
        StudentCase{"Kiss  ", false, "Kiss_"},
        StudentCase{"Kiss R Mária", false, "KissR_Má"},
        StudentCase{"Kis/Nagy Bea", false, "Kis_Bea"},
        StudentCase{"X", false, "X"},
        // One character keeps its spaces, but a space is still replaced.
        StudentCase{" ", false, "_"}, StudentCase{"..", false, "__"},
        StudentCase{" .. ", false, "__"}));

// "../../Windows" keeps its dots because only the slashes change, leaving one name with no
// separator; " . " trims to ".", which becomes "_".
INSTANTIATE_TEST_SUITE_P(
    LongNames, StudentFolder,
    testing::Values(StudentCase{"Kovács Péter", true, "Kovács_Péter"},
                    StudentCase{" Nagy Éva ", true, "Nagy_Éva"},
                    StudentCase{"Kiss Reza Mária Terézia", true,
                                "Kiss_Reza_Mária_"},
                    StudentCase{"../../Windows", true, ".._.._Windows"},
                    StudentCase{" . ", true, "_"}));

// Every name over a small hostile alphabet stays one name inside its
// folder and within its length (an empty name adds no folder level).
TEST(FolderNames, NoNameLeavesItsFolder) {
  // Full stop, both separators and space are the characters the name rules treat specially; the
  // letter stands for any ordinary one.
  const std::string alphabet = "./\\ a";
  std::vector<std::string> names = {""};
  // Each pass extends only the names one shorter than the current length, so after four passes
  // names holds every string of length 0 to 4: 1 + 5 + 25 + 125 + 625 = 781.
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& name : names) {
      if (static_cast<int>(name.size()) != length - 1) continue;
      for (char c : alphabet) longer.push_back(name + c);
    }
    // The new names are appended only after the inner loop, so the range-for over names never runs
    // while an insert could reallocate the vector.
    names.insert(names.end(), longer.begin(), longer.end());
  }
  for (const std::string& name : names) {
    for (const std::string& folder :
         {ClassFolderName(name), StudentFolderName(name, false),
          StudentFolderName(name, true)}) {
      // SCOPED_TRACE puts the input and its result into any failure message below.
      SCOPED_TRACE("\"" + name + "\" -> \"" + folder + "\"");
      EXPECT_NE(folder, ".");
      EXPECT_NE(folder, "..");
      EXPECT_EQ(folder.find_first_of("/\\"), std::string::npos);
      // The long student limit is the largest bound, so it also caps the short and class names.
      EXPECT_LE(folder.size(), kLongStudentFolderNameLength);
    }
  }
}

// Unlike the student rule there is no split at a space: the space becomes an underscore and the
// name is cut to eight; an empty name stays empty.
TEST(ShortUserName, CutsToEightAndKeepsFullStops) {
  EXPECT_EQ(ShortUserName("ab.cd ef/gh"), "ab.cd_ef");
  EXPECT_EQ(ShortUserName("kovacs"), "kovacs");
  EXPECT_EQ(ShortUserName("a|b<c>d?"), "a_b_c_d_");
  EXPECT_EQ(ShortUserName(""), "");
}

// Only month and day, each zero-padded to two digits; the year does not appear, so April / 7 gives
// "0407".
TEST(DatePart, MonthAndDayInTwoDigits) {
  EXPECT_EQ(DatePart(year{2024} / March / 15), "0315");
  EXPECT_EQ(DatePart(year{2024} / April / 7), "0407");
  EXPECT_EQ(DatePart(year{2023} / December / 31), "1231");
  EXPECT_EQ(DatePart(year{2025} / January / 1), "0101");
  EXPECT_EQ(DatePart(year{2024} / November / 3), "1103");
}

// Monogram, underscore, copy number and ".rtf"; separators in the monogram become underscores but
// its spaces stay, so "../" gives "..__1.rtf".
TEST(EvaluationCopyName, MonogramNumberAndExtension) {
  EXPECT_EQ(EvaluationCopyName("KP", 1), "KP_1.rtf");
  EXPECT_EQ(EvaluationCopyName("KP", 12), "KP_12.rtf");
  EXPECT_EQ(EvaluationCopyName("TNR", 3), "TNR_3.rtf");
  EXPECT_EQ(EvaluationCopyName("../", 1), "..__1.rtf");
  EXPECT_EQ(EvaluationCopyName("K P", 1), "K P_1.rtf");
}

// In teacher mode the given monogram is ignored and TNR is used.
TEST(WorkMonogram, TeacherModeUsesTnr) {
  EXPECT_EQ(WorkMonogram(true, "KP"), "TNR");
  EXPECT_EQ(WorkMonogram(false, "KP"), "KP");
}

}  // namespace
}  // namespace billora
