#pragma once
// Member lines of the directory package without the member IDs in the
// clear. The ID is the members' sign-in credential, so each line is keyed by
// a tag derived from the ID and carries its fields encrypted under a key
// derived from the same ID: only someone who types the ID finds and reads
// the line. The server seals the lines; the sign-in opens the one that
// belongs to the ID the member types.
//
// Directory layout after the "***" marker (the current server):
//   the header line   "BQM2;" opslimit ";" memlimit ";" bucket bits
//   member lines      bucket (hex) ";" salt (32 hex) ";" tag (32 hex) ";"
//                     nonce (48 hex) + secretbox (hex)
// Each line has its own random salt, so a guessed ID costs one derivation
// per line it is tried on. The bucket, a few bits of an unkeyed BLAKE2b of
// the ID, tells the sign-in which one or two lines to try, so a member
// waits for one or two derivations rather than one per member.
// Derivation: argon2id13 (crypto_pwhash) of the ID's CP1250 bytes with the
// line's salt and the header's limits, 48 bytes: bytes 0-15 are the tag,
// bytes 16-47 the XSalsa20-Poly1305 key (crypto_secretbox_easy). The
// plaintext is the member line after "ID;" in CP1250, so ID + ";" +
// plaintext is the line the sign-in reads.
//
// Older servers wrote one salt for all lines, which the sign-in still reads:
//   the header line   "BQM1;" salt (32 hex) ";" opslimit ";" memlimit
//   member lines      tag (32 hex) ";" nonce (48 hex) + secretbox (hex)

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/online_settings.h"

namespace billora {

inline constexpr std::string_view kMemberHeaderPrefix = "BQM1;";
inline constexpr std::string_view kBucketedMemberHeaderPrefix = "BQM2;";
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

// A fresh random salt and libsodium's interactive limits (the older
// directories' limits).
MemberSealing NewMemberSealing();

struct MemberLimits {
  unsigned long long opslimit = 0;
  std::size_t memlimit = 0;
  bool operator==(const MemberLimits&) const = default;
};

// libsodium's moderate limits: 3 passes over 256 MiB, about half a second
// per derivation on a current processor.
MemberLimits SealingMemberLimits();
// Within libsodium's minimum and the maximum above.
bool AdmissibleMemberLimits(const MemberLimits& limits);

// A fresh random salt for one member line, under `limits`.
MemberSealing NewLineSealing(const MemberLimits& limits);

std::string MemberHeaderLine(const MemberSealing& sealing);
// Nothing for another header or limits outside the ones above.
std::optional<MemberSealing> ParseMemberHeaderLine(std::string_view line);

struct MemberKey {
  std::string tag;  // 32 lowercase hex digits
  std::array<unsigned char, 32> key{};
};

// Buckets: a hostile directory could put every line into one bucket and
// make the sign-in derive for each; more lines than this in the typed ID's
// bucket make the member list unreadable. The server picks enough bucket
// bits that no bucket holds more.
inline constexpr std::size_t kMaxMemberLinesPerBucket = 12;
inline constexpr unsigned kMaxMemberBucketBits = 24;

struct BucketedMemberHeader {
  MemberLimits limits;
  unsigned bucket_bits = 0;
};

std::string BucketedMemberHeaderLine(const BucketedMemberHeader& header);
// Nothing for another header, limits beyond the maximum or too many bits.
std::optional<BucketedMemberHeader> ParseBucketedMemberHeaderLine(
    std::string_view line);

// The first `bucket_bits` bits of BLAKE2b("billora-member-bucket:" || ID).
std::uint32_t MemberBucket(std::string_view member_id, unsigned bucket_bits);
// The bucket as the line starts: lower-case hex, one digit per 4 bits (at
// least one).
std::string MemberBucketHex(std::uint32_t bucket, unsigned bucket_bits);
// How a list is split into buckets by the first bits of a hash of each ID.
struct BucketSplit {
  std::uint32_t (*bucket_of)(std::string_view id, unsigned bucket_bits);
  std::size_t lines_per_bucket;      // what the split aims at
  std::size_t max_lines_per_bucket;  // more bits while a bucket holds more
  unsigned max_bits;
};
// The fewest bits (up to split.max_bits) that give at most
// split.lines_per_bucket IDs a bucket on average, more while some bucket
// would hold over split.max_lines_per_bucket.
unsigned BucketBits(const std::vector<std::string>& ids,
                    const BucketSplit& split);

// About as many buckets as members (the smallest power of two not below
// their count), more when some bucket would hold too many lines.
unsigned MemberBucketBits(const std::vector<std::string>& member_ids);

// bucket ";" salt ";" tag ";" sealed fields; `key` is the derivation of
// `member_id` under `line_sealing`.
std::string SealBucketedMemberLine(unsigned bucket_bits,
                                   std::string_view member_id,
                                   const MemberSealing& line_sealing,
                                   const MemberKey& key,
                                   std::string_view fields);

// The derivation is deliberately slow (argon2id), as member IDs are short.
Expected<MemberKey> DeriveMemberKey(const MemberSealing& sealing,
                                    std::string_view member_id);

std::string SealMemberLine(const MemberKey& key, std::string_view fields);

// The fields of the sealed line that belongs to `key`, or nothing when the
// line is another member's or has been altered.
std::optional<std::string> OpenMemberLine(const MemberKey& key,
                                          std::string_view sealed_line);

// The member line of `typed_id` in the clear, "ID;" + the registered
// fields, as the sign-in reads it. Bucketed lines are opened with the key of
// the typed ID under each salt of its bucket (a slow derivation per line of
// the bucket); older sealed lines with the key under the one salt; a
// directory whose header line is not a member header lists its members
// openly, and the first line that begins with the ID and ";" is the
// member's. Nothing when no line belongs to the ID (a wrong ID, a prefix of
// one, an altered line); an error when the member header cannot be read,
// the bucket holds too many lines or the key cannot be derived.
Expected<std::optional<std::string>> FindMemberLine(
    const DirectoryLists& directory, std::string_view typed_id);

// A member line split into the fields the sign-in shows: ID, name,
// a skipped field, teacher, school and the rest of the line as category.
struct MemberFields {
  std::string id;
  std::string name;
  bool adult = false;   // the line holds ";Nagykoru;"
  std::string teacher;  // empty when registered as "-"
  std::string school;
  std::string category;  // "teszt" when registered empty
};

// Missing fields come out empty (the category "teszt").
MemberFields SplitMemberLine(std::string_view line);

}  // namespace billora
