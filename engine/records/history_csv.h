#pragma once
// A student's or a class's works over a period as a CSV file for the
// spreadsheet, one row per evaluated work, read from the daily files. The
// file follows the results register's CSV: UTF-8 with a byte-order mark, a
// header row, commas, RFC 4180 quoting, cells a spreadsheet would run as a
// formula neutralised, CR LF row ends. Dates are ISO (2024-03-15) and
// decimals have a decimal point, which every locale reads from a CSV.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/progress_chart_data.h"

namespace billora {

// The header row's cells (UTF-8).
inline constexpr std::string_view kHistoryCsvColumns[] = {
    "N\xC3\xA9v",
    "D\xC3\xA1tum",
    "Etalon",
    "Id\xC5\x91re \xC3\xADrt",
    "Le\xC3\xBCt\xC3\xA9s",
    "Hiba",
    "Hibaezrel\xC3\xA9k (\xE2\x80\xB0)",
    "Nett\xC3\xB3 le\xC3\xBCt\xC3\xA9s",
    "Le\xC3\xBCt\xC3\xA9s percenk\xC3\xA9nt",
    "Oszt\xC3\xA1lyzat",
    "Feladatsor gyakorlat"};

// One evaluated work as its daily file tells it. Texts CP1250.
struct HistoryWork {
  std::string student;
  CalendarDay day;
  std::string etalon;  // as the evaluation names it, perhaps shortened
  bool timed = false;  // written against the stopwatch
  int keystrokes = 0;
  int errors = 0;
  int per_minute = 0;           // 0 when the speed is not known
  int grade = 0;                // 5 to 1; 0 when no grade was given
  std::string series_exercise;  // the exercise's code, empty for other works
  friend bool operator==(const HistoryWork&, const HistoryWork&) = default;
};

// The works of one daily file's text (CP1250, any line ends), in order.
std::vector<HistoryWork> DayWorks(std::string_view day_text,
                                  std::string_view student, CalendarDay day);

// The CSV text: the header row, then one row per work. The error rate has
// two decimals and the speed and the grade are left empty where they are
// not known.
std::string HistoryCsv(const std::vector<HistoryWork>& works);

struct Period {
  CalendarDay first;
  CalendarDay last;  // both days included
};

// The works of the student with `monogram` whose daily files in `folder`
// fall into `period`, by date. A file name holds no year: a day is the
// latest one with its month and day not after `today`. Files that cannot be
// read are left out.
std::vector<HistoryWork> StudentHistory(std::string_view folder,
                                        std::string_view monogram,
                                        std::string_view student,
                                        const Period& period,
                                        CalendarDay today);

// Replaces the file in one step; on an error nothing was written.
Expected<void> WriteHistoryCsv(const std::filesystem::path& path,
                               const std::vector<HistoryWork>& works);

}  // namespace billora
