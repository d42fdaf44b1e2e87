#include "engine/records/class_list.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

const std::vector<std::string> kFile = {"-9.A-",
                                        "Rododi P\xE9ter, RP",
                                        "Kis, AB",
                                        "",
                                        " ",
                                        "-9.B",
                                        "Nagy Anna, NA",
                                        "-10.C-",
                                        "Szab\xF3 \xC9va, SZE",
                                        "Kiss-Nagy Reza, KNA",
                                        "T\xF3th Ede, TE"};

TEST(ClassList, ClassesAndTheirStudents) {
  const std::vector<std::string> lines = ClassListLines(kFile);
  EXPECT_EQ(lines.size(), 9u);
  EXPECT_EQ(ClassNames(lines),
            (std::vector<std::string>{"9.A", "9.B", "10.C"}));
  EXPECT_EQ(
      StudentsOfClass(lines, "9.A"),
      (std::vector<ClassStudent>{{"Rododi P\xE9ter", "RP"}, {"Kis", "AB"}}));
  // Listed, but without its closing hyphen the class line is not found.
  EXPECT_TRUE(StudentsOfClass(lines, "9.B").empty());
  // A double name with a hyphen is a student like any other.
  EXPECT_EQ(StudentsOfClass(lines, "10.C"),
            (std::vector<ClassStudent>{{"Szab\xF3 \xC9va", "SZE"},
                                       {"Kiss-Nagy Reza", "KNA"},
                                       {"T\xF3th Ede", "TE"}}));
  EXPECT_TRUE(StudentsOfClass(lines, "11.D").empty());
}

TEST(ClassList, StudentLines) {
  EXPECT_EQ(StudentOfLine("Kis, AB"), (ClassStudent{"Kis", "AB"}));
  EXPECT_EQ(StudentOfLine("Kis,AB"), (ClassStudent{"Kis", "AB"}));
  EXPECT_EQ(StudentOfLine("Kis,  ABCD "), (ClassStudent{"Kis", " AB"}));
  EXPECT_EQ(StudentOfLine("Kis"), (ClassStudent{"Kis", ""}));
}

TEST(ClassList, MonogramRule) {
  EXPECT_EQ(AcceptedMonogram(" KP  "), "KP");
  EXPECT_EQ(AcceptedMonogram("SZE"), "SZE");
  EXPECT_FALSE(AcceptedMonogram("K"));
  EXPECT_FALSE(AcceptedMonogram("KPNA"));
  // Only one leading and two trailing spaces go; what stays counts.
  EXPECT_EQ(AcceptedMonogram("  KP"), " KP");
  EXPECT_FALSE(AcceptedMonogram("KP    "));
  EXPECT_FALSE(AcceptedMonogram(""));
}

TEST(ClassList, NewStudentGoesRightAfterTheClassLine) {
  const std::vector<std::string> written =
      WithNewStudent(kFile, "9.A", true, "\xDAj Elek", "UE");
  ASSERT_EQ(written.size(), kFile.size() + 1);
  EXPECT_EQ(written[0], "-9.A-");
  EXPECT_EQ(written[1], "\xDAj Elek, UE");
  EXPECT_EQ(written[2], kFile[1]);
  EXPECT_EQ(written.back(), kFile.back());
}

TEST(ClassList, NewClassIsAppended) {
  const std::vector<std::string> written =
      WithNewStudent(kFile, "12.E", false, "Vas Ida", "VI");
  ASSERT_EQ(written.size(), kFile.size() + 3);
  EXPECT_EQ(std::vector<std::string>(written.end() - 3, written.end()),
            (std::vector<std::string>{"-12.E-", "Vas Ida, VI", ""}));
  EXPECT_EQ(
      std::vector<std::string>(written.begin(), written.begin() + kFile.size()),
      kFile);
  // A missing file starts with the new class.
  EXPECT_EQ(WithNewStudent({}, "9.A", false, "Kis", "AB"),
            (std::vector<std::string>{"-9.A-", "Kis, AB", ""}));
}

TEST(ClassList, CapacitiesHold) {
  std::vector<std::string> file;
  for (int i = 0; i < 600; ++i) file.push_back("-" + std::to_string(i) + "-");
  const std::vector<std::string> lines = ClassListLines(file);
  EXPECT_EQ(lines.size(), kMaxClassListLines);
  EXPECT_EQ(ClassNames(lines).size(), kMaxClasses);
}

}  // namespace
}  // namespace billora
