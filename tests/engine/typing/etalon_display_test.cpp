/*
 * Checks how an exercise file's lines become a shown text and a caption, and how the highlight
 * follows the typist. RefillEtalonDisplay takes a title from the header into the caption, drops
 * marks and empty lines, and records each line's start and span. Each span counts the line plus
 * two for CR LF. MovingWindowTop picks a scroll position from the keystroke count. EtalonFollower
 * keeps the current and last highlighted line across Follow calls, and each step returns selection
 * operations. Refilled must be called after the display is rebuilt, so the next line is
 * highlighted again.
 */
#include "engine/typing/etalon_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// The fixed path gives the caption its fallback, the file name Gyak12.txt.
EtalonDisplayInput Input(std::vector<std::string> lines) {
  EtalonDisplayInput input;
  input.lines = std::move(lines);
  input.etalon_path = "/home/anna/ETALON/Gyak12.txt";
  return input;
}

// "Első sor" is 8 CP1250 bytes and, with CR LF, spans 10; "Második sor" spans 11 + 2 = 13. So the
// starts are 0 and 10, and MemoLength is 23.
TEST(EtalonRefill, HeaderLinesGoIntoTheCaption) {
  const EtalonDisplay display =
      RefillEtalonDisplay(Input({Cp("Az őszi erdő"), "Gyakorlat", "",
                                 Cp("Első sor"), Cp("Második sor"), ""}));
  EXPECT_EQ(
      display.caption,
      Cp("Sorvégi enterek nélkül - Az őszi erdő            Bezárás - Esc"));
  EXPECT_EQ(display.lines,
            (std::vector<std::string>{Cp("Első sor"), Cp("Második sor")}));
  EXPECT_EQ(display.line_start, (std::vector<int>{0, 10}));
  EXPECT_EQ(display.line_span, (std::vector<int>{10, 13}));
  EXPECT_EQ(display.MemoLength(), 23);
}

struct RefillCase {
  const char* name;
  std::vector<std::string> lines;
  bool task_series;
  std::string caption;
  std::vector<std::string> shown;
};

class RefillTest : public testing::TestWithParam<RefillCase> {};

TEST_P(RefillTest, CaptionAndShownLines) {
  EtalonDisplayInput input = Input(GetParam().lines);
  input.task_series = GetParam().task_series;
  input.exercise_label = "3/7";
  const EtalonDisplay display = RefillEtalonDisplay(input);
  EXPECT_EQ(display.caption,
            std::string(kNoEnterCaptionPrefix) + GetParam().caption)
      << GetParam().name;
  EXPECT_EQ(display.lines, GetParam().shown) << GetParam().name;
}

// A leading '*' is stripped from shown lines. Without a title, or with fewer than three lines, the
// caption falls back to the file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefillTest,
    testing::Values(
        RefillCase{"no header: the file name, every empty line left out, marks "
                   "taken off",
                   {"*egy", "", "ketto", "*harom", "", "negy"},
                   false,
                   "Gyak12.txt" + std::string(kCloseHint),
                   {"egy", "ketto", "harom", "negy"}},
        RefillCase{"the start mark opens the text",
                   {"Cim", "*Szoveg eleje", "folytatas", "", "", "vege"},
                   false,
                   "Cim" + std::string(kCloseHint),
                   {"Szoveg eleje", "folytatas", "", "vege"}},
        RefillCase{"fewer than three lines",
                   {"Cim", "*szoveg"},
                   false,
                   "Gyak12.txt" + std::string(kCloseHint),
                   {"Cim", "szoveg"}},
        RefillCase{
            "task series: every line from the first, the exercise in the "
            "caption",
            {"FELADATSOR", "", "asdf jkl", "*", "", "vege", ""},
            true,
            "Gyak12, Gyakorlat: 3/7" + std::string(kSeriesCloseHint),
            // Line 4 loses its mark, the empty line 5 stays, the last goes.
            {"FELADATSOR", "asdf jkl", "", "", "vege"}}));

// With show_all_marks, each space becomes a mark byte. The line-end mark is added only when
// uses_enter is set. "a·b·c¶" is 6 bytes, and spans 8 with CR LF.
TEST(EtalonRefill, AllMarksShowSpacesAndLineEnds) {
  EtalonDisplayInput input = Input({"Cim", "", "a b c", "d e"});
  input.show_all_marks = true;
  input.uses_enter = true;
  const EtalonDisplay display = RefillEtalonDisplay(input);
  EXPECT_EQ(display.caption.rfind(kEnterCaptionPrefix, 0), 0u);
  EXPECT_EQ(display.lines, (std::vector<std::string>{"a\xB7"
                                                     "b\xB7"
                                                     "c\xB6",
                                                     "d\xB7"
                                                     "e\xB6"}));
  EXPECT_EQ(display.line_span, (std::vector<int>{8, 6}));

  input.uses_enter = false;
  EXPECT_EQ(RefillEtalonDisplay(input).lines[0],
            "a\xB7"
            "b\xB7"
            "c");
}

// PlainOffset counts only the CR of each CR LF. "de" starts at 5 in the display text but at 4 in
// plain text. "f" starts at 9 and drops two LFs, giving 7.
TEST(EtalonRefill, PlainOffsetsDropTheLineFeeds) {
  const EtalonDisplay display =
      RefillEtalonDisplay(Input({"T", "", "abc", "de", "f"}));
  ASSERT_EQ(display.lines.size(), 3u);
  EXPECT_EQ(display.PlainOffset(0), 0);
  EXPECT_EQ(display.PlainOffset(5), 4);  // "de" starts after "abc\r\n"
  EXPECT_EQ(display.PlainOffset(9), 7);  // "f"
  EXPECT_EQ(display.LineOf(4), 0);       // inside the CR LF of "abc"
}

struct TopCase {
  int keystrokes;
  bool home_step;
  std::optional<int> top;
};

class MovingWindowTest : public testing::TestWithParam<TopCase> {};

TEST_P(MovingWindowTest, TopFollowsTheKeystrokes) {
  EXPECT_EQ(MovingWindowTop(GetParam().keystrokes, GetParam().home_step),
            GetParam().top)
      << GetParam().keystrokes;
}

// The cases pin these bands: up to 300 keystrokes no move unless home_step asks for 225; 301–599
// gives 350; 600–900 gives 475; above 900 gives 110.
INSTANTIATE_TEST_SUITE_P(
    Steps, MovingWindowTest,
    testing::Values(TopCase{300, false, std::nullopt}, TopCase{300, true, 225},
                    TopCase{0, true, 225}, TopCase{301, false, 350},
                    TopCase{599, true, 350}, TopCase{600, false, 475},
                    TopCase{900, false, 475}, TopCase{901, false, 110},
                    TopCase{901, true, 110}));

// A "Cim" title line and a blank line, then count numbered body lines.
EtalonDisplay Lines(int count) {
  std::vector<std::string> lines{"Cim", ""};
  for (int i = 0; i < count; ++i) lines.push_back("sor " + std::to_string(i));
  return RefillEtalonDisplay(Input(lines));
}

TEST(EtalonFollowing, EnterMovesTheHighlightAndWrapsAfterTheLastLine) {
  const EtalonDisplay display = Lines(3);
  FollowSettings settings;
  settings.uses_enter = true;
  EtalonFollower follower;
  EXPECT_EQ(follower.Follow(display, settings, 10, '\r', 0, "").Result(display),
            EtalonFollower::LineSelection(display, 1));
  follower.Follow(display, settings, 20, '\r', 0, "");
  EXPECT_EQ(follower.current_line(), 2);
  const FollowStep wrap = follower.Follow(display, settings, 30, '\r', 0, "");
  EXPECT_EQ(follower.current_line(), 0);
  ASSERT_FALSE(wrap.ops.empty());
  EXPECT_EQ(wrap.ops.front().selection, (MemoSelection{0, 3}));
  EXPECT_EQ(wrap.Result(display), EtalonFollower::LineSelection(display, 0));
}

// 400 keystrokes fall in the 301–599 band, so the step also moves the window top to 350.
TEST(EtalonFollowing, LongEtalonScrollsTwoLinesAhead) {
  const EtalonDisplay display = Lines(14);
  FollowSettings settings;
  settings.uses_enter = true;
  EtalonFollower follower;
  const FollowStep step = follower.Follow(display, settings, 400, '\r', 0, "");
  ASSERT_EQ(step.ops.size(), 2u);
  EXPECT_EQ(step.ops[0].line, 3);
  EXPECT_EQ(step.ops[1].line, 1);
  EXPECT_EQ(step.top, 350);
}

// With the highlight off, nothing is selected, but the current line still advances.
TEST(EtalonFollowing, WithoutTheHighlightNothingStaysSelected) {
  const EtalonDisplay display = Lines(3);
  FollowSettings settings;
  settings.uses_enter = true;
  settings.highlight_on = false;
  EtalonFollower follower;
  EXPECT_EQ(follower.Follow(display, settings, 10, '\r', 0, "").Result(display),
            std::nullopt);
  EXPECT_EQ(follower.current_line(), 1);
}

// Default settings leave uses_enter off: Enter gives no operations, yet the line count still
// moves.
TEST(EtalonFollowing, EnterWithoutEnterLayoutOnlyCounts) {
  const EtalonDisplay display = Lines(3);
  EtalonFollower follower;
  const FollowStep step =
      follower.Follow(display, FollowSettings{}, 10, '\r', 0, "");
  EXPECT_TRUE(step.ops.empty());
  EXPECT_EQ(follower.current_line(), 1);
}

struct CaretCase {
  const char* name;
  int caret_line;
  int kept_lines;
  int line;
};

class CaretFollowingTest : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretFollowingTest, LineOfTheCaret) {
  const EtalonDisplay display = Lines(4);
  FollowSettings settings;
  settings.kept_lines = GetParam().kept_lines;
  EtalonFollower follower;
  follower.Follow(display, settings, 5, 'a', GetParam().caret_line, "");
  EXPECT_EQ(follower.current_line(), GetParam().line) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CaretFollowingTest,
    testing::Values(CaretCase{"same line", 2, 0, 2},
                    CaretCase{"one round past the end", 5, 0, 1},
                    CaretCase{"two rounds past the end", 9, 0, 1},
                    CaretCase{"at most two rounds", 13, 0, 5},
                    CaretCase{"kept lines above", 6, 3, 2},
                    CaretCase{"never below the first", 1, 3, 0}));

// A second keystroke on the same line adds nothing. After Refilled, that line is highlighted
// again.
TEST(EtalonFollowing, CaretFollowingHighlightsOnlyOnAChange) {
  const EtalonDisplay display = Lines(4);
  EtalonFollower follower;
  EXPECT_EQ(
      follower.Follow(display, FollowSettings{}, 5, 'a', 1, "").ops.size(), 1u);
  EXPECT_TRUE(
      follower.Follow(display, FollowSettings{}, 6, 'b', 1, "").ops.empty());
  EXPECT_EQ(follower.last_highlighted(), 1);
  follower.Refilled();
  EXPECT_EQ(
      follower.Follow(display, FollowSettings{}, 7, 'c', 1, "").ops.size(), 1u);
}

TEST(EtalonFollowing, WordFollowingSelectsAfterTheLastTypedWord) {
  EtalonDisplayInput input =
      Input({"Cim", "", "Egy kettő három négy öt hat hét nyolc kilenc tíz"});
  // Input passes literals as they are, so this line is converted to CP1250 by hand.
  input.lines[2] = Cp(input.lines[2].c_str());
  input.show_all_marks = true;
  const EtalonDisplay display = RefillEtalonDisplay(input);
  const std::string typed = Cp("Egy kettő három");
  EtalonFollower follower;
  const FollowStep step =
      follower.Follow(display, FollowSettings{}, 20, 'm', 0, typed);
  const std::optional<MemoSelection> selection = step.Result(display);
  ASSERT_TRUE(selection.has_value());
  // Right after "három", up to the space before the word that ends past 10.
  EXPECT_EQ(selection->start, 15);
  EXPECT_EQ(display.lines[0].substr(selection->start, selection->length),
            Cp("·négy·öt·hat"));
  EXPECT_EQ(follower.word_anchor(), 15);
  // Not ten characters further yet: the selection stays.
  EXPECT_TRUE(
      follower.Follow(display, FollowSettings{}, 21, ' ', 0, typed + " ")
          .ops.empty());
}

}  // namespace
}  // namespace billora
