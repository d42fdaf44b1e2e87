/*
 * Serves each board page from a per-key cache and rebuilds it only when it is older than the
 * refresh interval. Page first gets the board's category list from a per-board cache, picks the
 * category and reads the page number, then takes or makes the entry for that key. mutex_ is held
 * only while the maps are searched or changed. Each entry has its own mutex, so one thread reads
 * the store for a given key while the others wait for its answer, and lookups for other keys go on
 * meanwhile.
 */
#include "server/lib/http/board_cache.h"

#include <algorithm>
#include <limits>

#include "server/lib/pages/results_page.h"
#include "server/lib/store/store.h"

namespace billora {
namespace {

// Reads a page number as it is, before the category's size is known.
constexpr std::int64_t kAnyNumberOfRows =
    std::numeric_limits<std::int64_t>::max() / 2;
// Pages kept at most; beyond, the stale ones go (any page number may be
// asked for, each a key of its own).
constexpr std::size_t kMostPages = 512;

BoardView ReadBoardView(const Store& store, UploadPage board,
                        std::string_view path,
                        std::vector<std::string> categories,
                        std::string_view category, std::int64_t asked_page,
                        std::string_view page_value) {
  BoardView view;
  view.board = board;
  view.path = std::string(path);
  view.categories = std::move(categories);
  view.category = std::string(category);
  // With no category asked and none on the board, the view stays empty and the store is not read.
  if (view.category.empty() && view.categories.empty()) return view;
  const std::string name(PageName(board));
  // The offset skips the earlier pages: with 50 rows a page, page 3 starts at row 100.
  BoardPage rows = store.Board(
      {name, view.category, (asked_page - 1) * kBoardPageRows, kBoardPageRows});
  view.page = asked_page;
  // Past the last page, the last page.
  if (rows.rows.empty() && rows.total > 0) {
    // The page value is read again against the real total, and the page it gives is queried
    // instead.
    view.page = BoardPageNumber(page_value, rows.total);
    rows = store.Board({name, view.category, (view.page - 1) * kBoardPageRows,
                        kBoardPageRows});
  }
  view.total = rows.total;
  view.rows = std::move(rows.rows);
  return view;
}

std::string ChosenCategory(const std::vector<std::string>& categories,
                           std::string_view asked) {
  // An empty name leaves ReadBoardView's view empty.
  if (categories.empty()) return {};
  if (std::find(categories.begin(), categories.end(), asked) !=
      categories.end()) {
    return std::string(asked);
  }
  for (const std::string& category : categories) {
    if (CategoryLinkLabel(category) == asked) return category;
  }
  // An unknown or missing value falls back to the first category.
  return categories.front();
}

}  // namespace

BoardCache::BoardCache(std::chrono::steady_clock::duration refresh, Clock clock)
    : refresh_(refresh), clock_(std::move(clock)) {}

bool BoardCache::Fresh(std::chrono::steady_clock::time_point at,
                       std::chrono::steady_clock::time_point now) const {
  // A refresh of zero or less is never fresh, so every call rebuilds.
  return refresh_ > std::chrono::steady_clock::duration::zero() &&
         now - at < refresh_;
}

std::vector<std::string> BoardCache::BoardCategories(const Store& store,
                                                     std::string_view board) {
  std::shared_ptr<Categories> entry;
  {
    std::lock_guard lock(mutex_);
    auto found = categories_.find(board);
    if (found == categories_.end()) {
      found = categories_
                  .emplace(std::string(board), std::make_shared<Categories>())
                  .first;
    }
    // The shared_ptr keeps the entry alive once the map lock is released.
    entry = found->second;
  }
  std::lock_guard lock(entry->mutex);
  const auto now = clock_();
  // The first read or a stale one rereads the store, and callers waiting on this mutex get that
  // list.
  if (!entry->valid || !Fresh(entry->read, now)) {
    entry->list = store.BoardCategories(board);
    entry->read = now;
    entry->valid = true;
  }
  return entry->list;
}

std::shared_ptr<BoardCache::Built> BoardCache::Entry(
    const std::string& key, std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (const auto found = pages_.find(key); found != pages_.end()) {
    return found->second;
  }
  // Entries that are locked (being built) or still fresh are kept. If the map is still full, it is
  // cleared, and any builder holding an entry keeps it alive.
  if (pages_.size() >= kMostPages) {
    // An entry being built is held by its builder and outlives this.
    std::erase_if(pages_, [&](const auto& page) {
      std::unique_lock built(page.second->mutex, std::try_to_lock);
      return built && !Fresh(page.second->built, now);
    });
    if (pages_.size() >= kMostPages) pages_.clear();
  }
  return pages_.emplace(key, std::make_shared<Built>()).first->second;
}

std::shared_ptr<const EncodedAnswer> BoardCache::Page(const Store& store,
                                                      UploadPage board,
                                                      std::string_view path,
                                                      std::string_view category,
                                                      std::string_view page) {
  const std::string name(PageName(board));
  std::vector<std::string> categories = BoardCategories(store, name);
  const std::string chosen = ChosenCategory(categories, category);
  // The category's size is not known yet, so the number is taken without an upper bound.
  const std::int64_t asked_page = BoardPageNumber(page, kAnyNumberOfRows);
  const std::string key = name + '\n' + std::to_string(asked_page) + '\n' +
                          std::string(path) + '\n' + chosen;
  const std::shared_ptr<Built> entry = Entry(key, clock_());
  std::lock_guard lock(entry->mutex);
  // Time is read again after the wait, so an answer another thread has just built counts as fresh.
  const auto now = clock_();
  if (entry->answer && Fresh(entry->built, now)) return entry->answer;
  entry->answer = EncodeAnswer(ResultsPage(ReadBoardView(
      store, board, path, std::move(categories), chosen, asked_page, page)));
  entry->built = now;
  return entry->answer;
}

}  // namespace billora
