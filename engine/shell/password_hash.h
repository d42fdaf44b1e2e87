#pragma once
// Salted slow hashes of passwords (libsodium's argon2id string form), for
// the secrets that are kept or published only as hashes.

#include <string>
#include <string_view>

namespace billora {

// The hash string at libsodium's interactive cost; empty when hashing
// failed.
std::string SaltedPasswordHash(std::string_view password);

// The teacher password's hash. "BQSETUP.DAT" is readable by every account of
// the station, so each offline guess must cost what a guess at a member ID
// costs: the member sign-in's sealing limits (online/member_sealing.h), 3
// passes over 256 MiB. Empty when hashing failed.
std::string TeacherPasswordHash(std::string_view password);

// False for anything that is not a well-formed hash of the password. Each
// hash is checked at the cost written in it, so hashes made at an earlier,
// lower cost still match.
bool PasswordMatchesHash(std::string_view hash, std::string_view password);

}  // namespace billora
