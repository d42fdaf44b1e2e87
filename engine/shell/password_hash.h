#pragma once
// Salted slow hashes of passwords (libsodium's argon2id string form), for
// the secrets that are kept or published only as hashes.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

// crypto_pwhash_str writes a 16-byte salt and a 32-byte hash.
inline constexpr std::size_t kVerifierSaltBytes = 16;
inline constexpr std::size_t kVerifierHashBytes = 32;

// The parts of an argon2id hash string.
struct PasswordVerifier {
  unsigned long long opslimit = 0;
  unsigned long long mem_kib = 0;
  unsigned long long lanes = 0;
  std::array<unsigned char, kVerifierSaltBytes> salt{};
  std::array<unsigned char, kVerifierHashBytes> hash{};
};

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", base64
// without padding: the form crypto_pwhash_str writes. Nothing for any other
// text; the figures are not checked against any limit.
std::optional<PasswordVerifier> ParsePasswordVerifier(std::string_view text);

// The verifier's hash made again from the typed password (one lane): the
// same as crypto_pwhash_str_verify, but a failure says why: kOutOfMemory
// when the memory cannot be had.
Expected<bool> VerifierMatches(const PasswordVerifier& verifier,
                               std::string_view password);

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
// lower cost still match. kOutOfMemory, not false, when the check cannot get
// its memory: the password may well be right.
Expected<bool> PasswordMatchesHash(std::string_view hash,
                                   std::string_view password);

}  // namespace billora
