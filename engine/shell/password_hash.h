#pragma once
// Salted slow hashes of passwords (libsodium's argon2id string form), for
// the secrets that are kept or published only as hashes.

#include <string>
#include <string_view>

namespace billora {

// The hash string; empty when hashing failed.
std::string SaltedPasswordHash(std::string_view password);

// False for anything that is not a well-formed hash of the password.
bool PasswordMatchesHash(std::string_view hash, std::string_view password);

}  // namespace billora
