/*
 * Derives contestant keys and verifiers with libsodium's argon2id, and computes and checks the hex
 * HMAC-SHA256 proof of an upload. DeriveUploadKey salts the password with UploadKeySalt, a BLAKE2b
 * hash of a fixed context plus the ID. UploadProof MACs a tagged, length-prefixed encoding of the
 * name and the normalised message under that key, and UploadProofMatches recomputes the proof to
 * compare it. Functions that need libsodium return an empty string when sodium_init or hashing
 * fails, so empty means failure.
 */
#include "engine/online/upload_proof.h"

#include <sodium.h>

#include <array>

namespace billora {
namespace {

constexpr std::string_view kSaltContext = "billora-upload-key:";
constexpr std::string_view kProofContext = "BQP1";

// Four bytes, most significant first: 300 gives 00 00 01 2C. The prefixes keep the field
// boundaries unambiguous, so "ab"+"c" and "a"+"bc" give different MAC inputs.
std::string LengthPrefix(std::size_t size) {
  std::string prefix(4, '\0');
  for (int i = 0; i < 4; ++i) {
    prefix[i] = static_cast<char>((size >> (8 * (3 - i))) & 0xFF);
  }
  return prefix;
}

// Turns each CR, LF or CR LF into one CR LF: "a\nb\r\nc\r" becomes "a\r\nb\r\nc\r\n", and LF CR
// counts as two line ends. The reserve is only an estimate of the added CRs.
std::string CrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // Skips the LF of a CR LF pair so that it is not taken as a second line end.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

void Absorb(crypto_auth_hmacsha256_state& state, std::string_view bytes) {
  crypto_auth_hmacsha256_update(
      &state, reinterpret_cast<const unsigned char*>(bytes.data()),
      bytes.size());
}

}  // namespace

std::string UploadKeySalt(std::string_view id) {
  if (sodium_init() < 0) return {};
  const std::string input = std::string(kSaltContext) + std::string(id);
  // The salt is crypto_pwhash_SALTBYTES long, the same output length asked of BLAKE2b below; no
  // BLAKE2b key is given.
  std::string salt(crypto_pwhash_SALTBYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(salt.data()), salt.size(),
                     reinterpret_cast<const unsigned char*>(input.data()),
                     input.size(), nullptr, 0);
  return salt;
}

std::string DeriveUploadKey(std::string_view id, std::string_view password) {
  const std::string salt = UploadKeySalt(id);
  // An empty salt means sodium_init failed, and argon2id is not attempted.
  if (salt.empty()) return {};
  std::string key(kUploadKeyBytes, '\0');
  if (crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), key.size(),
                    password.data(), password.size(),
                    reinterpret_cast<const unsigned char*>(salt.data()),
                    kContestantPasswordOpsLimit, kContestantPasswordMemLimit,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return key;
}

std::string ContestantVerifier(std::string_view password) {
  if (sodium_init() < 0) return {};
  // crypto_pwhash_str_alg writes a NUL-terminated string into this buffer, and the return copies
  // it up to that terminator.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(
          hash, password.data(), password.size(), kContestantPasswordOpsLimit,
          kContestantPasswordMemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return hash;
}

std::string UploadProof(std::string_view key, std::string_view name,
                        std::string_view message) {
  // A key of the wrong length gives an empty proof, which UploadProofMatches treats as no match.
  if (key.size() != kUploadKeyBytes || sodium_init() < 0) return {};
  // Normalised before hashing, so the length prefix counts the message in its CR LF form.
  const std::string lines = CrLfLines(message);
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(
      &state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  // The order is fixed: tag, name length, name, message length, message. Changing it changes every
  // proof.
  Absorb(state, kProofContext);
  Absorb(state, LengthPrefix(name.size()));
  Absorb(state, name);
  Absorb(state, LengthPrefix(lines.size()));
  Absorb(state, lines);
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  // Wipes the HMAC state, which holds key-derived data, before returning.
  sodium_memzero(&state, sizeof state);
  return HexBytes(
      std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

bool UploadProofMatches(std::string_view key, std::string_view name,
                        std::string_view message, std::string_view proof) {
  const std::string expected = UploadProof(key, name, message);
  // An empty expected proof (a bad key or a failed init) rejects any input. The length check comes
  // first because sodium_memcmp compares a fixed number of bytes of both buffers.
  if (expected.empty() || proof.size() != expected.size()) return false;
  return sodium_memcmp(expected.data(), proof.data(), expected.size()) == 0;
}

std::string HexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // High nibble first: byte 0xAB gives "ab".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string BytesFromHex(std::string_view hex) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // An odd length, or any non-hex digit found below, gives an empty result, the same as an empty
  // input.
  if (hex.size() % 2 != 0) return {};
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    // Digits 0-9, a-f and A-F are accepted, so "AB" and "ab" both give byte 0xAB.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace billora
