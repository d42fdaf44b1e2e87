// A board's CSV is built again only when something new is stored, and
// while uploads go on not more often than its age allows.

#include "server/lib/http/board_csv_cache.h"

#include <gtest/gtest.h>

#include "server/lib/store/store.h"
#include "tests/support/scratch_folder.h"

namespace billora::test {
namespace {

class BoardCsvCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    Expected<std::unique_ptr<Store>> store =
        Store::Open((temp_.path() / "board.db").string());
    ASSERT_TRUE(store) << store.error();
    store_ = std::move(*store);
  }

  void Save(const std::string& name) {
    SubmissionRecord s;
    s.page = "practice";
    s.kind = "full";
    s.name = name;
    ResultRecord r;
    r.board = "practice";
    r.upload_id = name;
    r.rank = 2;
    r.name = name;
    r.category = "Felnőtt";
    s.result = r;
    ASSERT_TRUE(store_->Save(s));
  }

  ScratchFolder temp_{"billora-server-test"};
  std::unique_ptr<Store> store_;
};

TEST_F(BoardCsvCacheTest, RebuildsOnlyForNewRowsAndNotBeforeItsAge) {
  BoardCsvCache fresh(std::chrono::seconds(0));
  BoardCsvCache slow(std::chrono::hours(1));
  Save("Első");
  const auto first = fresh.Get(*store_, "practice");
  const auto slow_first = slow.Get(*store_, "practice");
  EXPECT_NE(first->find("Első"), std::string::npos);
  // Nothing new: the same file, not a new build.
  EXPECT_EQ(fresh.Get(*store_, "practice").get(), first.get());

  Save("Második");
  const auto second = fresh.Get(*store_, "practice");
  EXPECT_NE(second->find("Második"), std::string::npos);
  // Within its age the slow one serves what it has.
  EXPECT_EQ(slow.Get(*store_, "practice").get(), slow_first.get());
  // Each board has its own file.
  EXPECT_EQ(fresh.Get(*store_, "competition")->find("Első"), std::string::npos);
}

}  // namespace
}  // namespace billora::test
