#include "online/contestant_list.h"

#include <sodium.h>

namespace billora {

bool ContestantAdmitted(const std::vector<std::string>& payload,
                        std::string_view id, std::string_view password) {
  if (sodium_init() < 0) return false;
  const std::string prefix = std::string(id) + " ";
  for (const std::string& line : payload) {
    if (line.size() <= prefix.size() ||
        line.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const std::string hash = line.substr(prefix.size());
    // The stored form has no blanks; one at the end is another line.
    if (hash.size() >= crypto_pwhash_STRBYTES ||
        hash.find_first_of(" \t") != std::string::npos) {
      continue;
    }
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(),
                                 password.size()) == 0) {
      return true;
    }
  }
  return false;
}

std::string ContestantListLine(std::string_view id, std::string_view password) {
  if (sodium_init() < 0) return {};
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return std::string(id) + " " + hash;
}

}  // namespace billora
