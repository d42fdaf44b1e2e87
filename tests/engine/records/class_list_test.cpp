/*
 * Covers the class roster file, where a line "-class-" opens a class and the lines under it read
 * "name, monogram". ClassListLines filters and caps the raw lines, and ClassNames and
 * StudentsOfClass read the result. WithNewStudent and WithStudentsAddedMeanwhile build the lines
 * to write, while AddStudentToClassList changes the file itself under a lock file. The folder-name
 * functions give each student of a class a folder name no classmate shares.
 */
#include "engine/records/class_list.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/shell/config_files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

// The roster mixes an empty line, a line of one space, a class line without its closing hyphen and
// a student name with a hyphen.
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
  // The empty line and the space-only line are dropped, so 11 file lines leave 9.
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
  // The name is everything before the comma. After it, one space is skipped and at most the next
  // three characters are the monogram, so "Kis,  ABCD " gives " AB". Without a comma the monogram
  // is empty.
  EXPECT_EQ(StudentOfLine("Kis, AB"), (ClassStudent{"Kis", "AB"}));
  EXPECT_EQ(StudentOfLine("Kis,AB"), (ClassStudent{"Kis", "AB"}));
  EXPECT_EQ(StudentOfLine("Kis,  ABCD "), (ClassStudent{"Kis", " AB"}));
  EXPECT_EQ(StudentOfLine("Kis"), (ClassStudent{"Kis", ""}));
}

TEST(ClassList, MonogramRule) {
  // A monogram is accepted only when two or three characters are left after trimming; otherwise
  // nothing is returned.
  EXPECT_EQ(AcceptedMonogram(" KP  "), "KP");
  EXPECT_EQ(AcceptedMonogram("SZE"), "SZE");
  EXPECT_FALSE(AcceptedMonogram("K"));
  EXPECT_FALSE(AcceptedMonogram("KPNA"));
  // Only one leading and two trailing spaces go; what stays counts.
  EXPECT_EQ(AcceptedMonogram("  KP"), " KP");
  // "KP    " keeps two of its four trailing spaces, four characters in all, so it is refused.
  EXPECT_FALSE(AcceptedMonogram("KP    "));
  EXPECT_FALSE(AcceptedMonogram(""));
}

TEST(ClassList, NewStudentGoesRightAfterTheClassLine) {
  // The true flag says the class is already listed, so the student goes directly below its line
  // and every later line moves down by one.
  const std::vector<std::string> written =
      WithNewStudent(kFile, "9.A", true, "\xDAj Elek", "UE");
  ASSERT_EQ(written.size(), kFile.size() + 1);
  EXPECT_EQ(written[0], "-9.A-");
  EXPECT_EQ(written[1], "\xDAj Elek, UE");
  EXPECT_EQ(written[2], kFile[1]);
  EXPECT_EQ(written.back(), kFile.back());
}

TEST(ClassList, NewClassIsAppended) {
  // With false, the class line, its student and a closing empty line are appended, three lines in
  // all.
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

// The roster editor saves the teacher's text whole; a student who added
// themselves while it was open must keep the line, and the teacher's own
// changes must stay.
TEST(ClassList, StudentsAddedWhileTheEditorWasOpenAreKept) {
  using Lines = std::vector<std::string>;
  // The roster as the editor loaded it. Each case gives the teacher's edited text, the file as it
  // is now, and what must be saved.
  const Lines loaded = {"-9.A-", "Kis, AB", "Nagy Anna, NA",
                        "",      "-9.B-",   "Vas Ida, VI"};
  struct Case {
    const char* name;
    Lines edited;
    Lines now;
    Lines saved;
  };
  // Lines in now but not in loaded count as added meanwhile. Each goes below its class line in the
  // edited text; if that class is missing there, it is appended as a new block closed by an empty
  // line. A line the edited text already holds is not added again.
  const Case cases[] = {
      {"nothing added meanwhile: the teacher's text",
       {"-9.A-", "Kis, AB", ""},
       loaded,
       {"-9.A-", "Kis, AB", ""}},
      {"a student added meanwhile, the teacher removed another",
       {"-9.A-", "Kis, AB", "", "-9.B-", "Vas Ida, VI"},
       {"-9.A-", "\xDAj Elek, UE", "Kis, AB", "Nagy Anna, NA", "", "-9.B-",
        "Vas Ida, VI"},
       {"-9.A-", "\xDAj Elek, UE", "Kis, AB", "", "-9.B-", "Vas Ida, VI"}},
      {"a new class added meanwhile",
       loaded,
       {"-9.A-", "Kis, AB", "Nagy Anna, NA", "", "-9.B-", "Vas Ida, VI",
        "-12.E-", "Toth Ede, TE", ""},
       {"-9.A-", "Kis, AB", "Nagy Anna, NA", "", "-9.B-", "Vas Ida, VI",
        "-12.E-", "Toth Ede, TE", ""}},
      {"the teacher typed the same student: not doubled",
       {"-9.A-", "\xDAj Elek, UE", "Kis, AB", "Nagy Anna, NA"},
       {"-9.A-", "\xDAj Elek, UE", "Kis, AB", "Nagy Anna, NA"},
       {"-9.A-", "\xDAj Elek, UE", "Kis, AB", "Nagy Anna, NA"}},
      {"the class the student joined was renamed: it comes back",
       {"-9.C-", "Kis, AB", "Nagy Anna, NA", "", "-9.B-", "Vas Ida, VI"},
       {"-9.A-", "\xDAj Elek, UE", "Kis, AB", "Nagy Anna, NA", "", "-9.B-",
        "Vas Ida, VI"},
       {"-9.C-", "Kis, AB", "Nagy Anna, NA", "", "-9.B-", "Vas Ida, VI",
        "-9.A-", "\xDAj Elek, UE", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithStudentsAddedMeanwhile(c.edited, loaded, c.now), c.saved)
        << c.name;
  }
}

TEST(ClassList, CapacitiesHold) {
  std::vector<std::string> file;
  // Enough class lines to reach both caps, so the roster is cut to kMaxClassListLines lines and
  // the class list to kMaxClasses names.
  for (int i = 0; i < 600; ++i) file.push_back("-" + std::to_string(i) + "-");
  const std::vector<std::string> lines = ClassListLines(file);
  EXPECT_EQ(lines.size(), kMaxClassListLines);
  EXPECT_EQ(ClassNames(lines).size(), kMaxClasses);
}

// Two stations adding students at the same moment, each starting from the
// list as it was: every student ends up on it, the new class only once.
TEST(ClassList, StudentsAddedAtOnceByTwoProcessesAreAllKept) {
  test::ScratchFolder scratch;
  scratch.Write("Nevsor.txt", "-9.A-\r\nKis Anna, KA\r\n");
  const std::string list = scratch.Text() + "Nevsor.txt";
  constexpr int kEach = 15;
  // The pipe is a start gate: each child blocks on reading one byte, so both start adding only
  // once the parent has written.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (const char* prefix : {"Alma", "Barack"}) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(go[1]);
      char start = 0;
      // _exit ends the child without running the parent's exit handlers or flushing its copied
      // output buffers. Exit code 2 marks a failed start and 1 a failed add.
      if (::read(go[0], &start, 1) != 1) ::_exit(2);
      for (int i = 0; i < kEach; ++i) {
        // Even i go to the listed 9.A, odd i to 9.B, which the first child to reach it has to
        // create.
        const std::string klass = i % 2 == 0 ? "9.A" : "9.B";
        if (!AddStudentToClassList(
                list, klass, prefix + std::string(" ") + std::to_string(i),
                "AB")) {
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    children.push_back(child);
  }
  ::close(go[0]);
  // Two bytes, one per child, open the gate for both at once.
  ASSERT_EQ(::write(go[1], "gg", 2), 2);
  ::close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::string> lines =
      ClassListLines(ReadConfigLines(list).lines);
  // Two class lines, the original student and 2 × 15 added students give 33 lines.
  EXPECT_EQ(lines.size(), 2u + 1u + 2u * kEach) << test::ReadWholeFile(list);
  EXPECT_EQ(ClassNames(lines), (std::vector<std::string>{"9.A", "9.B"}));
  // Each child adds 8 students to 9.A (i = 0, 2, …, 14), so 9.A holds 1 + 8 + 8 = 17.
  EXPECT_EQ(StudentsOfClass(lines, "9.A").size(), 1u + kEach + 1u);
  EXPECT_FALSE(scratch.Exists("Nevsor.txt.lock"));
}

TEST(ClassList, AStudentAlreadyListedIsNotAddedAgain) {
  test::ScratchFolder scratch;
  scratch.Write("Nevsor.txt", "-9.A-\r\nKis Anna, KA\r\n");
  const std::string list = scratch.Text() + "Nevsor.txt";
  // Adding a listed student again still reports success and leaves the file unchanged.
  ASSERT_TRUE(AddStudentToClassList(list, "9.A", "Kis Anna", "KA").ok());
  ASSERT_TRUE(AddStudentToClassList(list, "9.B", "Kis Anna", "KA").ok());
  // Adding the same student to an unlisted class appends that class with a closing empty line, all
  // written with CRLF line ends.
  EXPECT_EQ(test::ReadWholeFile(list),
            "-9.A-\r\nKis Anna, KA\r\n-9.B-\r\nKis Anna, KA\r\n\r\n");
}

TEST(ClassList, ClassmatesSharingAFolderNameGetFoldersOfTheirOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> students;
    bool long_names;
    std::vector<std::string> folders;
  };
  // The folder name is the name without spaces, cut to 8 characters; with long names, spaces
  // become underscores and the cut is at 16, an accented single byte counting as one character. A
  // later classmate whose result matches, compared without regard to case, gets the next free
  // digit in place of the last character, or appended when the name is shorter. The same name
  // twice keeps one folder.
  const Case cases[] = {
      {"the later one gets a digit",
       {"Kiss Anna", "Kiss Annam\xE1ria"},
       false,
       {"KissAnna", "KissAnn2"}},
      {"accented letters are one character each",
       {"\xDAj Tanul\xF3 Egy", "\xDAj Tanul\xF3 Kett\xF5"},
       false,
       {"\xDAjTanul\xF3", "\xDAjTanul2"}},
      {"a third and a name already like a numbered one",
       {"Kiss Anna", "KissAnn2", "Kiss Annabella"},
       false,
       {"KissAnna", "KissAnn2", "KissAnn3"}},
      {"letters' case does not make two folders on a share",
       {"KISS Anna", "Kiss Anna"},
       false,
       {"KISSAnna", "KissAnn2"}},
      {"the same student twice keeps one folder",
       {"Kiss Anna", "Kiss Anna"},
       false,
       {"KissAnna", "KissAnna"}},
      {"short names stay short", {"Li", "li"}, false, {"Li", "li2"}},
      {"long names keep their 16 characters",
       {"Kov\xE1"
        "cs Annamarie Ilona",
        "Kov\xE1"
        "cs Annamarie Ibolya"},
       true,
       {"Kov\xE1"
        "cs_Annamarie",
        "Kov\xE1"
        "cs_Annamari2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UniqueStudentFolderNames(c.students, c.long_names), c.folders)
        << c.name;
  }
  const std::vector<std::string> lines = {"-9.A-", "Kiss Anna, KA",
                                          "Kiss Annam\xE1ria, KAM"};
  // The folder depends on the student's place among the class's students. The second listed
  // student gets KissAnn2, and a name not yet listed is treated as coming after all of them, so it
  // gets KissAnn3.
  EXPECT_EQ(StudentFolderNameInClass(lines, "9.A", "Kiss Annam\xE1ria", false),
            "KissAnn2");
  EXPECT_EQ(StudentFolderNameInClass(lines, "9.A", "Kiss Annabella", false),
            "KissAnn3");
  // A class that is not in the list has no classmates to clash with.
  EXPECT_EQ(StudentFolderNameInClass(lines, "9.B", "Kiss Annabella", false),
            "KissAnna");
}

// A student whose folder name a classmate has goes to the end of the class,
// so the classmate keeps the folder that holds their works.
TEST(ClassList, AStudentSharingAFolderNameIsAddedAtTheEndOfTheClass) {
  test::ScratchFolder scratch;
  scratch.Write("Nevsor.txt",
                "-9.A-\r\nKiss Anna, KA\r\nNagy Ede, NE\r\n\r\n-9.B-\r\n");
  const std::string list = scratch.Text() + "Nevsor.txt";
  // The new student's folder name clashes with the first student's, so the line goes below the
  // last student of 9.A, before the empty line.
  ASSERT_TRUE(
      AddStudentToClassList(list, "9.A", "Kiss Annam\xE1ria", "KAM").ok());
  // A student whose folder name clashes with no one goes straight under the class line.
  ASSERT_TRUE(AddStudentToClassList(list, "9.A",
                                    "Kov\xE1"
                                    "cs Ed",
                                    "KE")
                  .ok());
  EXPECT_EQ(test::ReadWholeFile(list),
            "-9.A-\r\nKov\xE1"
            "cs Ed, KE\r\nKiss Anna, KA\r\nNagy Ede, NE\r\n"
            "Kiss Annam\xE1ria, KAM\r\n\r\n-9.B-\r\n");
  const std::vector<std::string> lines =
      ClassListLines(ReadConfigLines(list).lines);
  // The first student keeps the plain folder name even though a new student now stands above her.
  EXPECT_EQ(StudentFolderNameInClass(lines, "9.A", "Kiss Anna", false),
            "KissAnna");
  EXPECT_EQ(StudentFolderNameInClass(lines, "9.A", "Kiss Annam\xE1ria", false),
            "KissAnn2");
}

}  // namespace
}  // namespace billora
