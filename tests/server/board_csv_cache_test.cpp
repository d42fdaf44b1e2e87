// The boards' caches. A board's CSV is built again only when something new
// is stored, and while uploads go on not more often than its age allows. A
// board page is read from the store at most once per refresh interval, and
// shows a new upload once the interval has passed.

#include "server/lib/http/board_csv_cache.h"

#include <gtest/gtest.h>

#include "server/lib/http/board_cache.h"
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
  EXPECT_NE(first->plain.find("Első"), std::string::npos);
  // Nothing new: the same file, not a new build.
  EXPECT_EQ(fresh.Get(*store_, "practice").get(), first.get());

  Save("Második");
  const auto second = fresh.Get(*store_, "practice");
  EXPECT_NE(second->plain.find("Második"), std::string::npos);
  // Within its age the slow one serves what it has.
  EXPECT_EQ(slow.Get(*store_, "practice").get(), slow_first.get());
  // Each board has its own file.
  EXPECT_EQ(fresh.Get(*store_, "competition")->plain.find("Első"),
            std::string::npos);
}

TEST_F(BoardCsvCacheTest, ABoardPageIsReadOncePerIntervalAndShowsNewRowsAfter) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point now{};
  BoardCache cache(1s, [&] { return now; });
  const auto page = [&] {
    return cache.Page(*store_, UploadPage::kPractice, "/eredmenyek/gyakorlas",
                      "", "");
  };
  Save("Első");
  const auto first = page();
  EXPECT_NE(first->plain.find("Első"), std::string::npos);

  // Within the interval every view gets the same page; nothing is read.
  Save("Második");
  now += 999ms;
  EXPECT_EQ(page().get(), first.get());
  // Once it has passed, the new row is there.
  now += 1ms;
  const auto second = page();
  EXPECT_NE(second->plain.find("Második"), std::string::npos);
  // A category the board does not have is the first one's page, not a page
  // of its own.
  EXPECT_EQ(cache
                .Page(*store_, UploadPage::kPractice, "/eredmenyek/gyakorlas",
                      "Nincs ilyen", "")
                ->plain,
            second->plain);

  // A refresh interval of 0 reads the store for every view.
  BoardCache every_view(0s, [&] { return now; });
  const auto before = every_view.Page(*store_, UploadPage::kPractice,
                                      "/eredmenyek/gyakorlas", "", "");
  Save("Harmadik");
  const auto after = every_view.Page(*store_, UploadPage::kPractice,
                                     "/eredmenyek/gyakorlas", "", "");
  EXPECT_EQ(before->plain.find("Harmadik"), std::string::npos);
  EXPECT_NE(after->plain.find("Harmadik"), std::string::npos);
}

}  // namespace
}  // namespace billora::test
