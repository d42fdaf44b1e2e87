#pragma once
// The class list "Nevsor.txt": class lines "-9.A-" and under each the
// students' lines "Name, MN". Read by the identification and student choice
// dialogs, extended by the identification with a new class or student.
// Texts are CP1250.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/shared_list_lock.h"

namespace billora {

inline constexpr size_t kMaxClassListLines = 442;
inline constexpr size_t kMaxClasses = 100;
// Why a student is not added to a list that has no room left: a line past
// the limits would be written but never read back.
inline constexpr char kClassListFullText[] =
    "A n\xE9vsor megtelt: legfeljebb 442 sort \xE9s 100 oszt\xE1lyt "
    "tartalmazhat, ez\xE9rt nem b\xF5v\xEDthet\xF5.";

struct ClassStudent {
  std::string name;
  std::string monogram;
  friend bool operator==(const ClassStudent&, const ClassStudent&) = default;
};

// The lines that count: not empty and not a single space; at most 442.
std::vector<std::string> ClassListLines(
    const std::vector<std::string>& file_lines);

// The class of a class line: without its first "-" and without a final "-"
// or space. Nullopt for a line that does not start with "-".
std::optional<std::string> ClassOfLine(std::string_view line);

// The classes in file order, at most 100.
std::vector<std::string> ClassNames(const std::vector<std::string>& lines);

// The students under the first class line (a line beginning with "-")
// holding "-" + class + "-", up to the next class line.
std::vector<ClassStudent> StudentsOfClass(const std::vector<std::string>& lines,
                                          std::string_view class_name);

// The name and monogram of a student line: the text before the first comma,
// and the text after it without one leading and one trailing space, cut to
// three characters.
ClassStudent StudentOfLine(std::string_view line);

// A monogram as typed: one leading space and up to two trailing spaces are
// dropped; it must then have 2 or 3 characters.
std::optional<std::string> AcceptedMonogram(std::string_view typed);

// The file's lines with a new student: in a listed class the student line
// goes directly after the class line; a new class gets its class line, the
// student line and an empty line at the end. Other lines are unchanged.
std::vector<std::string> WithNewStudent(std::vector<std::string> file_lines,
                                        std::string_view class_name,
                                        bool class_listed,
                                        std::string_view student_name,
                                        std::string_view monogram);

// The teacher's edited lines with the student lines the file gained since
// the editor read it (`loaded`, the file then; `now`, the file as it is
// under the lock): each goes in as WithNewStudent puts a student in, so a
// student who added themselves while the editor was open keeps the line.
// What the teacher removed or changed of `loaded` stays as the teacher left
// it; a line the edited text already holds in its class is not doubled.
std::vector<std::string> WithStudentsAddedMeanwhile(
    std::vector<std::string> edited, const std::vector<std::string>& loaded,
    const std::vector<std::string>& now);

// The student folder names of a class's students, given in list order:
// each student's folder name (records/work_names.h), made unique within the
// class, as two students sharing a folder would mix their works and
// progress files. A student whose folder name an earlier classmate already
// has gets, in place of its last characters, the smallest number from 2
// that gives a free name, within the same length: "Kiss Anna" and "Kiss
// Annamária" give "KissAnna" and "KissAnn2". Names are compared without
// regard to the case of ASCII letters, as a network share may. The same
// name twice is one student with one folder.
std::vector<std::string> UniqueStudentFolderNames(
    const std::vector<std::string>& student_names, bool long_names);

// The folder name of `student_name` in `class_name` of the list `lines`
// (ClassListLines); a student not on it gets the name they would get at the
// end of the class.
std::string StudentFolderNameInClass(const std::vector<std::string>& lines,
                                     std::string_view class_name,
                                     std::string_view student_name,
                                     bool long_names);

// The class list as read for an update. A missing file is an empty list
// that may be created; a file that is there but cannot be read whole must
// not be extended, as writing it back would drop the lines not read.
struct ClassListFile {
  std::vector<std::string> lines;  // CP1250, as on disk
  Expected<void> can_extend;       // an error: why not, one line
};
ClassListFile ReadClassListFile(std::string_view path_text);

// Adds the student to the class list at `path_text` as WithNewStudent does,
// to the list as it is on disk now: it is read again under the list's lock
// (records/shared_list_lock.h), so lines other students added since a
// dialog showed the list stay. A student already listed in that class is
// not added again; one that would take the list past 442 lines or 100
// classes is refused (kFull, kClassListFullText). A student whose folder name a
// classmate's already has goes after the class's last student rather than right
// after the class line, so that the classmates listed first keep their folders.
// An error (one line) leaves the file as it was.
Expected<void> AddStudentToClassList(std::string_view path_text,
                                     std::string_view class_name,
                                     std::string_view student_name,
                                     std::string_view monogram,
                                     const SharedListLockTiming& timing = {});

}  // namespace billora
