#pragma once
// Proof that a competition upload comes from the contestant: the client
// derives a key from the typed ID and password, the server holds the same
// key (made by billora-pack, never published), and the upload carries an
// HMAC of its fields under that key. The contestant list publishes only an
// argon2id verifier with its own random salt; the key uses another salt, so
// the verifier gives no way to the key except guessing the password.

#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

// argon2id limits of both the published verifier and the upload key: about
// one second each on the organiser's 2-core machine, so that every offline
// guess of a 5-character password costs that much.
inline constexpr unsigned long long kContestantPasswordOpsLimit = 3;
inline constexpr std::size_t kContestantPasswordMemLimit = 512u << 20;

inline constexpr std::size_t kUploadKeyBytes = 32;
inline constexpr std::size_t kUploadProofHexLength = 64;

// The form field of the competition upload page that carries the proof.
inline constexpr char kUploadProofField[] = "proof";

// The 16-byte argon2id salt of a contestant's upload key: BLAKE2b with a
// 16-byte output of "billora-upload-key:" followed by the ID's bytes.
std::string UploadKeySalt(std::string_view id);

// The contestant's upload key (kUploadKeyBytes raw bytes) from the ID and
// the password as typed (CP1250 bytes); empty when argon2id fails.
std::string DeriveUploadKey(std::string_view id, std::string_view password);

// The contestant list's verifier of the password: crypto_pwhash_str at the
// limits above, with a fresh random salt; empty when hashing fails.
std::string ContestantVerifier(std::string_view password);

// Lower-case hex HMAC-SHA256 under `key` of
//   "BQP1" | u32be(len name) | name | u32be(len message) | message
// where name and message are the UTF-8 field values the server receives and
// every line end of the message counts as CR LF (a form posts text areas
// that way). Empty when the key does not have kUploadKeyBytes bytes.
std::string UploadProof(std::string_view key, std::string_view name,
                        std::string_view message);

// Whether `proof` is UploadProof of the fields, compared in constant time.
bool UploadProofMatches(std::string_view key, std::string_view name,
                        std::string_view message, std::string_view proof);

// Lower-case hex of bytes, and back (nothing for odd lengths or non-hex).
std::string HexBytes(std::string_view bytes);
std::string BytesFromHex(std::string_view hex);

}  // namespace billora
