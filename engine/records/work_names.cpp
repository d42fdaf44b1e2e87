/*
 * Builds folder and file names from class names, student names, user names, dates and monograms.
 * Each name is cut to its length first, forbidden characters then become "_", and
 * SafeNameComponent has the last word. The short student form first joins part of the surname with
 * the given name.
 */
#include "engine/records/work_names.h"

#include <algorithm>
#include <cstdio>

#include "engine/shell/safe_names.h"

namespace billora {

namespace {

constexpr char kReplacement = '_';

std::string SafeName(std::string_view text, std::size_t length) {
  // Cutting comes before replacing, so length counts the original characters; replacing never
  // changes the length.
  return SafeNameComponent(
      ReplaceForbiddenFileNameChars(text.substr(0, length)));
}

std::string_view TrimOneSpaceEachSide(std::string_view name) {
  // A one-character name, even " ", is kept as it is.
  if (name.size() == 1) return name;
  if (name.starts_with(' ')) name.remove_prefix(1);
  if (name.ends_with(' ')) name.remove_suffix(1);
  return name;
}

// The short form: surname part and given-name part joined to 8 characters.
std::string ShortenAtFirstSpace(std::string_view name) {
  // A name shorter than 3 characters cannot have an inner space.
  if (name.size() < 3) return std::string(name);
  // The search starts at 1 so that a leading space does not split the name. A space at the last
  // position is rejected by the next test, since space > size - 2 only there.
  const std::size_t space = name.find(' ', 1);
  if (space == std::string_view::npos || space > name.size() - 2) {
    return std::string(name);
  }
  const std::string_view before =
      name.substr(0, std::min(space, kShortSurnameLength));
  const std::string_view after = name.substr(space + 1);
  std::string out(before);
  // "Kovacs Peter": the space is at 6, before is "Kova", and "Peter" is cut to 4, giving
  // "KovaPete". "Li Anna": before is "Li", and "Anna" may take up to 6, giving "LiAnna".
  out += after.substr(0, kShortStudentFolderNameLength - before.size());
  return out;
}

}  // namespace

bool IsForbiddenFileNameChar(char c) {
  switch (c) {
    case ' ':
    case '"':
    case '*':
    case '/':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

std::string ReplaceForbiddenFileNameChars(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), IsForbiddenFileNameChar,
                  kReplacement);
  return out;
}

std::string ClassFolderName(std::string_view class_name) {
  return SafeName(class_name, kClassFolderNameLength);
}

std::string StudentFolderName(std::string_view student_name, bool long_names) {
  const std::string_view name = TrimOneSpaceEachSide(student_name);
  if (long_names) return SafeName(name, kLongStudentFolderNameLength);
  // The short form is cut to 8 again. The joining already stays within 8 unless no inner space
  // splits the name.
  return SafeName(ShortenAtFirstSpace(name), kShortStudentFolderNameLength);
}

std::string ShortUserName(std::string_view user_name) {
  // Unlike the folder names, this result does not go through SafeNameComponent.
  return ReplaceForbiddenFileNameChars(
      user_name.substr(0, kShortUserNameLength));
}

std::string DatePart(std::chrono::year_month_day date) {
  // 16 bytes is ample for two %02u fields of a valid month and day.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u%02u",
                static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return buffer;
}

std::string WorkMonogram(bool teacher_mode, std::string_view monogram) {
  // Teacher mode ignores the monogram that is passed in.
  return std::string(teacher_mode ? kTeacherMonogram : monogram);
}

std::string EvaluationCopyName(std::string_view monogram, int number) {
  // The whole name, extension included, goes through SafeNameComponent.
  return SafeNameComponent(std::string(monogram) + "_" +
                           std::to_string(number) +
                           std::string(kEvaluationCopyExtension));
}

}  // namespace billora
