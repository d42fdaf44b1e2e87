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

namespace billora {

inline constexpr size_t kMaxClassListLines = 442;
inline constexpr size_t kMaxClasses = 100;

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

// The class list as read for an update. A missing file is an empty list
// that may be created; a file that is there but cannot be read whole must
// not be extended, as writing it back would drop the lines not read.
struct ClassListFile {
  std::vector<std::string> lines;  // CP1250, as on disk
  Expected<void> can_extend;       // an error: why not, one line
};
ClassListFile ReadClassListFile(std::string_view path_text);

}  // namespace billora
