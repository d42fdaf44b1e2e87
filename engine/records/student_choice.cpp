/*
 * Helpers for switching the current student: the window title, the students the quick switch menu
 * stores and their captions, the search for the student's latest daily file, and the CP1250 texts
 * shown during the change. DaysBefore and FindRecentDailyFile work together to probe earlier
 * calendar days through an existence check the caller passes in.
 */
#include "engine/records/student_choice.h"

#include <chrono>
#include <cstdio>

#include "engine/shell/storage_layout.h"

namespace billora {

std::string StudentTitle(std::string_view name, std::string_view class_name) {
  return std::string(name) + "   " + std::string(class_name);
}

std::vector<ClassStudent> StoredStudents(std::vector<ClassStudent> students) {
  for (ClassStudent& student : students) {
    if (student.name.size() > kMaxStoredNameLength) {
      // Cut in bytes, which in CP1250 are characters.
      student.name.resize(kMaxStoredNameLength);
    }
    if (student.monogram.size() > kMaxStoredMonogramLength) {
      student.monogram.resize(kMaxStoredMonogramLength);
    }
  }
  return students;
}

std::string StudentOfCaption(std::string_view caption) {
  std::string name(caption);
  const size_t mark = name.rfind('&');
  // Only the last "&" is removed: the caption "A&&B" that CaptionOfStudent makes of "A&B" gives
  // back "A&B".
  if (mark != std::string::npos) name.erase(mark, 1);
  return name;
}

std::string CaptionOfStudent(std::string_view name) {
  std::string caption;
  for (char c : name) {
    caption += c;
    if (c == '&') caption += '&';
  }
  return caption;
}

CalendarDay DaysBefore(const CalendarDay& day, int days) {
  using namespace std::chrono;
  // Going through sys_days crosses month and year borders: 2024-03-01 less 1 day gives 2024-02-29.
  const year_month_day date{
      sys_days{year{day.year} / month(day.month) / std::chrono::day(day.day)} -
      std::chrono::days{days}};
  return {int(date.year()), int(unsigned(date.month())),
          int(unsigned(date.day()))};
}

std::optional<RecentDailyFile> FindRecentDailyFile(
    std::string_view student_folder, std::string_view user_work_folder,
    std::string_view monogram, const CalendarDay& today,
    const std::function<bool(const std::string&)>& exists) {
  // Today itself is never looked at; back 1 is yesterday.
  for (int back = 1; back <= kLookBackDays; ++back) {
    const CalendarDay day = DaysBefore(today, back);
    const std::string name = DailyFileName(day.month, day.day, monogram);
    for (std::string_view folder : {student_folder, user_work_folder}) {
      if (folder.empty()) continue;
      // The folder is joined without a separator, so it must already end in one.
      std::string path = std::string(folder) + name;
      // The first hit wins: a nearer day beats an older one, and on the same day the student
      // folder beats the working folder.
      if (exists(path)) return RecentDailyFile{std::move(path), day};
    }
  }
  return std::nullopt;
}

std::string NotWorkedTodayMessage(std::string_view name,
                                  std::string_view path) {
  return "\r\n" + std::string(name) +
         " ma m\xE9g val\xF3sz\xEDn\xFBleg nem dolgozott.\r\n\r\n"
         "Az al\xE1"
         "bbi f\xE1jl nem tal\xE1lhat\xF3:\r\n\r\n" +
         std::string(path) + "\r\n";
}

std::string LatestWorkMessage(std::string_view name, const CalendarDay& day) {
  char date[16];
  // The modulo keeps each field to two digits, so the text always fits the buffer.
  std::snprintf(date, sizeof date, "%02d.%02d.", day.month % 100,
                day.day % 100);
  return "\r\n" + std::string(name) +
         " legut\xF3"
         "bbi munk\xE1j\xE1nak d\xE1tuma: " +
         date + "\r\n";
}

std::string ModifiedInWordWarning(std::string_view path) {
  return "Az al\xE1"
         "bbi f\xE1jl Wordben m\xF3"
         "dos\xEDtva:\r\n\r\n" +
         std::string(path);
}

}  // namespace billora
