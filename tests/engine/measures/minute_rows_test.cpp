/*
 * Checks how MinuteRows turns records of running totals into report rows. Each minute shows its
 * difference from the previous record, optionally with the correction difference and the record's
 * clock text. Minutes are first capped at the preset, then one idle last minute is dropped. A
 * preset of 0 reports nothing. The rows open with a blank row, so n reported minutes give n + 1
 * rows, or none at all.
 */
#include "engine/measures/minute_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Lengths and corrections are running totals, as the records hold them; missing corrections
// default to 0.
std::vector<MinuteRecord> Records(const std::vector<int>& lengths,
                                  const std::vector<int>& corrections = {}) {
  std::vector<MinuteRecord> records;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    MinuteRecord record;
    record.text_length = lengths[i];
    record.corrections = i < corrections.size() ? corrections[i] : 0;
    records.push_back(record);
  }
  return records;
}

std::vector<std::string> Utf8Rows(const std::vector<std::string>& rows) {
  std::vector<std::string> converted;
  // The rows are built in CP1250 and converted here so they can be compared with UTF-8 literals.
  for (const std::string& row : rows) converted.push_back(Cp1250ToUtf8(row));
  return converted;
}

TEST(MinuteRows, EachMinuteShowsItsOwnKeystrokes) {
  const MinuteBreakdown breakdown =
      MinuteRows(Records({95, 230, 350}), 10, false);
  EXPECT_EQ(breakdown.minutes, 3);
  EXPECT_EQ(Utf8Rows(breakdown.rows),
            (std::vector<std::string>{"", "      1. perc:  95 leütés",
                                      "      2. perc: 135 leütés",
                                      "      3. perc: 120 leütés"}));
}

TEST(MinuteRows, CorrectionsAreCountedPerMinute) {
  const MinuteBreakdown breakdown =
      MinuteRows(Records({100, 230, 350}, {1, 13, 13}), 10, true);
  EXPECT_EQ(
      Utf8Rows(breakdown.rows),
      (std::vector<std::string>{"", "      1. perc: 100 leütés,  1 javítás",
                                "      2. perc: 130 leütés, 12 javítás",
                                "      3. perc: 120 leütés,  0 javítás"}));
}

TEST(MinuteRows, ReportedMinutes) {
  struct Case {
    const char* name;
    std::vector<int> lengths;
    int preset;
    int reported;
  };
  // With {100, 200, 200, 200}, only the fourth record is dropped; the third stays although it also
  // added nothing. With {100, 200, 200, 210} and preset 3, the cap leaves {100, 200, 200}, and
  // that idle third minute then goes.
  const Case cases[] = {
      {"all recorded", {100, 200, 300}, 10, 3},
      {"last minute added nothing", {100, 200, 300, 300}, 10, 3},
      {"only the last equal minute goes", {100, 200, 200, 200}, 10, 3},
      // The stopwatch writes one more record at the time-up.
      {"capped at the preset", {100, 200, 300, 310}, 3, 3},
      // Capped first: the time-up record does not hide an idle last minute.
      {"capped, then the idle minute dropped", {100, 200, 200, 210}, 3, 2},
      {"single idle minute", {0}, 10, 0},
      {"nothing recorded", {}, 10, 0},
      {"no preset", {100, 200}, 0, 0},
  };
  for (const Case& c : cases) {
    const MinuteBreakdown breakdown =
        MinuteRows(Records(c.lengths), c.preset, false);
    EXPECT_EQ(breakdown.minutes, c.reported) << c.name;
    EXPECT_EQ(breakdown.rows.size(),
              c.reported == 0 ? 0u : static_cast<std::size_t>(c.reported) + 1)
        << c.name;
  }
}

TEST(MinuteRows, ClockTextsShowOnEveryRowAfterAClockChange) {
  std::vector<MinuteRecord> records = Records({100, 200, 300});
  records[0].clock_text = "10:00:00 - 10:01:00";
  // Only the second record shows a jump to 11:02 and a "!". Even so, every row from the first on
  // carries its record's text after two spaces, with its own leading spaces kept.
  records[1].clock_text = "   10:01:00 - 11:02:00 !";
  records[2].clock_text = "10:02:00 - 11:03:00";
  const MinuteBreakdown breakdown = MinuteRows(records, 10, false);
  ASSERT_EQ(breakdown.rows.size(), 4u);
  EXPECT_EQ(Cp1250ToUtf8(breakdown.rows[1]),
            "      1. perc: 100 leütés  10:00:00 - 10:01:00");
  EXPECT_EQ(Cp1250ToUtf8(breakdown.rows[2]),
            "      2. perc: 100 leütés     10:01:00 - 11:02:00 !");
  EXPECT_EQ(Cp1250ToUtf8(breakdown.rows[3]),
            "      3. perc: 100 leütés  10:02:00 - 11:03:00");
}

TEST(MinuteRows, ClockTextsStayOffWithoutAClockChange) {
  std::vector<MinuteRecord> records = Records({100, 200});
  records[0].clock_text = "10:00:00 - 10:01:00";
  records[1].clock_text = "10:01:00 - 10:02:00";
  // With corrections on and no clock change, each row ends at the corrections count.
  const MinuteBreakdown breakdown = MinuteRows(records, 10, true);
  ASSERT_EQ(breakdown.rows.size(), 3u);
  EXPECT_EQ(Cp1250ToUtf8(breakdown.rows[2]),
            "      2. perc: 100 leütés,  0 javítás");
}

}  // namespace
}  // namespace billora
