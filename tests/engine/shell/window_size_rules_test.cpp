/*
 * Table-driven tests for ResizedWindow, which returns no value when the window size is acceptable
 * and otherwise the size to apply. Every case shares one {1280, 984} context size and varies the
 * current size, the teacher mode and whether work is in progress.
 */
#include "engine/shell/window_size_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace billora {
namespace {

struct ResizeCase {
  const char* name;
  WindowSize now;
  bool teacher_mode;
  bool work_in_progress;
  std::optional<WindowSize> target;
};

class ResizedWindowTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizedWindowTest, KeepsTheWindowUsable) {
  const ResizeCase& c = GetParam();
  // Each case starts from this same size, so widths are cut to 1024 against it.
  const ResizeContext context{{1280, 984}, c.teacher_mode, c.work_in_progress};
  EXPECT_EQ(ResizedWindow(c.now, context), c.target);
}

// The cases mark boundaries: width 1024 stays while 1280 is cut, and height 299 while typing
// becomes the 628x100 strip while 300 stays. Without work in progress a small window stays, and
// teacher mode restores a 1024x492 window.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizedWindowTest,
    ::testing::Values(
        ResizeCase{"OrdinarySizeStays", {900, 600}, false, true, std::nullopt},
        ResizeCase{
            "WidthIsCut", {1280, 984}, false, false, WindowSize{1024, 984}},
        ResizeCase{
            "ExactlyTheWidestStays", {1024, 600}, false, false, std::nullopt},
        ResizeCase{"ShrunkWhileTypingBecomesAStrip",
                   {400, 200},
                   false,
                   true,
                   WindowSize{628, 100}},
        ResizeCase{
            "TooLowWhileTyping", {800, 299}, false, true, WindowSize{628, 100}},
        ResizeCase{
            "TheStripItselfStays", {628, 100}, false, true, std::nullopt},
        ResizeCase{
            "ShrunkWithoutAWorkStays", {400, 200}, false, false, std::nullopt},
        ResizeCase{
            "BordersAreNotShrunk", {500, 300}, false, true, std::nullopt},
        ResizeCase{"TeachersWindowComesBack",
                   {400, 200},
                   true,
                   false,
                   WindowSize{1024, 492}}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) {
      // Each case's name becomes the test name, so names must be unique and valid test
      // identifiers.
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace billora
