#pragma once
// The teacher's change of student: the title, the quick switch menu's
// captions, the look back for the student's latest day file and the
// messages of the change. Texts are CP1250.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/class_list.h"

namespace billora {

// How far back the latest work of a student is looked for.
inline constexpr int kLookBackDays = 14;
// What the quick switch menu keeps of a class's students.
inline constexpr size_t kMaxStoredNameLength = 99;
inline constexpr size_t kMaxStoredMonogramLength = 10;

inline constexpr char kClassChangeCaption[] = "OSZT\xC1LYV\xC1LT\xC1S";

// Name, three spaces, class.
std::string StudentTitle(std::string_view name, std::string_view class_name);

// The students as the quick switch menu keeps them: names cut to 99,
// monograms to 10 characters.
std::vector<ClassStudent> StoredStudents(std::vector<ClassStudent> students);

// A menu caption back to the student's name: without its last "&".
std::string StudentOfCaption(std::string_view caption);
// The caption of a student's item: every "&" doubled, so that it shows as
// written and StudentOfCaption gives the name back.
std::string CaptionOfStudent(std::string_view name);

// A calendar day, valid.
struct CalendarDay {
  int year = 2000;
  int month = 1;
  int day = 1;
  friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// The day `days` before `day`.
CalendarDay DaysBefore(const CalendarDay& day, int days);

struct RecentDailyFile {
  std::string path;
  CalendarDay day;
};

// The student's day file of 1, 2, ... 14 days before `today` (the latest
// first), in the student folder or else in the working folder.
std::optional<RecentDailyFile> FindRecentDailyFile(
    std::string_view student_folder, std::string_view user_work_folder,
    std::string_view monogram, const CalendarDay& today,
    const std::function<bool(const std::string&)>& exists);

std::string NotWorkedTodayMessage(std::string_view name, std::string_view path);
// "03.12." for 12 March.
std::string LatestWorkMessage(std::string_view name, const CalendarDay& day);
std::string ModifiedInWordWarning(std::string_view path);

}  // namespace billora
