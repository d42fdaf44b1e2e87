#pragma once
// The results boards' pages, built from the store at most once per refresh
// interval and served from memory in between, compressed once: a board
// viewed by thousands of spectators costs the store a category list and a
// page per interval, not a query per view. A new upload shows within the
// interval.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/lib/http/encoded_answer.h"
#include "server/lib/uploads/submission.h"

namespace billora {

class Store;

class BoardCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `refresh` 0: every view reads the store.
  explicit BoardCache(std::chrono::steady_clock::duration refresh,
                      Clock clock = std::chrono::steady_clock::now);

  // The page of `board` (served at `path`) for the query values
  // `category` and `page`: the asked category when the board has it (by its
  // whole label or by the cut label its links carry), else the first; the
  // asked page within the category's pages. A query value never reaches
  // the store unchecked.
  std::shared_ptr<const EncodedAnswer> Page(const Store& store,
                                            UploadPage board,
                                            std::string_view path,
                                            std::string_view category,
                                            std::string_view page);

 private:
  struct Categories {
    std::mutex mutex;  // one reading at a time; the others wait for it
    std::vector<std::string> list;
    std::chrono::steady_clock::time_point read;
    bool valid = false;
  };
  struct Built {
    std::mutex mutex;
    std::shared_ptr<const EncodedAnswer> answer;
    std::chrono::steady_clock::time_point built;
  };

  bool Fresh(std::chrono::steady_clock::time_point at,
             std::chrono::steady_clock::time_point now) const;
  std::vector<std::string> BoardCategories(const Store& store,
                                           std::string_view board);
  std::shared_ptr<Built> Entry(const std::string& key,
                               std::chrono::steady_clock::time_point now);

  const std::chrono::steady_clock::duration refresh_;
  const Clock clock_;
  std::mutex mutex_;  // guards the two maps, not what their entries hold
  std::map<std::string, std::shared_ptr<Categories>, std::less<>> categories_;
  std::map<std::string, std::shared_ptr<Built>> pages_;
};

}  // namespace billora
