/*
 * Builds and keeps the server's member sealing keys. NewStoredMemberKey derives one key under a
 * fresh salt. MemberKeyring::Prepare assembles the set for a list of IDs: it takes keys from the
 * stored file first, then from its own earlier results, and derives the rest on worker threads.
 * The new set replaces keys_ only when every derivation succeeded.
 */
#include "server/lib/content/member_keyring.h"

#include <algorithm>
#include <set>
#include <thread>

namespace billora {

Expected<StoredMemberKey> NewStoredMemberKey(const MemberLimits& limits,
                                             std::string_view id) {
  const MemberSealing sealing = NewLineSealing(limits);
  Expected<MemberKey> key = DeriveMemberKey(sealing, id);
  if (!key) return Expected<StoredMemberKey>::Failure(key.error());
  StoredMemberKey stored;
  stored.salt = sealing.salt;
  stored.key = std::move(*key);
  return stored;
}

// At least one thread, so a zero neither gives Prepare's std::clamp an upper bound below its lower
// bound nor leaves the missing keys underived.
MemberKeyring::MemberKeyring(MemberLimits limits, unsigned max_threads)
    : limits_(limits), max_threads_(std::max(1u, max_threads)) {}

Expected<std::size_t> MemberKeyring::Prepare(
    const std::vector<std::string>& ids,
    const std::map<std::string, StoredMemberKey>& stored) {
  std::map<std::string, StoredMemberKey> ready;
  std::vector<std::string> missing;
  std::set<std::string> queued;
  for (const std::string& id : ids) {
    // Each ID is resolved once. The stored file wins over an earlier derivation, and queued keeps
    // an ID given twice from being derived twice.
    if (ready.contains(id)) continue;
    if (const auto found = stored.find(id); found != stored.end()) {
      ready.emplace(id, found->second);
    } else if (const auto kept = keys_.find(id); kept != keys_.end()) {
      ready.emplace(id, kept->second);
    } else if (queued.insert(id).second) {
      missing.push_back(id);
    }
  }

  if (!missing.empty()) {
    // hardware_concurrency may report 0, which the lower bound lifts to 1. For example, 8 cores
    // with max_threads_ 4 and 3 missing give 3 threads.
    const unsigned threads = std::clamp<unsigned>(
        std::thread::hardware_concurrency(), 1,
        std::min<unsigned>(max_threads_,
                           static_cast<unsigned>(missing.size())));
    std::vector<Expected<StoredMemberKey>> derived(
        missing.size(), Expected<StoredMemberKey>::Failure("not derived"));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        // Worker t takes indexes t, t + threads and so on, so each slot of derived is written by
        // one thread only and needs no lock.
        for (std::size_t i = t; i < missing.size(); i += threads) {
          derived[i] = NewStoredMemberKey(limits_, missing[i]);
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    // Results are checked in the order of missing, so the reported failure is the first in that
    // order; returning here leaves keys_ untouched.
    for (std::size_t i = 0; i < missing.size(); ++i) {
      if (!derived[i]) {
        return Expected<std::size_t>::Failure(derived[i].error());
      }
      ready.emplace(missing[i], std::move(*derived[i]));
    }
  }
  // Replacing the whole map drops the keys of IDs not in ids.
  keys_ = std::move(ready);
  return missing.size();
}

}  // namespace billora
