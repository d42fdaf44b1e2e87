#include "engine/online/contestant_list.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <map>

#include "engine/online/member_sealing.h"
#include "engine/shell/password_hash.h"

namespace billora {
namespace {

// crypto_pwhash_str writes a 16-byte salt and a 32-byte hash.
constexpr std::size_t kVerifierSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kVerifierHashBytes = 32;

struct Verifier {
  unsigned long long opslimit = 0;
  unsigned long long mem_kib = 0;
  unsigned long long lanes = 0;
  std::array<unsigned char, kVerifierSaltBytes> salt{};
  std::array<unsigned char, kVerifierHashBytes> hash{};
};

// Digits up to `end_mark`, which `rest` then loses with the digits.
std::optional<unsigned long long> TakeNumber(std::string_view& rest,
                                             char end_mark) {
  const std::size_t end = rest.find(end_mark);
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  unsigned long long value = 0;
  const auto [stop, error] =
      std::from_chars(rest.data(), rest.data() + end, value);
  if (error != std::errc() || stop != rest.data() + end) return std::nullopt;
  rest.remove_prefix(end + 1);
  return value;
}

template <std::size_t N>
bool TakeBase64(std::string_view text, std::array<unsigned char, N>& out) {
  std::size_t length = 0;
  const char* stop = nullptr;
  return sodium_base642bin(out.data(), out.size(), text.data(), text.size(),
                           nullptr, &length, &stop,
                           sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
         length == N && stop == text.data() + text.size();
}

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", base64
// without padding: the form crypto_pwhash_str writes.
std::optional<Verifier> ParseVerifier(std::string_view text) {
  static constexpr std::string_view kHead = "$argon2id$v=19$m=";
  if (!text.starts_with(kHead)) return std::nullopt;
  std::string_view rest = text.substr(kHead.size());
  Verifier verifier;
  const auto mem = TakeNumber(rest, ',');
  if (!mem || !rest.starts_with("t=")) return std::nullopt;
  rest.remove_prefix(2);
  const auto ops = TakeNumber(rest, ',');
  if (!ops || !rest.starts_with("p=")) return std::nullopt;
  rest.remove_prefix(2);
  const auto lanes = TakeNumber(rest, '$');
  const std::size_t dollar = rest.find('$');
  if (!lanes || dollar == std::string_view::npos ||
      !TakeBase64(rest.substr(0, dollar), verifier.salt) ||
      !TakeBase64(rest.substr(dollar + 1), verifier.hash)) {
    return std::nullopt;
  }
  verifier.mem_kib = *mem;
  verifier.opslimit = *ops;
  verifier.lanes = *lanes;
  return verifier;
}

bool WithinLimits(const Verifier& verifier, const VerifierLimits& limits) {
  // One lane is what crypto_pwhash_str writes and what crypto_pwhash runs.
  return verifier.lanes == 1 &&
         verifier.opslimit >= crypto_pwhash_OPSLIMIT_MIN &&
         verifier.opslimit <= limits.max_opslimit &&
         verifier.mem_kib <= limits.max_memlimit / 1024 &&
         verifier.mem_kib * 1024 >= crypto_pwhash_MEMLIMIT_MIN &&
         verifier.mem_kib * 1024 <= crypto_pwhash_MEMLIMIT_MAX;
}

// The verifier's hash made again from the typed password: the same as
// crypto_pwhash_str_verify, but a failure says why.
Expected<bool> Matches(const Verifier& verifier, std::string_view password) {
  if (sodium_init() < 0) {
    return Expected<bool>::Failure("the password check cannot start");
  }
  std::array<unsigned char, kVerifierHashBytes> made{};
  errno = 0;
  if (crypto_pwhash(made.data(), made.size(), password.data(), password.size(),
                    verifier.salt.data(), verifier.opslimit,
                    static_cast<std::size_t>(verifier.mem_kib * 1024),
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    if (errno == ENOMEM) {
      return Expected<bool>::Failure(
          ErrorKind::kOutOfMemory,
          "not enough memory for the password check (" +
              std::to_string(verifier.mem_kib / 1024) + " MiB)");
    }
    return Expected<bool>::Failure("the password check failed");
  }
  const bool same =
      sodium_memcmp(made.data(), verifier.hash.data(), made.size()) == 0;
  sodium_memzero(made.data(), made.size());
  return same;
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
  if (line.empty() || error != std::errc() ||
      end != line.data() + line.size() || bits > kMaxContestantBucketBits) {
    return std::nullopt;
  }
  return bits;
}

std::uint32_t ContestantBucket(std::string_view id, unsigned bucket_bits) {
  if (bucket_bits == 0 || sodium_init() < 0) return 0;
  static constexpr std::string_view kDomain = "billora-contestant-bucket:";
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof hash);
  crypto_generichash_update(
      &state, reinterpret_cast<const unsigned char*>(kDomain.data()),
      kDomain.size());
  crypto_generichash_update(
      &state, reinterpret_cast<const unsigned char*>(id.data()), id.size());
  crypto_generichash_final(&state, hash, sizeof hash);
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
  unsigned bits = 0;
  while (bits < kMaxContestantBucketBits &&
         (std::size_t{kContestantLinesPerBucket} << bits) < ids.size()) {
    ++bits;
  }
  for (; bits < kMaxContestantBucketBits; ++bits) {
    std::map<std::uint32_t, std::size_t> lines;
    std::size_t fullest = 0;
    for (const std::string& id : ids) {
      fullest = std::max(fullest, ++lines[ContestantBucket(id, bits)]);
    }
    if (fullest <= kMaxContestantLinesPerBucket) break;
  }
  return bits;
}

Expected<bool> ContestantPasswordMatches(
    const std::vector<std::string>& payload, std::string_view id,
    std::string_view password, const VerifierLimits& limits) {
  const std::string prefix = std::string(id) + " ";
  for (const std::string& line : payload) {
    if (line.size() <= prefix.size() ||
        line.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const std::string_view text = std::string_view(line).substr(prefix.size());
    // The stored form has no blanks; one at the end is another line.
    if (text.find_first_of(" \t") != std::string_view::npos) continue;
    const std::optional<Verifier> verifier = ParseVerifier(text);
    if (!verifier) return false;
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
    return Matches(*verifier, password);
  }
  return false;
}

std::string ContestantListLine(std::string_view id, std::string_view password) {
  const std::string hash = SaltedPasswordHash(password);
  if (hash.empty()) return {};
  return std::string(id) + " " + hash;
}

}  // namespace billora
