/*
 * Parses the competition's opening time into a UTC time point. The date and hour sit at fixed
 * positions, followed by optional seconds, an optional blank, and then "Z" or a signed "HH:MM"
 * offset. Any deviation returns the same invalid-input error.
 */
#include "server/lib/content/opening_time.h"

#include <charconv>
#include <string>

namespace billora {
namespace {

// The years the system clock holds (nanoseconds from 1970 reach 2262).
constexpr int kFirstYear = 1970;
// Kept below the 2262 limit named above, so the sys_days arithmetic at the end stays in range.
constexpr int kLastYear = 2200;

// The digits at `at`, exactly `count` of them, as a number; -1 otherwise.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Reading past the end counts as no digits. The sign test after from_chars refuses "-1", which
  // from_chars for int would otherwise accept.
  if (at + count > text.size()) return -1;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + count, value);
  if (error != std::errc() || end != first + count || first[0] == '+' ||
      first[0] == '-') {
    return -1;
  }
  return value;
}

bool CharAt(std::string_view text, std::size_t at, std::string_view allowed) {
  return at < text.size() && allowed.find(text[at]) != std::string_view::npos;
}

}  // namespace

Expected<WallTime> ParseOpeningTime(std::string_view text) {
  using namespace std::chrono;
  const Expected<WallTime> wrong = Expected<WallTime>::Failure(
      ErrorKind::kInvalid,
      "expected the date, time and offset from UTC, such as "
      "\"2026-03-14 09:00 +01:00\"");
  // Positions are fixed: in "2026-03-14 09:00" the year is at 0-3, month at 5-6, day at 8-9, hour
  // at 11-12 and minute at 14-15, with separators at 4, 7, 10 and 13.
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 ||
      !CharAt(text, 4, "-") || !CharAt(text, 7, "-") ||
      !CharAt(text, 10, " T") || !CharAt(text, 13, ":")) {
    return wrong;
  }
  std::size_t at = 16;
  int second = 0;
  if (CharAt(text, at, ":")) {
    second = Digits(text, at + 1, 2);
    if (second < 0) return wrong;
    at += 3;
  }
  if (CharAt(text, at, " ")) ++at;
  int offset_minutes = 0;
  // "Z" is accepted only as the last character, with or without a blank before it.
  if (text.substr(at) == "Z") {
    at += 1;
  } else if (CharAt(text, at, "+-")) {
    const int offset_hours = Digits(text, at + 1, 2);
    const int offset_rest = Digits(text, at + 4, 2);
    if (offset_hours < 0 || offset_rest < 0 || !CharAt(text, at + 3, ":") ||
        offset_hours > 14 || offset_rest > 59) {
      return wrong;
    }
    // For "+01:00" this gives 60, so 09:00 local becomes 08:00 UTC below; "-05:30" gives -330.
    offset_minutes =
        (offset_hours * 60 + offset_rest) * (text[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return wrong;
  }
  const year_month_day date{std::chrono::year(year),
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // at must reach the end, so trailing text is refused. date.ok() refuses days such as 2026-02-30,
  // and a second of 60 is refused too.
  if (at != text.size() || !date.ok() || year < kFirstYear ||
      year > kLastYear || hour > 23 || minute > 59 || second > 59) {
    return wrong;
  }
  return WallTime(sys_days(date) + hours(hour) + minutes(minute) +
                  seconds(second) - minutes(offset_minutes));
}

}  // namespace billora
