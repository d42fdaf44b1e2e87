#pragma once
// The members' sealing keys the server seals the directory with. A key
// takes a deliberately slow derivation (argon2id at the sealing limits,
// about half a second and 256 MiB), so the keys come from member-keys.txt
// where billora-pack wrote them; a member missing there is derived once,
// under a fresh salt, and kept for the life of the server. Used from one
// thread at a time.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/member_sealing.h"
#include "server/lib/content/member_key_file.h"

namespace billora {

// Each derivation holds the memory limit (256 MiB) while it runs.
inline constexpr unsigned kServerDerivingThreads = 4;

class MemberKeyring {
 public:
  explicit MemberKeyring(MemberLimits limits = SealingMemberLimits(),
                         unsigned max_threads = kServerDerivingThreads);

  const MemberLimits& limits() const { return limits_; }

  // Makes the keys of `ids` ready: a stored key is taken as it is, a key
  // derived earlier is kept, the others are derived on up to max_threads
  // cores. Keys of IDs not given are dropped. The number derived, or the
  // first failure (then nothing changes).
  Expected<std::size_t> Prepare(
      const std::vector<std::string>& ids,
      const std::map<std::string, StoredMemberKey>& stored = {});

  // The key of a prepared ID.
  const StoredMemberKey& Key(const std::string& id) const {
    return keys_.at(id);
  }
  const std::map<std::string, StoredMemberKey>& keys() const { return keys_; }

 private:
  MemberLimits limits_;
  unsigned max_threads_;
  std::map<std::string, StoredMemberKey> keys_;
};

// A fresh salt and the key of `id` under it.
Expected<StoredMemberKey> NewStoredMemberKey(const MemberLimits& limits,
                                             std::string_view id);

}  // namespace billora
