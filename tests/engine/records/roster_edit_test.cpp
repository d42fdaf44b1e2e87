/*
 * Tests the class-list editor's checks. Each line is judged as a class header "-name-", a student
 * "Name, MONOGRAM", a skipped blank, or one of several faulty kinds. Faulty kinds map to CP1250
 * warning texts. RosterWarnings collects those texts in line order, adding repeated monograms and
 * clashing student folder names within one class. PlanRosterFolders turns the list into class and
 * student folders under DOLGOZAT, asking for each class only once.
 */
#include "engine/records/roster_edit.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

// One input line and the kind CheckRosterLine must give it.
struct LineCase {
  const char* line;
  RosterLineKind kind;
};

TEST(RosterEdit, EveryLineIsJudged) {
  // One trailing space is dropped before judging, which makes "-9.A- " a class and turns "K  "
  // into the two-character monogram "K ". A single space is skipped, but two spaces count as a
  // leading space. A comma without a following space, or a one-character monogram, gives
  // kNoMonogram. "--" is a class with an empty name.
  const LineCase cases[] = {
      {"", RosterLineKind::kSkipped},
      {" ", RosterLineKind::kSkipped},
      {"-9.A-", RosterLineKind::kClass},
      {"-9.A- ", RosterLineKind::kClass},  // one trailing space goes
      {"--", RosterLineKind::kClass},
      {"-", RosterLineKind::kShort},
      {"-9.A", RosterLineKind::kShort},  // the editing needs the closing "-"
      {"-10.ABC", RosterLineKind::kNoMonogram},
      {" Kis, AB", RosterLineKind::kLeadingSpace},
      {"  ", RosterLineKind::kLeadingSpace},
      {"Kis, AB", RosterLineKind::kStudent},
      {"Kis, AB ", RosterLineKind::kStudent},
      {"Rododi P\xE9ter, RP", RosterLineKind::kStudent},
      {"Kiss-Nagy Reza, KNA", RosterLineKind::kStudent},
      {"Ab, C", RosterLineKind::kShort},
      {"Kis,AB", RosterLineKind::kNoMonogram},
      {"Kiss,AB", RosterLineKind::kNoMonogram},
      {"Kiss Anna, K", RosterLineKind::kNoMonogram},
      {"Kiss Anna, K  ", RosterLineKind::kStudent},  // "K " counts two
      {"Kiss Anna KA", RosterLineKind::kNoMonogram},
  };
  for (const LineCase& c : cases) {
    // The line is shown in quotes so its spaces are visible when a case fails.
    EXPECT_EQ(CheckRosterLine(c.line).kind, c.kind) << '"' << c.line << '"';
  }
}

TEST(RosterEdit, MessagesOfFaultyLines) {
  // The message is a heading for the kind, CRLF, the line and CRLF. The leading space stays in the
  // shown line, while "Ab, C " loses its trailing space.
  EXPECT_EQ(RosterLineMessage(CheckRosterLine(" Kis, AB")),
            "Hib\xE1s, sz\xF3k\xF6zzel kezd\xF5"
            "d\xF5 sor:\r\n Kis, AB\r\n");
  EXPECT_EQ(RosterLineMessage(CheckRosterLine("Ab, C ")),
            "Hib\xE1s, r\xF6vid sor:\r\nAb, C\r\n");
  EXPECT_EQ(RosterLineMessage(CheckRosterLine("Kiss,AB")),
            "Hib\xE1s sor, nem tartalmaz monogramot:\r\nKiss,AB\r\n");
  // Students, classes and skipped lines give no message at all.
  EXPECT_FALSE(RosterLineMessage(CheckRosterLine("Kis, AB")));
  EXPECT_FALSE(RosterLineMessage(CheckRosterLine("-9.A-")));
  EXPECT_FALSE(RosterLineMessage(CheckRosterLine(" ")));
}

TEST(RosterEdit, WarningsInLineOrderWithRepeatedMonogramsPerClass) {
  // Monograms repeat only within one class: a new header starts over. "KA " compares as "KA" after
  // its trailing space is dropped. Warnings come in line order, mixed with line faults.
  const std::vector<std::string> lines = {
      "-9.A-",
      "Kiss Anna, KA",
      "Ab, C",
      "Kov\xE1"
      "cs Anna, KA",
      "-9.B-",
      "Kiss Anna, KA",        // another class: no clash
      "Kiss Andr\xE1s, KA ",  // the monogram as read: "KA"
  };
  EXPECT_EQ(
      RosterWarnings(lines, false),
      (std::vector<std::string>{"Hib\xE1s, r\xF6vid sor:\r\nAb, C\r\n",
                                "Ism\xE9tl\xF5"
                                "d\xF5 monogram az oszt\xE1lyban:\r\nKov\xE1"
                                "cs Anna, KA\r\n",
                                "Ism\xE9tl\xF5"
                                "d\xF5 monogram az oszt\xE1lyban:\r\nKiss "
                                "Andr\xE1s, KA\r\n"}));
}

// Two students whose names give one folder name: the editor says which
// folder the later one gets, and that is the folder it offers to make.
TEST(RosterEdit, StudentsSharingAFolderNameAreWarnedAndSeparated) {
  // With short names both 9.A students get the folder "KissAnna", so the later one is warned and
  // gets "KissAnn2", its last character replaced by a counter. The 9.B student is in another class
  // folder, and with long names the two names differ and no warning is given.
  const std::vector<std::string> lines = {
      "-9.A-", "Kiss Anna, KA", "Kiss Annam\xE1ria, KAM",
      "-9.B-", "Kiss Anna, KA",  // another class: a folder of its own
  };
  EXPECT_EQ(RosterWarnings(lines, false),
            (std::vector<std::string>{
                "A tanul\xF3 mapp\xE1ja egy oszt\xE1lyt\xE1rs\xE1\xE9val "
                "egyezne (KissAnna):\r\nKiss Annam\xE1ria, KAM\r\n"
                "Mapp\xE1ja ez\xE9rt: KissAnn2\r\n"}));
  // With long names the two names no longer meet.
  EXPECT_TRUE(RosterWarnings(lines, true).empty());
  // Folders are root + "DOLGOZAT/" + class folder + "/" + student folder + "/".
  const RosterFolderPlan plan = PlanRosterFolders(lines, "/d/", false);
  ASSERT_EQ(plan.students.size(), 3u);
  EXPECT_EQ(plan.students[0].student->folder, "/d/DOLGOZAT/9.A/KissAnna/");
  EXPECT_EQ(plan.students[1].student->folder, "/d/DOLGOZAT/9.A/KissAnn2/");
  EXPECT_EQ(plan.students[2].student->folder, "/d/DOLGOZAT/9.B/KissAnna/");
}

TEST(RosterEdit, TextLines) {
  // Lines split at LF or CRLF, a final line break adds no empty line, and empty text gives none,
  // while "\n" gives one empty line.
  EXPECT_TRUE(RosterTextLines("").empty());
  EXPECT_EQ(RosterTextLines("-9.A-\nKis, AB\n"),
            (std::vector<std::string>{"-9.A-", "Kis, AB"}));
  EXPECT_EQ(RosterTextLines("-9.A-\r\n\r\nKis, AB"),
            (std::vector<std::string>{"-9.A-", "", "Kis, AB"}));
  EXPECT_EQ(RosterTextLines("\n"), (std::vector<std::string>{""}));
}

TEST(RosterEdit, FolderPlan) {
  // The first student has no class above it and is left out of the plan. The repeated class header
  // adds no second class, so there are three classes and four student lines.
  const std::vector<std::string> lines = {
      "Mag\xE1nyos Ede, ME",  // no class above: no folder
      "-9/A oszt\xE1ly-",
      "Kov\xE1"
      "cs P\xE9ter, KP",
      "Kis,AB",
      "-../..-",
      "../.., PP",
      "-9/A oszt\xE1ly-",  // the same class again: asked once
      "--",
      "N\xE9vtelen T\xF3"
      "bi\xE1s, NT"};
  const RosterFolderPlan plan = PlanRosterFolders(lines, "/d/", false);
  ASSERT_EQ(plan.classes.size(), 3u);
  EXPECT_EQ(plan.classes[0].name, "9/A oszt\xE1ly");
  // '/' and the space become '_', and the class folder name is cut to eight characters.
  EXPECT_EQ(plan.classes[0].folder, "/d/DOLGOZAT/9_A_oszt");
  // Separators and ".." never leave the work folder; an empty class name
  // makes no doubled separator.
  EXPECT_EQ(plan.classes[1].folder, "/d/DOLGOZAT/.._..");
  EXPECT_EQ(plan.classes[2].folder, "/d/DOLGOZAT/_");

  ASSERT_EQ(plan.students.size(), 4u);
  ASSERT_TRUE(plan.students[0].student);
  EXPECT_EQ(plan.students[0].student->name,
            "Kov\xE1"
            "cs P\xE9ter");
  EXPECT_EQ(plan.students[0].student->folder,
            "/d/DOLGOZAT/9_A_oszt/Kov\xE1P\xE9te/");
  // A faulty line keeps its place in the plan with no student, only its warning.
  EXPECT_FALSE(plan.students[1].student);
  EXPECT_EQ(plan.students[1].warning,
            "Hib\xE1s sor, nem tartalmaz monogramot:\r\nKis,AB\r\n");
  ASSERT_TRUE(plan.students[2].student);
  // The student named "../.." also gets ".._..", so both levels stay inside DOLGOZAT.
  EXPECT_EQ(plan.students[2].student->folder, "/d/DOLGOZAT/.._../.._../");
  EXPECT_EQ(plan.students[3].student->folder,
            "/d/DOLGOZAT/_/N\xE9vtT\xF3"
            "bi/");
}

TEST(RosterEdit, Messages) {
  // The first field is true for the class folder here and false for the student one below.
  const RosterFolder klass{true, "9.A", "/d/DOLGOZAT/9.A"};
  EXPECT_EQ(ClassFolderQuestion(klass),
            "Oszt\xE1lymappa l\xE9tes\xEDt\xE9se (9.A):\r\n\r\n      "
            "/d/DOLGOZAT/9.A\r\n");
  const RosterFolder student{false, "Kis", "/d/DOLGOZAT/9.A/Kis/"};
  EXPECT_EQ(StudentFolderQuestion(student),
            "Tanul\xF3i mappa l\xE9tes\xEDt\xE9se (Kis):\r\n\r\n      "
            "/d/DOLGOZAT/9.A/Kis/\r\n");
  EXPECT_EQ(FolderNotCreatedWarning("/x"),
            "Nincs jogosult\xE1s\xE1ga az al\xE1"
            "bbi mappa "
            "l\xE9tes\xEDt\xE9s\xE9hez\r\n      /x\r\n");
  EXPECT_EQ(RosterAccessError("/d/Nevsor.txt"),
            "F\xE1jl hozz\xE1"
            "f\xE9r\xE9si hiba:\r\n/d/Nevsor.txt");
}

}  // namespace
}  // namespace billora
