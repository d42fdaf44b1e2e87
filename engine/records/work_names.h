#pragma once
// Names the program gives to the folders and files of a student's work: the
// class and student folder names, the date part and the numbered evaluation
// copies. Folders and today's work file are put together by the storage
// layer (shell/storage_layout.h); these functions build the names that go
// into them.
//
// Every name built from user data stays a single name inside its folder
// (shell/safe_names.h): the separators are among the forbidden characters,
// and a name that would be "." or ".." is turned into underscores.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

inline constexpr std::size_t kClassFolderNameLength = 8;
inline constexpr std::size_t kShortStudentFolderNameLength = 8;
inline constexpr std::size_t kLongStudentFolderNameLength = 16;
inline constexpr std::size_t kShortUserNameLength = 8;
// The part of the surname kept by a short student folder name.
inline constexpr std::size_t kShortSurnameLength = 4;

// The monogram of every file written in teacher mode.
inline constexpr std::string_view kTeacherMonogram = "TNR";

inline constexpr std::string_view kEvaluationCopyExtension = ".rtf";

// Space, double quote, asterisk, slash, less-than, greater-than, question
// mark, backslash and vertical bar. The full stop, the colon and every byte
// outside 32..127 are allowed.
bool IsForbiddenFileNameChar(char c);

// Every forbidden file-name character replaced by "_".
std::string ReplaceForbiddenFileNameChars(std::string_view text);

// "9/A osztály" gives "9_A_oszt".
std::string ClassFolderName(std::string_view class_name);

// One leading and one trailing space go (a name of one character keeps
// them). With long names the result is cut to 16 characters; otherwise a
// space that is neither the first nor the last character splits the name and
// the first 4 characters of the part before it are followed by the part
// after it up to 8 characters in all ("Kovacs Peter" gives "KovaPete").
std::string StudentFolderName(std::string_view student_name, bool long_names);

// The Windows user name as it appears in the work code and as the monogram
// of a student without a name: cut to 8 characters, forbidden characters
// replaced.
std::string ShortUserName(std::string_view user_name);

// Month and day, two digits each: "0315" for 15 March. `date` must be valid.
std::string DatePart(std::chrono::year_month_day date);

// The monogram a work file is named after: "TNR" in teacher mode.
std::string WorkMonogram(bool teacher_mode, std::string_view monogram);

// Monogram, "_", the number of the evaluation since the start (from 1) and
// ".rtf": "KP_1.rtf". A separator in the monogram becomes "_".
std::string EvaluationCopyName(std::string_view monogram, int number);

}  // namespace billora
