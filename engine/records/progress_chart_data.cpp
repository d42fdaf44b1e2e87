/*
 * Turns a student's daily files and task-series records into one chart point per calendar day.
 * DayNotAfter gives each daily file's date a year, TimedDayFigures adds up that file's timed
 * works, and several files that land on the same day are added together. Series records are
 * grouped by the four leading digits of their day file's name. RecordDayFigures counts them only
 * for days that no daily file covered. Each point divides the day's net keystrokes by its writing
 * time and takes its error rate from ComputeErrorRate.
 */
#include "engine/records/progress_chart_data.h"

#include <charconv>
#include <chrono>
#include <map>
#include <system_error>

#include "engine/measures/grade.h"
#include "engine/records/daily_summary.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

constexpr std::string_view kSpeedNote = " le\xFCt\xE9s percenk\xE9nt)";
constexpr std::string_view kNetLabel = "  Nett\xF3 le\xFCt\xE9s:";
// The net row follows the keystroke row after the error and rate rows.
constexpr std::size_t kNetRowOffset = 3;

// Reads the leading integer after any spaces. Blank text, or text that does not start with a
// digit, gives 0, and anything after the number is ignored.
int NumberOr0(std::string_view digits) {
  const std::size_t from = digits.find_first_not_of(' ');
  if (from == std::string_view::npos) return 0;
  digits.remove_prefix(from);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (error != std::errc()) return 0;
  return value;
}

// "(95 leütés percenként)" on the keystroke row; 0 without it.
int SpeedOf(std::string_view row) {
  const std::size_t note = row.find(kSpeedNote);
  if (note == std::string_view::npos) return 0;
  // The speed is the number between the last '(' before the note and the note itself, so an
  // earlier '(' on the row does not matter.
  const std::size_t open = row.rfind('(', note);
  if (open == std::string_view::npos) return 0;
  return NumberOr0(row.substr(open + 1, note - open - 1));
}

int NetOf(std::string_view row) {
  // Only a row that starts with the net label counts. The number is the first space-free field
  // after the label.
  if (!row.starts_with(kNetLabel)) return 0;
  std::string_view field = row.substr(kNetLabel.size());
  const std::size_t from = field.find_first_not_of(' ');
  if (from == std::string_view::npos) return 0;
  field.remove_prefix(from);
  return NumberOr0(field.substr(0, field.find(' ')));
}

void Add(DayFigures& to, int keystrokes, int errors, int net, int speed) {
  ++to.works;
  to.keystrokes += keystrokes;
  to.errors += errors;
  to.net_keystrokes += net;
  // Writing time comes from the speed: 300 keystrokes at 100 per minute add 3 minutes. Both
  // callers pass only a positive speed, so this never divides by zero.
  to.minutes += static_cast<double>(keystrokes) / speed;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<MonthDay> MonthDayOfRecord(const SeriesRecord& record) {
  const std::string& name = record.day_file;
  // The first four characters are read as month and day, so a name beginning "0312" gives month 3,
  // day 12. A shorter name, or any non-digit among the four, gives nothing.
  if (name.size() < 4) return std::nullopt;
  for (int i = 0; i < 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
  }
  return MonthDay{(name[0] - '0') * 10 + (name[1] - '0'),
                  (name[2] - '0') * 10 + (name[3] - '0')};
}

// A file name or record may hold any four digits ("1340"): only a day of
// the calendar can be placed on the chart.
bool IsCalendarDay(const CalendarDay& day) {
  return std::chrono::year_month_day{
      std::chrono::year{day.year},
      std::chrono::month{static_cast<unsigned>(day.month)},
      std::chrono::day{static_cast<unsigned>(day.day)}}
      .ok();
}

}  // namespace

DayFigures TimedDayFigures(std::string_view day_text) {
  DayFigures figures;
  const std::vector<std::string> rows =
      SplitParagraphs(NormalizeLineEnds(day_text));
  for (const DailyEvaluation& work : ReadDailyEvaluations(day_text)) {
    const auto row = static_cast<std::size_t>(work.row);
    // Each evaluation's row indexes the paragraph list. A work not marked timed gets speed 0 and
    // is skipped, and so is a work without keystrokes.
    const int speed = work.timed ? SpeedOf(rows[row]) : 0;
    if (speed <= 0 || work.keystrokes <= 0) continue;
    Add(figures, work.keystrokes, work.errors, NetOf(rows[row + kNetRowOffset]),
        speed);
  }
  return figures;
}

DayFigures RecordDayFigures(const std::vector<SeriesRecord>& records) {
  DayFigures figures;
  for (const SeriesRecord& record : records) {
    if (record.empty || record.speed <= 0 || record.keystrokes <= 0) continue;
    Add(figures, record.keystrokes, record.errors,
        NetKeystrokes(record.keystrokes, record.errors), record.speed);
  }
  return figures;
}

CalendarDay DayNotAfter(MonthDay date, CalendarDay today) {
  CalendarDay day{today.year, date.month, date.day};
  // A date later in this year than today belongs to last year: with today 10 March 2024, 5
  // December gives 5 December 2023.
  if (day > today) --day.year;
  // 29 February stands in the latest leap year.
  if (date.month == 2 && date.day == 29) {
    while (!IsLeapYear(day.year)) --day.year;
  }
  return day;
}

std::vector<ProgressPoint> ProgressPoints(
    const std::vector<DayFileText>& days,
    const std::vector<SeriesRecord>& records, CalendarDay today) {
  std::map<CalendarDay, DayFigures> by_day;
  std::map<CalendarDay, bool> has_file;
  for (const DayFileText& file : days) {
    const CalendarDay day = DayNotAfter(file.date, today);
    // Digits such as "1340" give month 13, and such a day is dropped before anything is counted.
    if (!IsCalendarDay(day)) continue;
    has_file[day] = true;
    const DayFigures figures = TimedDayFigures(file.text);
    DayFigures& sum = by_day[day];
    sum.works += figures.works;
    sum.keystrokes += figures.keystrokes;
    sum.errors += figures.errors;
    sum.net_keystrokes += figures.net_keystrokes;
    sum.minutes += figures.minutes;
  }
  std::map<CalendarDay, std::vector<SeriesRecord>> records_by_day;
  for (const SeriesRecord& record : records) {
    const std::optional<MonthDay> date = MonthDayOfRecord(record);
    if (!date) continue;
    const CalendarDay day = DayNotAfter(*date, today);
    if (!IsCalendarDay(day)) continue;
    // A day that has a daily file takes its figures from that file only.
    if (!has_file.contains(day)) records_by_day[day].push_back(record);
  }
  for (const auto& [day, of_day] : records_by_day) {
    // These days got no entry from the files, so this assignment never overwrites figures taken
    // from a file.
    by_day[day] = RecordDayFigures(of_day);
  }

  std::vector<ProgressPoint> points;
  for (const auto& [day, figures] : by_day) {
    // A day whose file had no timed work keeps zero works and gets no point.
    if (figures.works == 0 || figures.minutes <= 0) continue;
    ProgressPoint point;
    point.day = day;
    point.works = figures.works;
    point.net_per_minute = figures.net_keystrokes / figures.minutes;
    point.error_rate =
        ComputeErrorRate(figures.keystrokes, figures.errors).rate.value_or(0);
    points.push_back(point);
  }
  return points;
}

}  // namespace billora
