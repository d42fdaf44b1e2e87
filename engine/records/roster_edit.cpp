/*
 * Checks the teacher's edited class list and plans the folders it asks for. CheckRosterLine sorts
 * one line into a kind, and RosterLineMessage turns the faulty kinds into warnings. RosterWarnings
 * and PlanRosterFolders both walk the lines in order, with each class line opening a class for the
 * student lines below it. For each new student they call UniqueStudentFolderNames on the class's
 * names so far and take the last result as that student's folder. The remaining functions only
 * build dialog texts.
 */
#include "engine/records/roster_edit.h"

#include <map>
#include <set>

#include "engine/records/class_list.h"
#include "engine/records/work_names.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// Lines of up to this many characters count as short.
constexpr size_t kLongestShortLine = 5;
// The fewest characters that must follow ", ".
constexpr size_t kShortestMonogram = 2;

}  // namespace

RosterLine CheckRosterLine(std::string_view line) {
  // Only one trailing space is removed: "Kiss Anna, KA  " keeps one, and that space counts toward
  // the monogram's length.
  if (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  RosterLine checked{RosterLineKind::kSkipped, std::string(line)};
  // An empty line, or one that held a single space, is skipped without a warning.
  if (line.empty()) return checked;
  // Two characters are required, so a lone "-" is a short line rather than a class.
  if (line.size() >= 2 && line.front() == '-' && line.back() == '-') {
    checked.kind = RosterLineKind::kClass;
  } else if (line.front() == ' ') {
    checked.kind = RosterLineKind::kLeadingSpace;
  } else if (line.size() <= kLongestShortLine) {
    checked.kind = RosterLineKind::kShort;
  } else {
    // The first ", " is used. Example: "Kiss Anna, KA" has the separator at 9 and size 13, and 13
    // − 9 − 2 = 2, so the line is a student.
    const size_t separator = line.find(", ");
    const bool has_monogram = separator != std::string_view::npos &&
                              line.size() - separator - 2 >= kShortestMonogram;
    checked.kind =
        has_monogram ? RosterLineKind::kStudent : RosterLineKind::kNoMonogram;
  }
  return checked;
}

std::optional<std::string> RosterLineMessage(const RosterLine& line) {
  const char* label = nullptr;
  // Skipped, class and student lines reach the default and give nullopt.
  switch (line.kind) {
    case RosterLineKind::kLeadingSpace:
      label =
          "Hib\xE1s, sz\xF3k\xF6zzel kezd\xF5"
          "d\xF5 sor:\r\n";
      break;
    case RosterLineKind::kShort:
      label = "Hib\xE1s, r\xF6vid sor:\r\n";
      break;
    case RosterLineKind::kNoMonogram:
      label = "Hib\xE1s sor, nem tartalmaz monogramot:\r\n";
      break;
    default:
      return std::nullopt;
  }
  return label + line.text + "\r\n";
}

std::string DuplicateMonogramMessage(std::string_view line) {
  return "Ism\xE9tl\xF5"
         "d\xF5 monogram az oszt\xE1lyban:\r\n" +
         std::string(line) + "\r\n";
}

std::string SharedFolderNameMessage(std::string_view line,
                                    std::string_view shared,
                                    std::string_view folder) {
  return "A tanul\xF3 mapp\xE1ja egy oszt\xE1lyt\xE1rs\xE1\xE9val egyezne (" +
         std::string(shared) + "):\r\n" + std::string(line) +
         "\r\nMapp\xE1ja ez\xE9rt: " + std::string(folder) + "\r\n";
}

std::vector<std::string> RosterWarnings(const std::vector<std::string>& lines,
                                        bool long_names) {
  std::vector<std::string> warnings;
  std::set<std::string> class_monograms;
  std::vector<std::string> class_names;
  for (const std::string& raw : lines) {
    const RosterLine line = CheckRosterLine(raw);
    if (line.kind == RosterLineKind::kClass) {
      // The monograms and names start over at each class line, so two classes may share a
      // monogram.
      class_monograms.clear();
      class_names.clear();
    }
    if (auto message = RosterLineMessage(line)) warnings.push_back(*message);
    if (line.kind != RosterLineKind::kStudent) continue;
    const ClassStudent student = StudentOfLine(line.text);
    // A failed insert means a classmate already has this monogram.
    if (!class_monograms.insert(student.monogram).second) {
      warnings.push_back(DuplicateMonogramMessage(line.text));
    }
    class_names.push_back(student.name);
    // The newest name is made unique against every earlier name of the class; the last element is
    // this student's folder.
    const std::string folder =
        UniqueStudentFolderNames(class_names, long_names).back();
    const std::string base = StudentFolderName(student.name, long_names);
    // The folder differs from the plain name only when it had to be made unique.
    if (folder != base) {
      warnings.push_back(SharedFolderNameMessage(line.text, base, folder));
    }
  }
  return warnings;
}

std::vector<std::string> RosterTextLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (start < text.size()) {
    // CRLF, a lone CR and a lone LF each end a line. Example: "a\n\nb" gives "a", "", "b", and
    // "a\r\n\r\n" gives "a", "".
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    // A line end at the very end of the text makes no empty last line.
    if (start == text.size()) break;
  }
  return lines;
}

RosterFolderPlan PlanRosterFolders(const std::vector<std::string>& lines,
                                   std::string_view data_root,
                                   bool long_names) {
  RosterFolderPlan plan;
  std::set<std::string> planned_classes;
  std::optional<std::string> class_above;
  std::map<std::string, std::vector<std::string>> class_students;
  for (const std::string& raw : lines) {
    const RosterLine line = CheckRosterLine(raw);
    if (line.kind == RosterLineKind::kClass) {
      class_above = ClassOfLine(line.text).value_or("");
      // Made safe and never empty, the same way as the student folders.
      const std::string class_folder =
          ClassFolderFor(data_root, ClassFolderName(*class_above));
      // Class folders are deduplicated by path, so two class lines that lead to one folder are
      // planned once.
      if (planned_classes.insert(class_folder).second) {
        plan.classes.push_back({true, *class_above, class_folder});
      }
      continue;
    }
    // A faulty line keeps its place among the student steps as a warning.
    if (auto message = RosterLineMessage(line)) {
      plan.students.push_back({std::nullopt, *message});
      continue;
    }
    // Skipped lines get no step, and neither do good student lines with no class line above them.
    if (line.kind != RosterLineKind::kStudent || !class_above) continue;
    const std::string name = StudentOfLine(line.text).name;
    // Students are keyed by class name, so a class listed in two blocks carries its classmates
    // into the second block when folder names are made unique.
    std::vector<std::string>& classmates = class_students[*class_above];
    classmates.push_back(name);
    plan.students.push_back(
        {RosterFolder{
             false, name,
             StudentFolderFor(
                 data_root, ClassFolderName(*class_above),
                 UniqueStudentFolderNames(classmates, long_names).back())},
         ""});
  }
  return plan;
}

std::string ClassFolderQuestion(const RosterFolder& folder) {
  return "Oszt\xE1lymappa l\xE9tes\xEDt\xE9se (" + folder.name +
         "):\r\n\r\n      " + folder.folder + "\r\n";
}

std::string StudentFolderQuestion(const RosterFolder& folder) {
  return "Tanul\xF3i mappa l\xE9tes\xEDt\xE9se (" + folder.name +
         "):\r\n\r\n      " + folder.folder + "\r\n";
}

std::string FolderNotCreatedWarning(std::string_view folder) {
  return "Nincs jogosult\xE1s\xE1ga az al\xE1"
         "bbi mappa l\xE9tes\xEDt\xE9s\xE9hez\r\n      " +
         std::string(folder) + "\r\n";
}

std::string RosterAccessError(std::string_view path) {
  return "F\xE1jl hozz\xE1"
         "f\xE9r\xE9si hiba:\r\n" +
         std::string(path);
}

std::string RosterUnreadableError(std::string_view path,
                                  std::string_view reason) {
  std::string text =
      "\r\nA n\xE9vsor nem olvashat\xF3, ez\xE9rt nem "
      "szerkeszthet\xF5:\r\n\r\n" +
      std::string(path);
  // The reason line is added only when there is one.
  if (!reason.empty()) text += "\r\n" + std::string(reason);
  return text;
}

}  // namespace billora
