// The competition's opening time as the organiser writes it in
// settings.txt: a date, a time and the offset from UTC, nothing less.

#include "server/lib/content/opening_time.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

using namespace std::chrono;

// Builds an expected instant from UTC fields. sys_days counts a UTC calendar day, so the hours add
// with no zone applied.
WallTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
  return WallTime(sys_days(year(y) / month(mo) / day(d)) + hours(h) +
                  minutes(mi) + seconds(s));
}

TEST(OpeningTime, TheOffsetTurnsLocalTimeIntoOneInstant) {
  struct Case {
    const char* text;
    WallTime utc;
  };
  // Each UTC value is the local time minus the offset. For example, 09:00 at +01:00 is 08:00,
  // 00:15 at -05:30 is 05:45, and 00:30 at +01:00 on the first of January falls in the year
  // before.
  const Case cases[] = {
      {"2026-03-14 09:00 +01:00", Utc(2026, 3, 14, 8, 0)},
      {"2026-06-14 09:00 +02:00", Utc(2026, 6, 14, 7, 0)},  // summer time
      {"2026-03-14T09:00:30+01:00", Utc(2026, 3, 14, 8, 0, 30)},
      {"2026-03-14 09:00 Z", Utc(2026, 3, 14, 9, 0)},
      {"2026-03-14 09:00Z", Utc(2026, 3, 14, 9, 0)},
      {"2026-03-14 00:15 -05:30", Utc(2026, 3, 14, 5, 45)},
      {"2026-01-01 00:30 +01:00", Utc(2025, 12, 31, 23, 30)},  // a day back
  };
  for (const Case& c : cases) {
    const Expected<WallTime> parsed = ParseOpeningTime(c.text);
    // ASSERT ends the test at the first case that fails to parse, before *parsed is read.
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
    EXPECT_EQ(*parsed, c.utc) << c.text;
  }
}

TEST(OpeningTime, AnythingButAWholeDateTimeAndOffsetIsRefused) {
  // Refused are impossible dates and times, wrong digit counts or separators, a named zone,
  // trailing words, an offset of +15:00, and the years 2999 and 1969.
  for (const char* text :
       {"", "2026-03-14 09:00", "2026-03-14", "09:00 +01:00",
        "2026-02-29 09:00 Z", "2026-03-14 24:00 Z", "2026-03-14 09:60 Z",
        "26-03-14 09:00 Z", "2026/03/14 09:00 Z", "2026-03-14 9:00 Z",
        "2026-03-14 09:00 +1:00", "2026-03-14 09:00 +01:00 tomorrow",
        "2026-03-14 09:00 CET", "2026-03-14 09:00 +15:00", "2026-+3-14 09:00 Z",
        "2999-03-14 09:00 Z", "1969-12-31 23:00 Z"}) {
    const Expected<WallTime> parsed = ParseOpeningTime(text);
    EXPECT_FALSE(parsed) << text;
    // Every refusal must report kInvalid, not some other error kind.
    EXPECT_EQ(parsed.error_kind(), ErrorKind::kInvalid) << text;
  }
}

}  // namespace
}  // namespace billora
