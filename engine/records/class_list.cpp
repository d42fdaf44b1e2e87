/*
 * Reads, queries and extends a class list kept as CP1250 lines. Class lines start with a hyphen,
 * and the student lines under a class run to the next class line. Only non-blank lines count, and
 * ClassListLines and ClassNames cap those counts, so callers pass raw file lines through
 * ClassListLines before ClassNames or StudentsOfClass. The edit helpers take and return whole raw
 * line vectors with blank lines kept. AddStudentToClassList rereads the file while holding the
 * shared list lock, then writes the result back with CRLF ends.
 */
#include "engine/records/class_list.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "engine/base/system_error_text.h"
#include "engine/records/durable_file.h"
#include "engine/records/work_names.h"
#include "engine/shell/config_files.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {

ClassListFile ReadClassListFile(std::string_view path_text) {
  ClassListFile file;
  std::error_code error;
  // Only a not_found status returns early, giving an empty list with can_extend untouched so a
  // first student can create the file; any other status still lets the read go ahead.
  const auto status = std::filesystem::status(NativePath(path_text), error);
  if (status.type() == std::filesystem::file_type::not_found) return file;
  ConfigFileText text = ReadConfigLines(path_text);
  file.lines = std::move(text.lines);
  // The lines read are kept even when extending is refused. can_extend takes the read failure, or
  // else the status error as one line of text, so no later write can drop lines that were not
  // read.
  if (!text.readable) {
    file.can_extend = text.readable;
  } else if (error) {
    file.can_extend = Expected<void>::Failure(SystemErrorText(error.value()));
  }
  return file;
}

namespace {

// A line holding just one space counts as empty wherever lines are counted or grouped.
bool IsBlankListLine(std::string_view line) {
  return line.empty() || line == " ";
}

}  // namespace

std::vector<std::string> ClassListLines(
    const std::vector<std::string>& file_lines) {
  std::vector<std::string> lines;
  for (const std::string& line : file_lines) {
    if (IsBlankListLine(line)) continue;
    // The cap counts only kept lines, so blank lines do not use up the 442; lines past it are
    // dropped.
    if (lines.size() == kMaxClassListLines) break;
    lines.push_back(line);
  }
  return lines;
}

std::optional<std::string> ClassOfLine(std::string_view line) {
  // Only one trailing hyphen or space is removed: "-9.A-" and "-9.A " both give "9.A", while
  // "-9.A- " gives "9.A-". A bare "-" gives an empty name.
  if (line.empty() || line.front() != '-') return std::nullopt;
  std::string_view name = line.substr(1);
  if (!name.empty() && (name.back() == '-' || name.back() == ' '))
    name.remove_suffix(1);
  return std::string(name);
}

std::vector<std::string> ClassNames(const std::vector<std::string>& lines) {
  std::vector<std::string> classes;
  for (const std::string& line : lines) {
    // The limit is checked before parsing, so once 100 classes are found no later line is looked
    // at.
    if (classes.size() == kMaxClasses) break;
    if (auto name = ClassOfLine(line)) classes.push_back(*name);
  }
  return classes;
}

ClassStudent StudentOfLine(std::string_view line) {
  ClassStudent student;
  // Without a comma the whole line is the name and the monogram stays empty; "Kiss Anna, KA "
  // gives "Kiss Anna" and "KA". The cut to three counts bytes, and in CP1250 each byte is one
  // character.
  const size_t comma = line.find(',');
  student.name = std::string(line.substr(0, comma));
  if (comma == std::string_view::npos) return student;
  std::string_view monogram = line.substr(comma + 1);
  if (!monogram.empty() && monogram.front() == ' ') monogram.remove_prefix(1);
  if (!monogram.empty() && monogram.back() == ' ') monogram.remove_suffix(1);
  student.monogram = std::string(monogram.substr(0, 3));
  return student;
}

std::vector<ClassStudent> StudentsOfClass(const std::vector<std::string>& lines,
                                          std::string_view class_name) {
  // Class lines begin with "-"; a hyphen inside a line is a double name
  // ("Kovács-Tóth Anna"), which must neither end the class nor start one.
  const auto is_class_line = [](const std::string& line) {
    return !line.empty() && line.front() == '-';
  };
  // The marker is matched as a substring of a class line, so a class line "-9.A " without its
  // closing hyphen is not found by "-9.A-"; the first matching class line wins.
  const std::string marker = "-" + std::string(class_name) + "-";
  auto it =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return is_class_line(line) && line.find(marker) != std::string::npos;
      });
  std::vector<ClassStudent> students;
  if (it == lines.end()) return students;
  // Every line up to the next class line is taken as a student, so callers pass ClassListLines
  // output, which holds no blank lines.
  for (++it; it != lines.end() && !is_class_line(*it); ++it) {
    students.push_back(StudentOfLine(*it));
  }
  return students;
}

std::optional<std::string> AcceptedMonogram(std::string_view typed) {
  // Example: " AB  " gives "AB", while "A" and "ABCD" are refused after trimming.
  if (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  for (int i = 0; i < 2 && !typed.empty() && typed.back() == ' '; ++i)
    typed.remove_suffix(1);
  if (typed.size() < 2 || typed.size() > 3) return std::nullopt;
  return std::string(typed);
}

namespace {

std::vector<std::string> WithStudentLine(std::vector<std::string> file_lines,
                                         std::string_view class_name,
                                         bool class_listed,
                                         const std::string& student_line) {
  // When class_listed is false, or no line's class equals the name exactly, the class is appended
  // as a new block, and its trailing empty line separates it from what follows.
  if (class_listed) {
    auto class_line = std::find_if(file_lines.begin(), file_lines.end(),
                                   [&](const std::string& line) {
                                     auto name = ClassOfLine(line);
                                     return name && *name == class_name;
                                   });
    if (class_line != file_lines.end()) {
      // Inserting right after the class line puts the new student at the top of that class.
      file_lines.insert(class_line + 1, student_line);
      return file_lines;
    }
  }
  file_lines.push_back("-" + std::string(class_name) + "-");
  file_lines.push_back(student_line);
  file_lines.push_back("");
  return file_lines;
}

// Each student line with the class it stands under; lines above the first
// class line belong to no class and are left out.
std::set<std::pair<std::string, std::string>> StudentLinesByClass(
    const std::vector<std::string>& lines) {
  std::set<std::pair<std::string, std::string>> found;
  std::optional<std::string> current;
  // A class line switches the current class. Student lines before any class line are skipped, and
  // a line repeated within one class becomes one entry.
  for (const std::string& line : lines) {
    if (auto name = ClassOfLine(line)) {
      current = std::move(name);
    } else if (current && !IsBlankListLine(line)) {
      found.emplace(*current, line);
    }
  }
  return found;
}

}  // namespace

std::vector<std::string> WithNewStudent(std::vector<std::string> file_lines,
                                        std::string_view class_name,
                                        bool class_listed,
                                        std::string_view student_name,
                                        std::string_view monogram) {
  return WithStudentLine(
      std::move(file_lines), class_name, class_listed,
      std::string(student_name) + ", " + std::string(monogram));
}

std::vector<std::string> WithStudentsAddedMeanwhile(
    std::vector<std::string> edited, const std::vector<std::string>& loaded,
    const std::vector<std::string>& now) {
  // These are the (class, line) pairs on disk when the editor read the file. Each was either kept
  // by the teacher or deliberately removed, so it is never restored.
  const auto before = StudentLinesByClass(loaded);
  std::optional<std::string> current;
  for (const std::string& line : now) {
    if (auto name = ClassOfLine(line)) {
      current = std::move(name);
      continue;
    }
    if (!current || IsBlankListLine(line)) continue;
    if (before.count({*current, line}) != 0) continue;
    // The edited lines are searched afresh for each line because earlier insertions in this loop
    // change them; a line added meanwhile twice under one class therefore goes in once.
    if (StudentLinesByClass(edited).count({*current, line}) != 0) continue;
    // Whether the class is listed is recomputed from the current edited lines. A class the teacher
    // deleted is appended again as a new block with its first meanwhile student, and later
    // students then go under that block.
    const std::vector<std::string> classes = ClassNames(ClassListLines(edited));
    const bool listed =
        std::find(classes.begin(), classes.end(), *current) != classes.end();
    edited = WithStudentLine(std::move(edited), *current, listed, line);
  }
  return edited;
}

namespace {

// The lines with `student_line` after the last student line of the class
// (or right after its class line when it has none).
std::vector<std::string> WithStudentLast(std::vector<std::string> file_lines,
                                         std::string_view class_name,
                                         const std::string& student_line) {
  auto at = std::find_if(file_lines.begin(), file_lines.end(),
                         [&](const std::string& line) {
                           auto name = ClassOfLine(line);
                           return name && *name == class_name;
                         });
  // If no line's class matches exactly, the lines come back unchanged and no student is added.
  if (at == file_lines.end()) return file_lines;
  auto after = at + 1;
  // Blank lines, whether empty or one space, do not move the insertion point, so the student lands
  // after the last non-blank line found before the scan stops.
  for (auto line = at + 1;
       line != file_lines.end() && line->find('-') == std::string::npos;
       ++line) {
    if (!line->empty() && *line != " ") after = line + 1;
  }
  file_lines.insert(after, student_line);
  return file_lines;
}

std::string FoldedAscii(std::string text) {
  for (char& c : text) {
    // Only ASCII A–Z are lowered; CP1250 accented capitals keep their case, so names that differ
    // only in such a letter count as different.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<std::string> UniqueStudentFolderNames(
    const std::vector<std::string>& student_names, bool long_names) {
  const std::size_t length =
      long_names ? kLongStudentFolderNameLength : kShortStudentFolderNameLength;
  std::vector<std::string> folders;
  std::set<std::string> taken;  // folded
  std::map<std::string, std::string> by_student;
  for (const std::string& name : student_names) {
    // The same student name again reuses its first folder and takes no new number.
    if (auto same = by_student.find(name); same != by_student.end()) {
      folders.push_back(same->second);
      continue;
    }
    const std::string base = StudentFolderName(name, long_names);
    std::string folder = base;
    // Example with a length of 8: a second "KissAnna" tries number 2, keeps 7 characters and gives
    // "KissAnn2". A base shorter than the length, such as "Kis", is kept whole and gives "Kis2".
    // From 10 on, two digits replace the end.
    for (int number = 2; taken.count(FoldedAscii(folder)) != 0; ++number) {
      const std::string digits = std::to_string(number);
      const std::size_t keep =
          std::min(base.size(), length > digits.size() ? length - digits.size()
                                                       : std::size_t{0});
      folder = base.substr(0, keep) + digits;
    }
    // The folded form is stored, so a later base "KISSANNA" clashes with "KissAnna".
    taken.insert(FoldedAscii(folder));
    by_student.emplace(name, folder);
    folders.push_back(folder);
  }
  return folders;
}

std::string StudentFolderNameInClass(const std::vector<std::string>& lines,
                                     std::string_view class_name,
                                     std::string_view student_name,
                                     bool long_names) {
  std::vector<std::string> names;
  for (const ClassStudent& student : StudentsOfClass(lines, class_name)) {
    names.push_back(student.name);
  }
  // The student is appended last so that, when not listed, they get the folder they would have at
  // the end of the class. find stops at the first occurrence, so a listed student gets the folder
  // of their listed place.
  names.emplace_back(student_name);
  const std::vector<std::string> folders =
      UniqueStudentFolderNames(names, long_names);
  const auto listed = std::find(names.begin(), names.end(), student_name);
  return folders[static_cast<std::size_t>(listed - names.begin())];
}

Expected<void> AddStudentToClassList(std::string_view path_text,
                                     std::string_view class_name,
                                     std::string_view student_name,
                                     std::string_view monogram,
                                     const SharedListLockTiming& timing) {
  // The lock stays held until the function returns, so the reread, the checks and the write see no
  // change from another writer taking the same lock.
  const Expected<SharedListLock> lock =
      SharedListLock::Take(NativePath(path_text), timing);
  if (!lock) return lock.failure();
  const ClassListFile file = ReadClassListFile(path_text);
  if (!file.can_extend) return file.can_extend;
  // Counts and the class lookup use the capped ClassListLines view, but the writes below start
  // from the raw file.lines, so blank lines and lines past the caps are written back as they were.
  const std::vector<std::string> lines = ClassListLines(file.lines);
  const std::vector<std::string> classes = ClassNames(lines);
  const bool class_listed =
      std::find(classes.begin(), classes.end(), class_name) != classes.end();
  // A listed class needs one more counted line and a new class two, since the trailing empty line
  // is not counted. With 441 counted lines, a student fits in a listed class but is refused for a
  // new one.
  const bool full =
      lines.size() + (class_listed ? 1 : 2) > kMaxClassListLines ||
      (!class_listed && classes.size() >= kMaxClasses);
  if (class_listed) {
    const std::vector<ClassStudent> students =
        StudentsOfClass(lines, class_name);
    // Clashes are judged on short folder names with ASCII case folded, the same form
    // UniqueStudentFolderNames compares by.
    const std::string folder =
        FoldedAscii(StudentFolderName(student_name, false));
    bool clashes = false;
    for (const ClassStudent& student : students) {
      // An exact name match returns success without writing. It is checked before the full test,
      // so adding an already listed student succeeds even when the list is full.
      if (student.name == student_name) return {};
      clashes = clashes ||
                FoldedAscii(StudentFolderName(student.name, false)) == folder;
    }
    if (full) return Error{ErrorKind::kFull, kClassListFullText};
    // Only a clash takes the WithStudentLast path; without one, the student goes right after the
    // class line through WithNewStudent below.
    if (clashes) {
      return ReplaceFileDurably(
          NativePath(path_text),
          JoinCrLf(WithStudentLast(
              file.lines, class_name,
              std::string(student_name) + ", " + std::string(monogram))) +
              "\r\n");
    }
  }
  // Reached for a new class, or for a listed class without a clash; the lines are joined with
  // CRLF, and the file ends with one.
  if (full) return Error{ErrorKind::kFull, kClassListFullText};
  return ReplaceFileDurably(
      NativePath(path_text),
      JoinCrLf(WithNewStudent(file.lines, class_name, class_listed,
                              student_name, monogram)) +
          "\r\n");
}

}  // namespace billora
