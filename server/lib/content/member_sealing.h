#pragma once
// Member lines of the directory package without the member IDs in the
// clear. The ID is the members' sign-in credential, so each line is keyed by
// a tag derived from the ID and carries its fields encrypted under a key
// derived from the same ID: only someone who types the ID finds and reads
// the line.
//
// Directory layout after the "***" marker:
//   the header line   "BQM1;" salt (32 hex) ";" opslimit ";" memlimit
//   member lines      tag (32 hex) ";" nonce (48 hex) + secretbox (hex)
// Derivation: argon2id13 (crypto_pwhash) of the ID's CP1250 bytes with the
// header's salt and limits, 48 bytes: bytes 0-15 are the tag, bytes 16-47
// the XSalsa20-Poly1305 key (crypto_secretbox_easy). The plaintext is the
// member line after "ID;" in CP1250, so ID + ";" + plaintext is the line
// the sign-in reads.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "online/expected.h"

namespace billora {

inline constexpr std::string_view kMemberHeaderPrefix = "BQM1;";
inline constexpr std::size_t kMemberSaltBytes = 16;
inline constexpr std::size_t kMemberTagBytes = 16;

// A header asking for more than this would make every sign-in a denial of
// service on the member's machine.
inline constexpr unsigned long long kMaxMemberOpslimit = 10;
inline constexpr std::size_t kMaxMemberMemlimit = 256u * 1024u * 1024u;

struct MemberSealing {
  std::array<unsigned char, kMemberSaltBytes> salt{};
  unsigned long long opslimit = 0;
  std::size_t memlimit = 0;
};

// A fresh random salt and libsodium's interactive limits.
MemberSealing NewMemberSealing();

std::string MemberHeaderLine(const MemberSealing& sealing);
// Nothing for another header or limits outside the ones above.
std::optional<MemberSealing> ParseMemberHeaderLine(std::string_view line);

struct MemberKey {
  std::string tag;  // 32 lowercase hex digits
  std::array<unsigned char, 32> key{};
};

// The derivation is deliberately slow (argon2id), as member IDs are short.
Expected<MemberKey> DeriveMemberKey(const MemberSealing& sealing,
                                    std::string_view member_id);

std::string SealMemberLine(const MemberKey& key, std::string_view fields);

// The fields of the sealed line that belongs to `key`, or nothing when the
// line is another member's or has been altered.
std::optional<std::string> OpenMemberLine(const MemberKey& key,
                                          std::string_view sealed_line);

}  // namespace billora
