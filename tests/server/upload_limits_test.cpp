// The per-address limits of the upload pages, on a clock the test moves.

#include "server/lib/http/upload_limits.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

using namespace std::chrono_literals;

TEST(UploadLimits, AnAddressSpendsItsMinuteThenGetsOneBackEachShare) {
  UploadLimits limits(4, 60);
  const auto t0 = UploadLimits::Clock::time_point{} + 1h;
  for (int i = 0; i < 60; ++i) ASSERT_EQ(limits.TakeUpload("a", t0), 0) << i;
  EXPECT_EQ(limits.TakeUpload("a", t0), 1);
  // Others have their own minute.
  EXPECT_EQ(limits.TakeUpload("b", t0), 0);
  EXPECT_EQ(limits.TakeUpload("a", t0 + 500ms), 1);
  EXPECT_EQ(limits.TakeUpload("a", t0 + 1s), 0);
  EXPECT_EQ(limits.TakeUpload("a", t0 + 1s), 1);
  // A long pause gives back no more than a minute's worth.
  const auto later = t0 + 1h;
  for (int i = 0; i < 60; ++i) ASSERT_EQ(limits.TakeUpload("a", later), 0) << i;
  EXPECT_GT(limits.TakeUpload("a", later), 0);
}

TEST(UploadLimits, TheWaitNamedIsTheTimeToTheNextUpload) {
  UploadLimits limits(4, 6);  // one every 10 s
  const auto t0 = UploadLimits::Clock::time_point{} + 1h;
  for (int i = 0; i < 6; ++i) ASSERT_EQ(limits.TakeUpload("a", t0), 0);
  EXPECT_EQ(limits.TakeUpload("a", t0), 10);
  EXPECT_EQ(limits.TakeUpload("a", t0 + 7s), 3);
  EXPECT_EQ(limits.TakeUpload("a", t0 + 10s), 0);
  // Forgetting an idle address gives it its whole minute again, as waiting
  // would have.
  EXPECT_EQ(limits.TakeUpload("b", t0 + 2min), 0);
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(limits.TakeUpload("a", t0 + 2min), 0) << i;
  }
}

TEST(UploadLimits, ReadersPerAddressAreHeldAndGivenBack) {
  UploadLimits limits(2, 60);
  {
    const UploadReader first(limits, "a");
    const UploadReader second(limits, "a");
    const UploadReader third(limits, "a");
    const UploadReader other(limits, "b");
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(third);
    EXPECT_TRUE(other);
  }
  const UploadReader again(limits, "a");
  EXPECT_TRUE(again);
}

}  // namespace
}  // namespace billora
