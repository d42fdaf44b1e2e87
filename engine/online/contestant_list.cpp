#include "engine/online/contestant_list.h"

#include "engine/shell/password_hash.h"

namespace billora {

bool ContestantAdmitted(const std::vector<std::string>& payload,
                        std::string_view id, std::string_view password) {
  const std::string prefix = std::string(id) + " ";
  for (const std::string& line : payload) {
    if (line.size() <= prefix.size() ||
        line.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const std::string hash = line.substr(prefix.size());
    // The stored form has no blanks; one at the end is another line.
    if (hash.find_first_of(" \t") != std::string::npos) continue;
    if (PasswordMatchesHash(hash, password)) return true;
  }
  return false;
}

std::string ContestantListLine(std::string_view id, std::string_view password) {
  const std::string hash = SaltedPasswordHash(password);
  if (hash.empty()) return {};
  return std::string(id) + " " + hash;
}

}  // namespace billora
