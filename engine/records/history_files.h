#pragma once
// The files the history views choose from: a student's daily files
// ("0315KJ.RTF") and task-series progress files (".FSR") in one folder,
// listed by name, and what a daily file's name tells about its day.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

inline constexpr std::string_view kDayFileExtension = ".RTF";

// The names (CP1250) of the files in `folder` (a path text) whose extension
// is `extension` in any case, sorted; empty when the folder cannot be read.
std::vector<std::string> FolderFileNames(std::string_view folder,
                                         std::string_view extension);

// `folder` holds a daily file or a progress file: the history views have
// something to show.
bool HasHistoryFiles(std::string_view folder);

// The names of the progress files in `folder`, without ".FSR": the series
// a shortened etalon path in a day's rows may stand for.
std::vector<std::string> ProgressNames(std::string_view folder);

// The folder the history views list: the student folder, or
// `data_root` + "DOLGOZAT/" when the student folder is missing.
std::string HistoryFolder(std::string_view student_folder,
                          std::string_view data_root);

// The day of a daily file of the student with `monogram`: the file name is
// four digits (month, day), the monogram and ".RTF" (any case). Gives the
// date as "03.15."; nothing for any other name.
std::optional<std::string> DayFileDate(std::string_view file_name,
                                       std::string_view monogram);

// The month and day of such a file name ({3, 15}); nothing for another name.
struct MonthDay {
  int month = 0;
  int day = 0;
  friend bool operator==(const MonthDay&, const MonthDay&) = default;
};
std::optional<MonthDay> DayFileMonthDay(std::string_view file_name,
                                        std::string_view monogram);

// The entry the earlier-day list starts on: the one just before today's
// file, the second-to-last when today's file is not listed, the last when
// there is no file for today; -1 when nothing fits.
int PreselectedDayFile(const std::vector<std::string>& names,
                       std::string_view todays_name, bool today_exists);

}  // namespace billora
