/*
 * Tests the stopwatch. On each tick it shows the wall clock or the elapsed time, fills one record
 * per completed minute (time text, text length and corrections), and reports when the limit is up.
 * StopwatchTick reads a StopwatchTickInput and writes into a MinuteRecords table passed by
 * reference, so records persist across ticks and a later tick fills only the minutes still open.
 * Elapsed time comes from a tick counter, and wall time is milliseconds since midnight. Limits are
 * held as fractions of a day.
 */
#include "engine/typing/stopwatch.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

constexpr std::int64_t kStart =
    (9 * 3600 + 15 * 60) * 1000LL;  // 09:15:00 local
constexpr std::int64_t kStartTick = 500000;

// Advances both clocks by elapsed_ms from the start. The limit defaults to ten minutes, converted
// to days by LimitDays.
StopwatchTickInput Running(std::int64_t elapsed_ms, int limit_minutes = 10) {
  StopwatchTickInput input;
  input.running = true;
  input.start_tick_ms = kStartTick;
  input.tick_ms = kStartTick + elapsed_ms;
  input.start_time_ms = kStart;
  input.now_ms = kStart + elapsed_ms;
  input.time_limit_days = LimitDays(limit_minutes);
  return input;
}

// A minute is 1/1440 of a day, so LimitMinutes(2.0 / 1440) gives 2.
TEST(Stopwatch, LabelsAndNotice) {
  EXPECT_EQ(ArmedLabel(2), " 2 perc");
  EXPECT_EQ(std::string(kIdleLabel), " ");
  EXPECT_EQ(TimeUpNotice(2), "A(z) 2 perc letelt.");
  EXPECT_EQ(LimitMinutes(LimitDays(15)), 15);
  EXPECT_EQ(LimitMinutes(2.0 / 1440), 2);
}

// ClockText takes the time of day and truncates milliseconds, so 3 days plus 23:59:59.999 shows
// 23:59:59. ElapsedText shows minutes within the hour, so 61 min 5 s shows 01:05.
TEST(Stopwatch, ClockTexts) {
  EXPECT_EQ(ClockText(kStart + 7 * 1000), "09:15:07");
  EXPECT_EQ(ClockText(3 * 86400000LL + 23 * 3600000LL + 59 * 60000 + 59999),
            "23:59:59");
  EXPECT_EQ(ElapsedText(0), "00:00");
  EXPECT_EQ(ElapsedText(119999), "01:59");
  EXPECT_EQ(ElapsedText(61 * 60000 + 5000),
            "01:05");  // minutes within the hour
}

// A default input is not running, so only the wall clock is shown.
TEST(Stopwatch, IdleShowsTheWallClock) {
  StopwatchTickInput input;
  input.now_ms = kStart + 42000;
  MinuteRecords records;
  const StopwatchTickResult result = StopwatchTick(input, records);
  EXPECT_EQ(result.clock_label, "09:15:42");
  EXPECT_TRUE(result.filled_minutes.empty());
  EXPECT_FALSE(result.time_up);
}

struct MinuteCase {
  const char* name;
  std::int64_t elapsed_ms;
  bool reached;
};

class MinuteReachedTest : public testing::TestWithParam<MinuteCase> {};

// Elapsed minutes are rounded to hundredths: 59700 ms is 0.995 and rounds up to 1.00, while 59690
// ms, about 0.9948, rounds to 0.99.
TEST_P(MinuteReachedTest, RoundsToHundredthsOfAMinute) {
  EXPECT_EQ(MinuteReached(GetParam().elapsed_ms, 1), GetParam().reached)
      << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, MinuteReachedTest,
    testing::Values(MinuteCase{"0.994 minutes", 59640, false},
                    MinuteCase{"just under 0.995", 59690, false},
                    MinuteCase{"0.995 minutes", 59700, true},
                    MinuteCase{"a full minute", 60000, true}));

// The elapsed label truncates to 00:59, yet minute 1 is already recorded. Both halves of the time
// text read 09:15:59: the start time advanced by the ticks, and the wall clock.
TEST(Stopwatch, RecordAtNinetyNinePointFiveHundredthsOfAMinute) {
  MinuteRecords records;
  StopwatchTickInput input = Running(59700);
  input.text_length = 180;
  input.corrections = 2;
  const StopwatchTickResult result = StopwatchTick(input, records);
  EXPECT_EQ(result.filled_minutes, std::vector<int>{1});
  EXPECT_EQ(result.clock_label, "00:59");
  EXPECT_EQ(records.at(1).time_text, "09:15:59 - 09:15:59");
  EXPECT_EQ(records.at(1).text_length, 180);
  EXPECT_EQ(records.at(1).corrections, 2);
  EXPECT_FALSE(records.filled(2));
}

// The tick at 3:02 fills minutes 2 and 3 together with the same values, giving three records in
// all.
TEST(Stopwatch, SkippedMinutesAreFilledInOneTick) {
  MinuteRecords records;
  StopwatchTick(Running(61000), records);
  StopwatchTickInput late = Running(3 * 60000 + 2000);
  late.text_length = 400;
  const StopwatchTickResult result = StopwatchTick(late, records);
  EXPECT_EQ(result.filled_minutes, (std::vector<int>{2, 3}));
  EXPECT_EQ(records.at(2).text_length, 400);
  EXPECT_EQ(records.at(3).text_length, 400);
  EXPECT_EQ(records.Recorded().size(), 3u);
}

// With a 200-minute limit, 130 minutes fill only 100 records. Once the table is full,
// FirstUnfilled returns 0 and FillLastRecord writes nothing and returns 0.
TEST(Stopwatch, NoRecordsBeyondAHundredMinutes) {
  MinuteRecords records;
  const StopwatchTickResult result =
      StopwatchTick(Running(130 * 60000LL, 200), records);
  EXPECT_EQ(result.filled_minutes.size(), 100u);
  EXPECT_EQ(records.FirstUnfilled(), 0);
  EXPECT_EQ(FillLastRecord(records, 1, 0), 0);
}

// The elapsed time of 2:00.5 fills minutes 1 and 2 in one tick. Only the first record gets the
// indented text ending in "!", and the result reports that the clock change was consumed.
TEST(Stopwatch, ClockChangeMarksTheNextRecordOnly) {
  MinuteRecords records;
  StopwatchTickInput input = Running(2 * 60000 + 500);
  input.clock_changed = true;
  input.now_ms = kStart + 3600000 + 2 * 60000;  // the clock was put an hour on
  const StopwatchTickResult result = StopwatchTick(input, records);
  EXPECT_TRUE(result.clock_change_used);
  EXPECT_EQ(records.at(1).time_text, "   09:17:00 - 10:17:00 !");
  EXPECT_EQ(records.at(2).time_text, "09:17:00 - 10:17:00");
}

// Fill cuts a longer time text to kTimeTextLimit.
TEST(Stopwatch, TimeTextIsCutToSixty) {
  EXPECT_LE(MinuteTimeText(kStart, kStart, true).size(), kTimeTextLimit);
  MinuteRecords records;
  records.Fill(5, std::string(80, 'x'), 0, 0);
  EXPECT_EQ(records.at(5).time_text.size(), kTimeTextLimit);
}

struct TimeUpCase {
  const char* name;
  int limit_minutes;
  std::int64_t elapsed_ms;
  bool up;
};

class TimeUpTest : public testing::TestWithParam<TimeUpCase> {};

// Time is up once the elapsed time reaches the limit: exactly 120000 ms against two minutes
// counts.
TEST_P(TimeUpTest, UpOncePastTheLimit) {
  MinuteRecords records;
  EXPECT_EQ(
      StopwatchTick(Running(GetParam().elapsed_ms, GetParam().limit_minutes),
                    records)
          .time_up,
      GetParam().up)
      << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TimeUpTest,
    testing::Values(TimeUpCase{"a second before two minutes", 2, 119000, false},
                    TimeUpCase{"two minutes on the millisecond", 2, 120000,
                               true},
                    TimeUpCase{"past two minutes", 2, 121000, true},
                    TimeUpCase{"ten minutes not yet", 10, 599999, false}));

// Minutes 1 and 2 are filled by the tick, so FillLastRecord writes the closing record into minute
// 3 without a time text and returns its index.
TEST(Stopwatch, TimeUpRecordHasNoTimeText) {
  MinuteRecords records;
  StopwatchTickInput input = Running(121000, 2);
  input.text_length = 300;
  StopwatchTick(input, records);
  EXPECT_EQ(FillLastRecord(records, 310, 4), 3);
  EXPECT_EQ(records.at(3).time_text, "");
  EXPECT_EQ(records.at(3).text_length, 310);
  EXPECT_EQ(records.at(3).corrections, 4);
}

// Slot 0 is filled from construction and again after Clear, so FirstUnfilled starts at 1.
TEST(MinuteRecordsTable, ClearKeepsThePlaceholder) {
  MinuteRecords records;
  EXPECT_TRUE(records.filled(0));
  records.Fill(1, "a", 10, 0);
  records.Fill(3, "c", 30, 0);
  // The evaluation reads the minutes up to the first gap.
  EXPECT_EQ(records.Recorded().size(), 1u);
  records.Clear();
  EXPECT_TRUE(records.filled(0));
  EXPECT_FALSE(records.filled(1));
  EXPECT_EQ(records.FirstUnfilled(), 1);
  EXPECT_TRUE(records.Recorded().empty());
}

}  // namespace
}  // namespace billora
