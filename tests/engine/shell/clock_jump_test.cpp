#include "engine/shell/clock_jump.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {

namespace {

TEST(ClockJumpDetector, ClocksMovingTogetherAreNoJump) {
  ClockJumpDetector detector;
  EXPECT_FALSE(detector.Sample(1'000'000, 0));
  EXPECT_FALSE(detector.Sample(1'001'000, 1'000));
  // A late timer moves both clocks alike.
  EXPECT_FALSE(detector.Sample(1'031'000, 31'000));
  // Jitter within the tolerance, also adding up over many ticks.
  for (int i = 1; i <= 20; ++i) {
    EXPECT_FALSE(detector.Sample(1'031'000 + i * 1'300, 31'000 + i * 1'000));
  }
}

TEST(ClockJumpDetector, TheWallClockSetForwardOrBackIsAJump) {
  ClockJumpDetector detector;
  detector.Sample(1'000'000, 0);
  EXPECT_TRUE(detector.Sample(4'601'000, 1'000));  // an hour ahead
  EXPECT_FALSE(detector.Sample(4'602'000, 2'000));
  EXPECT_TRUE(detector.Sample(1'003'000, 3'000));  // and back again
}

TEST(NoteClockChange, MarksROnlyOnce) {
  bool clock_changed = false;
  std::string marks = "D";
  NoteClockChange(clock_changed, marks);
  NoteClockChange(clock_changed, marks);
  EXPECT_TRUE(clock_changed);
  EXPECT_EQ(marks, "DR");
}

}  // namespace
}  // namespace billora
