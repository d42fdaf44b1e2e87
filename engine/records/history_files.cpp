/*
 * Lists the files of a history folder and reads what a daily file's name tells. FolderFileNames is
 * the shared listing: regular files whose names end in the given extension in any letter case,
 * sorted, with an empty list when the folder cannot be opened. HasHistoryFiles and ProgressNames
 * build on that listing for daily and progress files. DayFileMonthDay checks a name against the
 * monogram pattern and reads its month and day, which DayFileDate formats as text. HistoryFolder
 * chooses the folder to list, and PreselectedDayFile picks a starting index in a sorted list of
 * names.
 */
#include "engine/records/history_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// Compared without regard to letter case, like the daily file extension.
constexpr std::string_view kProgressExtension = ".FSR";
// The name's leading digits: two for the month, then two for the day.
constexpr std::size_t kDatePartLength = 4;

// Only ASCII a to z are raised, so other CP1250 letters must match byte for byte.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares the tail without regard to case, so "0315kj.rtf" ends with ".RTF".
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  return std::equal(end.begin(), end.end(), tail.begin(),
                    [](char a, char b) { return Upper(a) == Upper(b); });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> FolderFileNames(std::string_view folder,
                                         std::string_view extension) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(NativePath(folder), error);
  // A folder that is missing or cannot be opened gives an empty list, not an error.
  if (error) return names;
  // A failed step ends the listing, and the names found so far are kept.
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code kind_error;
    // An entry whose kind cannot be read counts as not a regular file and is skipped.
    if (!it->is_regular_file(kind_error)) continue;
    std::string name = PathText(it->path().filename().string());
    // A name that is only the extension is no file of the program's.
    if (name.size() > extension.size() && EndsWithNoCase(name, extension)) {
      names.push_back(std::move(name));
    }
  }
  // Sorted by byte value, so daily names run by month and then by day, and a year's turn puts
  // January before December.
  std::sort(names.begin(), names.end());
  return names;
}

bool HasHistoryFiles(std::string_view folder) {
  return !FolderFileNames(folder, kDayFileExtension).empty() ||
         !FolderFileNames(folder, kProgressExtension).empty();
}

std::vector<std::string> ProgressNames(std::string_view folder) {
  std::vector<std::string> names = FolderFileNames(folder, kProgressExtension);
  for (std::string& name : names) {
    // The listing keeps only names longer than the extension, so cutting its length off always
    // leaves at least one character.
    name.resize(name.size() - kProgressExtension.size());
  }
  return names;
}

std::string HistoryFolder(std::string_view student_folder,
                          std::string_view data_root) {
  std::error_code error;
  // A missing folder, or one whose kind cannot be read, falls back to the data root's folder.
  if (!student_folder.empty() &&
      std::filesystem::is_directory(NativePath(student_folder), error)) {
    return WithTrailingSeparator(student_folder);
  }
  return WithTrailingSeparator(data_root) + "DOLGOZAT/";
}

std::optional<MonthDay> DayFileMonthDay(std::string_view file_name,
                                        std::string_view monogram) {
  // A name must have exactly four digits, the monogram and the extension: for monogram "KJ" that
  // is 10 characters, as in "0315KJ.RTF". The monogram must match exactly, while the extension may
  // be in any case.
  if (monogram.empty() ||
      file_name.size() !=
          kDatePartLength + monogram.size() + kDayFileExtension.size() ||
      !EndsWithNoCase(file_name, kDayFileExtension) ||
      file_name.substr(kDatePartLength, monogram.size()) != monogram ||
      !std::all_of(file_name.begin(), file_name.begin() + kDatePartLength,
                   IsDigit)) {
    return std::nullopt;
  }
  MonthDay date;
  // Each pair of digits makes one number, so "1204KJ.RTF" gives month 12, day 4.
  date.month = (file_name[0] - '0') * 10 + (file_name[1] - '0');
  date.day = (file_name[2] - '0') * 10 + (file_name[3] - '0');
  return date;
}

std::optional<std::string> DayFileDate(std::string_view file_name,
                                       std::string_view monogram) {
  if (!DayFileMonthDay(file_name, monogram)) return std::nullopt;
  // Reuses the name's own digits, so "1204KJ.RTF" gives "12.04.".
  return std::string(file_name.substr(0, 2)) + "." +
         std::string(file_name.substr(2, 2)) + ".";
}

int PreselectedDayFile(const std::vector<std::string>& names,
                       std::string_view todays_name, bool today_exists) {
  const int count = static_cast<int>(names.size());
  // With no file for today, the last entry is chosen, or -1 for an empty list.
  if (!today_exists) return count - 1;
  const auto today = std::find(names.begin(), names.end(), todays_name);
  // When today's file is missing from the list, the second-to-last entry is chosen, or the last
  // when fewer than two are listed.
  if (today == names.end()) return count >= 2 ? count - 2 : count - 1;
  // The entry just before today's file; when today's file comes first, this gives -1.
  return static_cast<int>(today - names.begin()) - 1;
}

}  // namespace billora
