// A drill added to a task series: the label it gets, and that the series
// run reads it back as the exercise with its targets.

#include "engine/records/series_exercise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// The drill lines are held as CP1250 bytes, the encoding the series text is compared in, so
// ExerciseLines must give back exactly these strings.
const std::vector<std::string> kDrill{Utf8ToCp1250("őrzi ősszel szőlő"),
                                      Utf8ToCp1250("később fő")};

// Splits the series text into paragraphs and builds the line table over all of them, which is the
// form ExerciseLabels and ExerciseLines read.
std::vector<std::string> TableOf(const std::string& text) {
  const std::vector<std::string> lines = SplitParagraphs(text);
  return SeriesLineTable(lines, static_cast<int>(lines.size()));
}

struct LabelCase {
  const char* name;
  std::string series;
  std::string label;
};

class SeriesExerciseLabels : public testing::TestWithParam<LabelCase> {};

// Each case appends the same two-line drill, so only the label depends on the series; the targets
// come from the drill alone.
TEST_P(SeriesExerciseLabels, DrillBecomesTheNextExerciseWithItsTargets) {
  const Expected<AddedExercise> added =
      AddSeriesExercise(GetParam().series, kDrill);
  ASSERT_TRUE(added.ok()) << added.error();
  EXPECT_EQ(added->targets.code, GetParam().label);
  // 17 + 1 Enter + 9 keystrokes; as many errors allowed as lines.
  EXPECT_EQ(added->targets.required_keystrokes, 27);
  EXPECT_EQ(added->targets.allowed_errors, 2);
  const std::vector<std::string> table = TableOf(added->series_text);
  const std::vector<std::string> labels = ExerciseLabels(table);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.back(), GetParam().label);
  EXPECT_EQ(ExerciseLines(table, GetParam().label), kDrill);
  // The new exercise is the last thing in the series, and its last line is closed by a CRLF.
  EXPECT_TRUE(added->series_text.ends_with(kDrill.back() + "\r\n"));
  if (!GetParam().series.empty()) {
    // What was there stays, its trailing empty lines aside.
    std::string kept = GetParam().series;
    while (kept.ends_with("\r\n")) kept.resize(kept.size() - 2);
    // For AfterTheLastLabel, the kept text "...kkk\r\n\r\n\r\n" is trimmed to "...kkk", so the
    // result must begin with "...kkk\r\n\r\n": one line end closes the old text and one empty line
    // sets the new exercise apart.
    EXPECT_TRUE(added->series_text.starts_with(kept + "\r\n\r\n"));
  }
}

// The label counts on from the last one numerically, so "1.9" is followed by "1.10". A heading
// alone, in any case and even on the second line, makes a series whose first label is "1.1".
INSTANTIATE_TEST_SUITE_P(
    Series, SeriesExerciseLabels,
    testing::Values(
        LabelCase{"NewSeries", "", "1.1"},
        LabelCase{"AfterTheLastLabel",
                  "2. Feladatsor, jobb kéz\r\n\r\n2.1\r\njjj\r\n\r\n2.2\r\n"
                  "kkk\r\n\r\n\r\n",
                  "2.3"},
        LabelCase{"TenthOfAMajor", "x\r\nfeladatsor\r\n\r\n1.9\r\nlll\r\n",
                  "1.10"},
        LabelCase{"SeriesWithoutExercises", "FELADATSOR\r\n", "1.1"}),
    [](const testing::TestParamInfo<LabelCase>& info) {
      return std::string(info.param.name);
    });

// Text that is not a series is refused, and so is a series that already holds twenty exercises.
TEST(SeriesExercise, OnlyASeriesWithRoomTakesTheDrill) {
  const Expected<AddedExercise> plain =
      AddSeriesExercise("Egy lev\xE9l\r\n\r\nKedves Anna!\r\n", kDrill);
  ASSERT_FALSE(plain.ok());
  EXPECT_EQ(plain.error(), kNotASeries);

  std::string full = "Feladatsor";
  // Builds a series heading followed by exercises 1.1 to 1.20, each as an empty line, its label
  // and one line of text.
  for (int n = 1; n <= 20; ++n) {
    full += "\r\n\r\n1." + std::to_string(n) + "\r\nasdf";
  }
  const Expected<AddedExercise> twenty_first = AddSeriesExercise(full, kDrill);
  ASSERT_FALSE(twenty_first.ok());
  EXPECT_EQ(twenty_first.error(), kSeriesFull);
  // Nineteen leave room for one.
  full.resize(full.rfind("\r\n\r\n1.20"));
  const Expected<AddedExercise> twentieth = AddSeriesExercise(full, kDrill);
  ASSERT_TRUE(twentieth.ok());
  EXPECT_EQ(twentieth->targets.code, "1.20");
}

}  // namespace
}  // namespace billora
