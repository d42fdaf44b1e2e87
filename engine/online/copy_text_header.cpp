/*
 * Builds the text lines and codes that head a downloaded copy text: the student's name, the header
 * lines, the download time line, and the work code with its practice upload ID.
 */
#include "engine/online/copy_text_header.h"

#include "engine/online/copy_text_texts.h"

namespace billora {

std::string StudentNameFromField(std::string_view name_field) {
  if (name_field.empty()) return kAnonymousName;
  // Only one trailing space is removed: "Anna  " becomes "Anna ".
  if (name_field.back() == ' ') name_field.remove_suffix(1);
  return std::string(name_field);
}

std::vector<std::string> CopyTextHeaderLines(const CopyTextHeaderInput& input) {
  std::string first = input.name;
  // Class and category are added only when a category label is given; one trailing "." of the
  // label is dropped.
  if (input.category_label) {
    std::string_view label = *input.category_label;
    if (!label.empty() && label.back() == '.') label.remove_suffix(1);
    if (!input.class_name.empty() && input.class_name != kNoClass) {
      first += kClassLabel + input.class_name;
    }
    first += kCategoryLabel;
    first += label;
  }
  std::vector<std::string> lines = {first};
  if (!input.school.empty()) lines.push_back(kSchoolPrefix + input.school);
  if (!input.teacher.empty()) lines.push_back(kTeacherPrefix + input.teacher);
  return lines;
}

std::string DownloadTimeLine(std::string_view date_time_text) {
  return kDownloadTimePrefix + std::string(date_time_text);
}

std::string TimeDigits(std::string_view date_time_text) {
  std::string digits;
  for (char c : date_time_text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Drops the first four digits: "ab12345678" gives "5678". Four or fewer digits give an empty
  // string.
  return digits.size() > 4 ? digits.substr(4) : std::string();
}

std::string DownloadWorkCode(std::string_view time_digits, int milliseconds,
                             bool competition, std::string_view contestant_id) {
  std::string code = competition ? "5" : "1";
  code += time_digits;
  // Milliseconds are not padded, so 7 and 70 give codes of different lengths. Competition, time
  // "5678", 42 ms and ID "ABC123" give "55678423A".
  code += std::to_string(milliseconds);
  if (competition && !contestant_id.empty()) {
    code += contestant_id.back();
    code += contestant_id.front();
  }
  return code;
}

std::string PracticeUploadId(std::string_view work_code) {
  const std::size_t keep = 8;
  // Keeps the last eight characters: "1123456789" gives "GY-23456789".
  if (work_code.size() > keep) work_code.remove_prefix(work_code.size() - keep);
  return "GY-" + std::string(work_code);
}

}  // namespace billora
