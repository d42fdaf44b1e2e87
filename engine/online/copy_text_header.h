#pragma once
// The header memo of a downloaded text (the user's data above the work) and
// the work code and upload ID of the writing. Texts are CP1250; the date
// and time come in as the system's default date-and-time text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

// StudentName from the name field: "Nevtelen" for an empty field, else the
// field less one trailing space.
std::string StudentNameFromField(std::string_view name_field);

struct CopyTextHeaderInput {
  std::string name;        // StudentNameFromField
  std::string class_name;  // the class chooser's entry; "-" is none
  std::optional<std::string> category_label;  // none without a category
  std::string school;   // SchoolName; empty when not given
  std::string teacher;  // TeacherName; empty when not given
};

// Line 1: name, ", Osztály: " + class (when one is chosen) and
// ", Kategória: " + the label less one trailing "." (when a category is
// chosen); then "Isk:_" + school and "Felkészítő tanár: " + teacher when
// given.
std::vector<std::string> CopyTextHeaderLines(const CopyTextHeaderInput& input);

// "Letöltés időpontja: " + the download time.
std::string DownloadTimeLine(std::string_view date_time_text);

// The digits of the date-and-time text without the first four (the year).
std::string TimeDigits(std::string_view date_time_text);

// WorkCode: "1" + time digits + milliseconds (no leading zeros); in a
// competition "5" + time digits + milliseconds + the contestant ID's last
// character + its first.
std::string DownloadWorkCode(std::string_view time_digits, int milliseconds,
                             bool competition, std::string_view contestant_id);

// UploadId of a practice writing: "GY-" + the work code's last 8 characters.
std::string PracticeUploadId(std::string_view work_code);

}  // namespace billora
