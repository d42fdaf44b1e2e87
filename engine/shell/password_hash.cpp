/*
 * Makes and checks libsodium argon2id hash strings. New hashes come from HashAt at one of two
 * fixed cost levels. A check parses the string with ParsePasswordVerifier and gives false for any
 * lane count but one or for figures outside libsodium's limits. Otherwise VerifierMatches
 * recomputes the raw hash with crypto_pwhash at the cost the string records, so a memory shortage
 * is reported as an error instead of a mismatch.
 */
#include "engine/shell/password_hash.h"

#include <sodium.h>

#include <cerrno>
#include <charconv>

namespace billora {

// VerifierMatches passes only the salt's pointer, so the array must hold exactly the number of
// bytes crypto_pwhash reads from it.
static_assert(kVerifierSaltBytes == crypto_pwhash_SALTBYTES);

namespace {

std::string HashAt(std::string_view password, unsigned long long opslimit,
                   std::size_t memlimit) {
  // A negative result means the library cannot be used; the empty string then tells the caller
  // that hashing failed.
  if (sodium_init() < 0) return {};
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), opslimit,
                            memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  // The buffer holds a NUL-terminated string, so the std::string stops at the terminator instead
  // of taking all STRBYTES bytes.
  return hash;
}

// Digits up to `end_mark`, which `rest` then loses with the digits.
std::optional<unsigned long long> TakeNumber(std::string_view& rest,
                                             char end_mark) {
  // An empty number (mark at position 0) or a missing mark both fail; e.g. rest "65536,t=2$..."
  // gives 65536 and leaves "t=2$...".
  const std::size_t end = rest.find(end_mark);
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  unsigned long long value = 0;
  const auto [stop, error] =
      std::from_chars(rest.data(), rest.data() + end, value);
  // from_chars must use every byte before the mark, so a sign, a space or a value too large for
  // unsigned long long rejects the text.
  if (error != std::errc() || stop != rest.data() + end) return std::nullopt;
  rest.remove_prefix(end + 1);
  return value;
}

template <std::size_t N>
bool TakeBase64(std::string_view text, std::array<unsigned char, N>& out) {
  std::size_t length = 0;
  const char* stop = nullptr;
  // Succeeds only when the text decodes to exactly N bytes and is used up to its last character,
  // so longer or shorter base64 is refused.
  return sodium_base642bin(out.data(), out.size(), text.data(), text.size(),
                           nullptr, &length, &stop,
                           sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
         length == N && stop == text.data() + text.size();
}

}  // namespace

std::optional<PasswordVerifier> ParsePasswordVerifier(std::string_view text) {
  static constexpr std::string_view kHead = "$argon2id$v=19$m=";
  if (!text.starts_with(kHead)) return std::nullopt;
  std::string_view rest = text.substr(kHead.size());
  PasswordVerifier verifier;
  const auto mem = TakeNumber(rest, ',');
  if (!mem || !rest.starts_with("t=")) return std::nullopt;
  rest.remove_prefix(2);
  const auto ops = TakeNumber(rest, ',');
  if (!ops || !rest.starts_with("p=")) return std::nullopt;
  rest.remove_prefix(2);
  // The lanes figure ends at the '$' before the salt; the salt then runs to the next '$', and the
  // hash runs from there to the end of the text.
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

Expected<bool> VerifierMatches(const PasswordVerifier& verifier,
                               std::string_view password) {
  if (sodium_init() < 0) {
    return Expected<bool>::Failure("the password check cannot start");
  }
  std::array<unsigned char, kVerifierHashBytes> made{};
  // errno is cleared first so that an ENOMEM seen afterwards comes from this call.
  errno = 0;
  // The KiB figure times 1024 is the byte limit crypto_pwhash takes; e.g. m=262144 gives 268435456
  // bytes (256 MiB).
  if (crypto_pwhash(made.data(), made.size(), password.data(), password.size(),
                    verifier.salt.data(), verifier.opslimit,
                    static_cast<std::size_t>(verifier.mem_kib * 1024),
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    if (errno == ENOMEM) {
      // The message rounds down to whole MiB: 262144 KiB shows as 256 MiB.
      return Expected<bool>::Failure(
          ErrorKind::kOutOfMemory,
          "not enough memory for the password check (" +
              std::to_string(verifier.mem_kib / 1024) + " MiB)");
    }
    return Expected<bool>::Failure("the password check failed");
  }
  // sodium_memcmp compares in constant time, and the recomputed hash is wiped before the result is
  // returned.
  const bool same =
      sodium_memcmp(made.data(), verifier.hash.data(), made.size()) == 0;
  sodium_memzero(made.data(), made.size());
  return same;
}

std::string SaltedPasswordHash(std::string_view password) {
  return HashAt(password, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::string TeacherPasswordHash(std::string_view password) {
  return HashAt(password, crypto_pwhash_OPSLIMIT_MODERATE,
                crypto_pwhash_MEMLIMIT_MODERATE);
}

Expected<bool> PasswordMatchesHash(std::string_view hash,
                                   std::string_view password) {
  // Checked here rather than by crypto_pwhash_str_verify, which answers a
  // memory failure as a mismatch.
  const std::optional<PasswordVerifier> verifier = ParsePasswordVerifier(hash);
  // A string with out-of-range figures is not a usable hash, so it gives a plain false rather than
  // an error. The maximum is tested before mem_kib * 1024, so short-circuit order keeps that
  // multiplication from overflowing.
  if (!verifier || verifier->lanes != 1 ||
      verifier->opslimit < crypto_pwhash_OPSLIMIT_MIN ||
      verifier->opslimit > crypto_pwhash_OPSLIMIT_MAX ||
      verifier->mem_kib > crypto_pwhash_MEMLIMIT_MAX / 1024 ||
      verifier->mem_kib * 1024 < crypto_pwhash_MEMLIMIT_MIN) {
    return false;
  }
  return VerifierMatches(*verifier, password);
}

}  // namespace billora
