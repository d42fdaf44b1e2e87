#pragma once
// The derived keys of the members, kept between content reloads. A key
// takes a deliberately slow derivation (argon2id, about a tenth of a second
// and 64 MiB), so the directory keeps one salt for the life of the server,
// derives each member's key once, and spreads the first derivations over
// the processor's cores. Used from one thread at a time.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/member_sealing.h"
#include "online/expected.h"

namespace billora {

class MemberKeyring {
 public:
  MemberKeyring();
  explicit MemberKeyring(MemberSealing sealing);

  const MemberSealing& sealing() const { return sealing_; }

  // Derives the keys of the IDs not derived yet; the first failure.
  std::optional<std::string> Prepare(const std::vector<std::string>& ids);

  // The key of a prepared ID.
  const MemberKey& Key(const std::string& id) const { return keys_.at(id); }

 private:
  MemberSealing sealing_;
  std::map<std::string, MemberKey> keys_;
};

}  // namespace billora
