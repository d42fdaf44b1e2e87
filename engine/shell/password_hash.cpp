#include "engine/shell/password_hash.h"

#include <sodium.h>

namespace billora {

namespace {

std::string HashAt(std::string_view password, unsigned long long opslimit,
                   std::size_t memlimit) {
  if (sodium_init() < 0) return {};
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), opslimit,
                            memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return hash;
}

}  // namespace

std::string SaltedPasswordHash(std::string_view password) {
  return HashAt(password, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::string TeacherPasswordHash(std::string_view password) {
  return HashAt(password, crypto_pwhash_OPSLIMIT_MODERATE,
                crypto_pwhash_MEMLIMIT_MODERATE);
}

bool PasswordMatchesHash(std::string_view hash, std::string_view password) {
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  if (sodium_init() < 0) return false;
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(),
                                  password.size()) == 0;
}

}  // namespace billora
