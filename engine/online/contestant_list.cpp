/*
 * Implements the bucketed contestant list. It covers the index line format, the hash that puts
 * each ID in a bucket, and the package suffix built from that bucket. It also checks a password
 * against a downloaded bucket. ContestantBucket feeds both the suffix a station downloads and
 * BucketBits, which chooses the bit count when the list is built. The password check refuses
 * costly verifier parameters before argon2id runs.
 */
#include "engine/online/contestant_list.h"

#include <sodium.h>

#include <charconv>

#include "engine/online/member_sealing.h"
#include "engine/shell/password_hash.h"

namespace billora {
namespace {

// Memory is compared in KiB against max_memlimit / 1024, which rounds the limit down; the other
// bounds are libsodium's own minimum and maximum.
bool WithinLimits(const PasswordVerifier& verifier,
                  const VerifierLimits& limits) {
  // One lane is what crypto_pwhash_str writes and what crypto_pwhash runs.
  return verifier.lanes == 1 &&
         verifier.opslimit >= crypto_pwhash_OPSLIMIT_MIN &&
         verifier.opslimit <= limits.max_opslimit &&
         verifier.mem_kib <= limits.max_memlimit / 1024 &&
         verifier.mem_kib * 1024 >= crypto_pwhash_MEMLIMIT_MIN &&
         verifier.mem_kib * 1024 <= crypto_pwhash_MEMLIMIT_MAX;
}

std::string BucketHex(std::uint32_t bucket, unsigned bucket_bits) {
  return MemberBucketHex(bucket, bucket_bits);
}

}  // namespace

std::string ContestantIndexLine(unsigned bucket_bits) {
  return std::string(kContestantIndexPrefix) + std::to_string(bucket_bits);
}

std::optional<unsigned> ParseContestantIndexLine(std::string_view line) {
  if (!line.starts_with(kContestantIndexPrefix)) return std::nullopt;
  line.remove_prefix(kContestantIndexPrefix.size());
  unsigned bits = 0;
  const auto [end, error] =
      std::from_chars(line.data(), line.data() + line.size(), bits);
  // Only a bare run of digits is accepted: an empty tail, a sign, trailing characters or a value
  // above kMaxContestantBucketBits all give nothing. For example "BQC1;7" gives 7, but "BQC1;7 "
  // gives nothing.
  if (line.empty() || error != std::errc() ||
      end != line.data() + line.size() || bits > kMaxContestantBucketBits) {
    return std::nullopt;
  }
  return bits;
}

std::uint32_t ContestantBucket(std::string_view id, unsigned bucket_bits) {
  // Zero bits means a single bucket, number 0; a failed libsodium start also gives 0.
  if (bucket_bits == 0 || sodium_init() < 0) return 0;
  static constexpr std::string_view kDomain = "billora-contestant-bucket:";
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash_state state;
  // Unkeyed BLAKE2b with the shortest output, 16 bytes. The domain string fed first keeps these
  // hashes apart from other hashes of the same ID.
  crypto_generichash_init(&state, nullptr, 0, sizeof hash);
  crypto_generichash_update(
      &state, reinterpret_cast<const unsigned char*>(kDomain.data()),
      kDomain.size());
  crypto_generichash_update(
      &state, reinterpret_cast<const unsigned char*>(id.data()), id.size());
  crypto_generichash_final(&state, hash, sizeof hash);
  // The first four hash bytes are read big-endian, and the top bucket_bits of them are kept. With
  // 4 bits and a first byte of 0xA3, the bucket is 0xA.
  const std::uint32_t first = (std::uint32_t{hash[0]} << 24) |
                              (std::uint32_t{hash[1]} << 16) |
                              (std::uint32_t{hash[2]} << 8) | hash[3];
  return first >> (32 - bucket_bits);
}

std::string ContestantBucketSuffixOf(std::uint32_t bucket,
                                     unsigned bucket_bits) {
  return "-" + BucketHex(bucket, bucket_bits) + ".dat27";
}

std::string ContestantBucketSuffix(std::string_view id, unsigned bucket_bits) {
  return ContestantBucketSuffixOf(ContestantBucket(id, bucket_bits),
                                  bucket_bits);
}

unsigned ContestantBucketBits(const std::vector<std::string>& ids) {
  // The bit choice uses the same bucket hash as the stations, so each ID lands in the bucket a
  // station will download.
  return BucketBits(ids,
                    {ContestantBucket, kContestantLinesPerBucket,
                     kMaxContestantLinesPerBucket, kMaxContestantBucketBits});
}

Expected<bool> ContestantPasswordMatches(
    const std::vector<std::string>& payload, std::string_view id,
    std::string_view password, const VerifierLimits& limits) {
  const std::string prefix = std::string(id) + " ";
  for (const std::string& line : payload) {
    // A line must begin with the ID and one space and have at least one character after it. The
    // first such line decides the result.
    if (line.size() <= prefix.size() ||
        line.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const std::string_view text = std::string_view(line).substr(prefix.size());
    // The stored form has no blanks; one at the end is another line.
    if (text.find_first_of(" \t") != std::string_view::npos) continue;
    const std::optional<PasswordVerifier> verifier =
        ParsePasswordVerifier(text);
    // A malformed verifier ends the search with false, not an error.
    if (!verifier) return false;
    // The limits are checked before VerifierMatches, so an oversized verifier is never run. The
    // message gives memory in whole MiB by integer division.
    if (!WithinLimits(*verifier, limits)) {
      return Expected<bool>::Failure(
          ErrorKind::kTooLarge,
          "the contestant list asks for a password check of " +
              std::to_string(verifier->mem_kib / 1024) + " MiB, " +
              std::to_string(verifier->opslimit) + " passes and " +
              std::to_string(verifier->lanes) + " lanes, beyond " +
              std::to_string(limits.max_memlimit >> 20) + " MiB, " +
              std::to_string(limits.max_opslimit) + " passes and 1 lane");
    }
    return VerifierMatches(*verifier, password);
  }
  return false;
}

std::string ContestantListLine(std::string_view id, std::string_view password) {
  const std::string hash = SaltedPasswordHash(password);
  // An empty hash gives an empty line, never an ID with no verifier.
  if (hash.empty()) return {};
  return std::string(id) + " " + hash;
}

}  // namespace billora
