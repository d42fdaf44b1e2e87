/*
 * Reads and rewrites the station's lines of the setup file, which come after two leading lines
 * that both functions skip. Lines are recognised by their label prefix; a rewrite replaces
 * matching lines in place and appends missing ones, so other lines keep their text and order.
 */
#include "engine/shell/station_setup.h"

#include "engine/shell/config_files.h"

namespace billora {
namespace {

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// The setup file's first two lines as a new installation writes them.
const std::string kDefaultSetupLines[2] = {
    std::string(kShortTaskRepeatsLabel) +
        std::to_string(kDefaultShortTaskRepeats),
    std::string(kLongNamesLabel) + "nem"};

}  // namespace

StationSetup ParseStationSetup(const std::vector<std::string>& lines) {
  StationSetup setup;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (StartsWith(line, kClassroomStartLabel)) {
      const std::string_view value =
          line.substr(std::string_view(kClassroomStartLabel).size());
      // Anything else after the label, "nem" or a value with trailing spaces included, reads as
      // false.
      setup.classroom_start =
          value == "igen" || value == "Igen" || value == "IGEN";
    } else if (StartsWith(line, kTeacherPasswordLabel)) {
      setup.teacher_password_hash = std::string(
          line.substr(std::string_view(kTeacherPasswordLabel).size()));
    } else if (StartsWith(line, kLabDataRootLabel)) {
      setup.lab_data_root =
          std::string(line.substr(std::string_view(kLabDataRootLabel).size()));
    } else if (StartsWith(line, kLabTeachersGroupLabel)) {
      setup.lab_teachers_group = std::string(
          line.substr(std::string_view(kLabTeachersGroupLabel).size()));
    }
  }
  return setup;
}

std::vector<std::string> WithStationSetup(std::vector<std::string> lines,
                                          const StationSetup& setup) {
  // Only pads: a one-line file gets the second default, an empty one both, and existing first
  // lines stay even when they differ from the defaults.
  for (size_t i = lines.size(); i < 2; ++i)
    lines.push_back(kDefaultSetupLines[i]);
  const std::string classroom = std::string(kClassroomStartLabel) +
                                (setup.classroom_start ? "igen" : "nem");
  const std::string password =
      kTeacherPasswordLabel + setup.teacher_password_hash;
  bool classroom_done = false;
  bool password_done = false;
  // Every line carrying a label is replaced, so duplicates all take the new value.
  for (size_t i = 2; i < lines.size(); ++i) {
    if (StartsWith(lines[i], kClassroomStartLabel)) {
      lines[i] = classroom;
      classroom_done = true;
    } else if (StartsWith(lines[i], kTeacherPasswordLabel)) {
      lines[i] = password;
      password_done = true;
    }
  }
  if (!classroom_done) lines.push_back(classroom);
  if (!password_done) lines.push_back(password);
  // Without a lab data folder, existing lab lines are left as they are, not removed.
  if (setup.lab_data_root.empty()) return lines;
  const std::string lab_lines[2] = {
      kLabDataRootLabel + setup.lab_data_root,
      kLabTeachersGroupLabel + setup.lab_teachers_group};
  for (const std::string& lab_line : lab_lines) {
    // The label is the text up to and including the first '>', the character every lab label ends
    // with.
    const std::string_view label =
        std::string_view(lab_line).substr(0, lab_line.find(">") + 1);
    bool done = false;
    for (size_t i = 2; i < lines.size(); ++i) {
      if (StartsWith(lines[i], label)) {
        lines[i] = lab_line;
        done = true;
      }
    }
    if (!done) lines.push_back(lab_line);
  }
  return lines;
}

}  // namespace billora
