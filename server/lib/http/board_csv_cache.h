#pragma once
// The boards' CSV files, built once and served again while nothing new is
// stored, and while uploads go on at most once per `max_age`: a CSV reads
// every row of a board, and a reader asking for it again and again must not
// make the server do that each time.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/lib/http/encoded_answer.h"

namespace billora {

class Store;

class BoardCsvCache {
 public:
  explicit BoardCsvCache(std::chrono::steady_clock::duration max_age)
      : max_age_(max_age) {}

  // The CSV, and its gzip form made once per build.
  std::shared_ptr<const EncodedAnswer> Get(const Store& store,
                                           std::string_view board);

 private:
  struct Entry {
    std::shared_ptr<const EncodedAnswer> csv;
    std::int64_t stored_bytes = -1;  // changes with every stored submission
    std::chrono::steady_clock::time_point built;
  };

  const std::chrono::steady_clock::duration max_age_;
  std::mutex mutex_;  // one build at a time; the others wait for its result
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace billora
