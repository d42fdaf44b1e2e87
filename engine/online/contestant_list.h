#pragma once
// Checking a contestant's ID and password against the contestant list. The
// list is downloaded by every client, so it carries no passwords: each
// payload line is the 6-character ID, one space and the argon2id verifier of
// the password (libsodium's crypto_pwhash_str form, "$argon2id$...").
//
// A national list is too large for every contestant to download, so it is
// published in buckets, as the member directory sorts its lines:
//   the index package (the ".dat27" address)  one payload line
//       "BQC1;" bucket bits
//   the bucket packages (stem + "-" + bucket hex + ".dat27")  the lines of
//       the IDs whose bucket that is, in any order
// The bucket of an ID is the first `bits` bits of
// BLAKE2b("billora-contestant-bucket:" || ID), written as MemberBucketHex
// does. A station downloads the index and the one bucket of the typed ID.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/upload_proof.h"

namespace billora {

inline constexpr std::string_view kContestantIndexPrefix = "BQC1;";
// The server aims at this many lines per bucket (a bucket package of about
// a kilobyte) and adds bits while some bucket holds more than the maximum.
inline constexpr std::size_t kContestantLinesPerBucket = 8;
inline constexpr std::size_t kMaxContestantLinesPerBucket = 32;
inline constexpr unsigned kMaxContestantBucketBits = 20;

std::string ContestantIndexLine(unsigned bucket_bits);
// Nothing for another line or more bits than the maximum.
std::optional<unsigned> ParseContestantIndexLine(std::string_view line);

std::uint32_t ContestantBucket(std::string_view id, unsigned bucket_bits);
// What replaces the catalogue address's extension for the bucket of `id`:
// "-" + bucket hex + ".dat27".
std::string ContestantBucketSuffix(std::string_view id, unsigned bucket_bits);
// The same for a bucket by its number (the server publishes every one).
std::string ContestantBucketSuffixOf(std::uint32_t bucket,
                                     unsigned bucket_bits);
// The fewest bits that give about kContestantLinesPerBucket lines a bucket,
// more while some bucket would hold over kMaxContestantLinesPerBucket.
unsigned ContestantBucketBits(const std::vector<std::string>& ids);

// How costly a verifier the station agrees to check. A downloaded list is
// not trusted with the station's memory and time: a verifier beyond these
// is refused, not run. The defaults are what billora-pack writes
// (upload_proof.h) with room for a few more passes.
struct VerifierLimits {
  unsigned long long max_opslimit = 10;
  std::size_t max_memlimit = kContestantPasswordMemLimit;
};

// Whether the line of `id` holds a verifier the password matches: false for
// no such line and for a line that is not ID + " " + a well-formed argon2id
// verifier (a blank after the verifier makes another line). Only the first
// line of the ID is checked, so a list cannot make the station run the slow
// check more than once. An error, not false, when the check cannot be made:
// kTooLarge for a verifier beyond `limits`, kOutOfMemory when its memory
// cannot be had.
Expected<bool> ContestantPasswordMatches(
    const std::vector<std::string>& payload, std::string_view id,
    std::string_view password, const VerifierLimits& limits = {});

// The line for the list (for building it): ID + " " + a fresh argon2id
// hash of the password at libsodium's interactive limits. Empty when
// hashing fails (out of memory).
std::string ContestantListLine(std::string_view id, std::string_view password);

}  // namespace billora
