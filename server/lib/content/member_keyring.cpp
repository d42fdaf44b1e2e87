#include "content/member_keyring.h"

#include <algorithm>
#include <set>
#include <thread>

namespace billora {
namespace {

// Each derivation holds 64 MiB while it runs.
constexpr unsigned kMaxDerivingThreads = 4;

}  // namespace

MemberKeyring::MemberKeyring() : sealing_(NewMemberSealing()) {}

MemberKeyring::MemberKeyring(MemberSealing sealing)
    : sealing_(std::move(sealing)) {}

std::optional<std::string> MemberKeyring::Prepare(
    const std::vector<std::string>& ids) {
  std::vector<std::string> missing;
  std::set<std::string> seen;
  for (const std::string& id : ids) {
    if (!keys_.contains(id) && seen.insert(id).second) missing.push_back(id);
  }
  if (missing.empty()) return std::nullopt;

  const unsigned threads = std::clamp<unsigned>(
      std::thread::hardware_concurrency(), 1,
      std::min<unsigned>(kMaxDerivingThreads,
                         static_cast<unsigned>(missing.size())));
  std::vector<Expected<MemberKey>> derived(
      missing.size(), Expected<MemberKey>::Failure("not derived"));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::size_t i = t; i < missing.size(); i += threads) {
        derived[i] = DeriveMemberKey(sealing_, missing[i]);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (!derived[i]) return derived[i].error();
    keys_.emplace(missing[i], std::move(*derived[i]));
  }
  return std::nullopt;
}

}  // namespace billora
