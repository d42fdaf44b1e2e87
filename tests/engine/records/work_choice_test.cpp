/*
 * Checks two pure choices. One is the route ChooseWorkRoute picks for each pair of flags. The
 * other is how analysing stored text decides whether Enter was used, which widens the display by
 * one column.
 */
#include "engine/records/work_choice.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

TEST(WorkChoice, OnlyRtfOutsideFilePickGoesDirectly) {
  EXPECT_EQ(ChooseWorkRoute(true, false), WorkRoute::kDirect);
  EXPECT_EQ(ChooseWorkRoute(true, true), WorkRoute::kWordProcessor);
  EXPECT_EQ(ChooseWorkRoute(false, false), WorkRoute::kWordProcessor);
}

TEST(WorkChoice, EnterTypedWorkShowsOneColumnMore) {
  // Three lines, each ended with Enter: a full line keeps its pilcrow.
  const std::string full(kTypingWidth, 'a');
  const StoredWorkAnalysis typed =
      AnalyseStoredWork(full + "\r\n" + full + "\r\n" + full + "\r\n" + full);
  ASSERT_TRUE(typed.enter_use);
  // With kTypingWidth + 1 columns, a full line and its end mark fit on one row. So the four lines
  // give exactly four display rows instead of wrapping.
  EXPECT_EQ(WorkDisplayColumns(typed), kTypingWidth + 1);
  EXPECT_EQ(
      DisplayLineTexts(typed.display_text, WorkDisplayColumns(typed)).size(),
      4u);

  std::string flowing;
  for (int i = 0; i < 40; ++i) flowing += "szo szo ";
  const StoredWorkAnalysis flowing_work = AnalyseStoredWork(flowing);
  // This text has no line breaks at all, so enter_use stays false and the plain typing width is
  // kept.
  ASSERT_FALSE(flowing_work.enter_use);
  EXPECT_EQ(WorkDisplayColumns(flowing_work), kTypingWidth);
}

}  // namespace
}  // namespace billora
