/*
 * Builds a board's CSV from all its stored results and keeps one per board. A single mutex covers
 * the lookup and the build, so concurrent readers wait for one build and share its answer.
 */
#include "server/lib/http/board_csv_cache.h"

#include "server/lib/pages/board_csv.h"
#include "server/lib/store/store.h"

namespace billora {

std::shared_ptr<const EncodedAnswer> BoardCsvCache::Get(
    const Store& store, std::string_view board) {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  // Every submission has a name, so the stored bytes grow with each one.
  const std::int64_t stored_bytes = store.StoredBytes();
  auto found = entries_.find(board);
  // Reused when nothing was stored since, or when the build is younger than max_age.
  if (found != entries_.end() && (found->second.stored_bytes == stored_bytes ||
                                  now - found->second.built < max_age_)) {
    return found->second.csv;
  }
  Entry entry;
  entry.csv = EncodeAnswer(BoardCsv(store.AllResults(board)));
  entry.stored_bytes = stored_bytes;
  entry.built = now;
  std::shared_ptr<const EncodedAnswer> csv = entry.csv;
  entries_.insert_or_assign(std::string(board), std::move(entry));
  return csv;
}

}  // namespace billora
