/*
 * Seals and opens the member lines of the directory package with libsodium. A header line carries
 * the argon2id limits and either one shared salt ("BQM1;") or a bucket width ("BQM2;"). The
 * parsers bound those limits before any derivation uses them. DeriveMemberKey turns an ID, a salt
 * and the limits into a tag and a secretbox key, which SealMemberLine and OpenMemberLine use.
 * FindMemberLine picks the reading path from the header prefix. For bucketed lists, a BLAKE2b hash
 * of the typed ID narrows the lines it tries, and BucketBits picks the width so that each bucket
 * stays small.
 */
#include "engine/online/member_sealing.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <vector>

namespace billora {
namespace {

// The function-local static makes sodium_init run once, on the first call, even with several
// threads. The functions that draw random bytes, derive or hash call this first.
void EnsureSodium() {
  static const int ready = sodium_init();
  (void)ready;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // The extra byte is room for the NUL that sodium_bin2hex writes. pop_back drops it, so 16 bytes
  // give exactly 32 lowercase hex digits.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  // libsodium takes no null buffer, which an empty vector may hand over.
  if (hex.empty()) return std::vector<unsigned char>();
  // A non-hex character ends the conversion early. Either the non-zero return or a length short of
  // hex.size()/2 then rejects the text, so only whole, clean hex comes through.
  std::vector<unsigned char> bytes(hex.size() / 2);
  std::size_t length = 0;
  if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(),
                     nullptr, &length, nullptr) != 0 ||
      length != bytes.size()) {
    return std::nullopt;
  }
  return bytes;
}

template <typename T>
std::optional<T> Number(std::string_view text) {
  // The whole text must be the number. Empty text, a sign or a value too large for T sets an
  // error, and trailing characters fail the end check: "3x" gives nothing.
  T value{};
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The text up to the next ";", which `rest` then loses with the ";".
std::string_view TakeField(std::string_view& rest) {
  // Without a ";" the field is all of `rest`, which becomes empty. "a;b" gives "a" and leaves "b";
  // an empty `rest` gives an empty field.
  const std::size_t end = rest.find(';');
  const std::string_view field = rest.substr(0, end);
  rest =
      end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

}  // namespace

MemberSealing NewMemberSealing() {
  EnsureSodium();
  MemberSealing sealing;
  randombytes_buf(sealing.salt.data(), sealing.salt.size());
  sealing.opslimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  sealing.memlimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  return sealing;
}

MemberLimits SealingMemberLimits() {
  return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

bool AdmissibleMemberLimits(const MemberLimits& limits) {
  return limits.opslimit >= crypto_pwhash_OPSLIMIT_MIN &&
         limits.opslimit <= kMaxMemberOpslimit &&
         limits.memlimit >= crypto_pwhash_MEMLIMIT_MIN &&
         limits.memlimit <= kMaxMemberMemlimit;
}

MemberSealing NewLineSealing(const MemberLimits& limits) {
  EnsureSodium();
  MemberSealing sealing;
  randombytes_buf(sealing.salt.data(), sealing.salt.size());
  sealing.opslimit = limits.opslimit;
  sealing.memlimit = limits.memlimit;
  return sealing;
}

std::string MemberHeaderLine(const MemberSealing& sealing) {
  // For example, "BQM1;" + 32 hex digits + ";2;67108864" with the interactive limits.
  // ParseMemberHeaderLine reads exactly this back.
  return std::string(kMemberHeaderPrefix) +
         Hex(sealing.salt.data(), sealing.salt.size()) + ";" +
         std::to_string(sealing.opslimit) + ";" +
         std::to_string(sealing.memlimit);
}

std::optional<MemberSealing> ParseMemberHeaderLine(std::string_view line) {
  if (!line.starts_with(kMemberHeaderPrefix)) return std::nullopt;
  line.remove_prefix(kMemberHeaderPrefix.size());
  const std::size_t first = line.find(';');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find(';', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // Everything after the second ";" is the memlimit, so a further ";" there makes Number fail. The
  // limits are checked here, before DeriveMemberKey ever runs with them.
  const auto salt = FromHex(line.substr(0, first));
  const auto ops =
      Number<unsigned long long>(line.substr(first + 1, second - first - 1));
  const auto mem = Number<std::size_t>(line.substr(second + 1));
  if (!salt || salt->size() != kMemberSaltBytes || !ops || !mem ||
      !AdmissibleMemberLimits({*ops, *mem})) {
    return std::nullopt;
  }
  MemberSealing sealing;
  std::copy(salt->begin(), salt->end(), sealing.salt.begin());
  sealing.opslimit = *ops;
  sealing.memlimit = *mem;
  return sealing;
}

Expected<MemberKey> DeriveMemberKey(const MemberSealing& sealing,
                                    std::string_view member_id) {
  EnsureSodium();
  // One derivation of 48 bytes gives both parts: bytes 0-15 become the tag and bytes 16-47 the
  // key.
  std::array<unsigned char, kMemberTagBytes + 32> derived{};
  // Cleared so that an ENOMEM seen after the call comes from this derivation and not from an
  // earlier call.
  errno = 0;
  if (crypto_pwhash(derived.data(), derived.size(), member_id.data(),
                    member_id.size(), sealing.salt.data(), sealing.opslimit,
                    sealing.memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    // Not enough memory is not a wrong ID: the member may try again.
    if (errno == ENOMEM) {
      // Shifting by 20 gives MiB: 268435456 bytes reports 256.
      return Expected<MemberKey>::Failure(
          ErrorKind::kOutOfMemory,
          "not enough memory to derive the member key (" +
              std::to_string(sealing.memlimit >> 20) + " MiB)");
    }
    return Expected<MemberKey>::Failure(
        "the member key cannot be derived (bad limits)");
  }
  MemberKey key;
  key.tag = Hex(derived.data(), kMemberTagBytes);
  std::copy(derived.begin() + kMemberTagBytes, derived.end(), key.key.begin());
  // The stack copy of the derived bytes is wiped once the tag and key have been copied out.
  sodium_memzero(derived.data(), derived.size());
  return key;
}

std::string SealMemberLine(const MemberKey& key, std::string_view fields) {
  EnsureSodium();
  // The layout is nonce, then MAC, then ciphertext. For 10 bytes of fields that is 24 + 16 + 10 =
  // 50 bytes, or 100 hex digits after the tag.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES +
                                    crypto_secretbox_MACBYTES + fields.size());
  unsigned char* nonce = sealed.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(fields.data()),
                        fields.size(), nonce, key.key.data());
  return key.tag + ";" + Hex(sealed.data(), sealed.size());
}

std::optional<std::string> OpenMemberLine(const MemberKey& key,
                                          std::string_view sealed_line) {
  // The tag must be followed by ";". A line sealed for another ID has another tag and is passed
  // over without an attempt to decrypt. The size test keeps the index in range.
  if (!sealed_line.starts_with(key.tag) ||
      sealed_line.size() <= key.tag.size() ||
      sealed_line[key.tag.size()] != ';') {
    return std::nullopt;
  }
  const auto sealed = FromHex(sealed_line.substr(key.tag.size() + 1));
  // Anything shorter than a nonce and a MAC cannot hold a box, even an empty one.
  if (!sealed || sealed->size() <
                     crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  std::string fields(
      sealed->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES,
      '\0');
  // The MAC is verified before any plaintext counts. A changed byte, or a key from another ID or
  // salt, gives a non-zero result and so nothing.
  if (crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char*>(fields.data()),
          sealed->data() + crypto_secretbox_NONCEBYTES,
          sealed->size() - crypto_secretbox_NONCEBYTES, sealed->data(),
          key.key.data()) != 0) {
    return std::nullopt;
  }
  return fields;
}

std::string BucketedMemberHeaderLine(const BucketedMemberHeader& header) {
  return std::string(kBucketedMemberHeaderPrefix) +
         std::to_string(header.limits.opslimit) + ";" +
         std::to_string(header.limits.memlimit) + ";" +
         std::to_string(header.bucket_bits);
}

std::optional<BucketedMemberHeader> ParseBucketedMemberHeaderLine(
    std::string_view line) {
  if (!line.starts_with(kBucketedMemberHeaderPrefix)) return std::nullopt;
  line.remove_prefix(kBucketedMemberHeaderPrefix.size());
  // Each TakeField consumes its field. The bits take the rest, so an extra ";field" makes Number
  // fail.
  const auto ops = Number<unsigned long long>(TakeField(line));
  const auto mem = Number<std::size_t>(TakeField(line));
  const auto bits = Number<unsigned>(line);
  if (!ops || !mem || !bits || !AdmissibleMemberLimits({*ops, *mem}) ||
      *bits > kMaxMemberBucketBits) {
    return std::nullopt;
  }
  return BucketedMemberHeader{{*ops, *mem}, *bits};
}

std::uint32_t MemberBucket(std::string_view member_id, unsigned bucket_bits) {
  EnsureSodium();
  // With zero bits every ID is in bucket 0. Returning here also avoids shifting a 32-bit value by
  // 32, which the language leaves undefined.
  if (bucket_bits == 0) return 0;
  static constexpr std::string_view kDomain = "billora-member-bucket:";
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash_state state;
  // An unkeyed hash. The domain prefix keeps this hash apart from any other hash of the same ID.
  crypto_generichash_init(&state, nullptr, 0, sizeof hash);
  crypto_generichash_update(
      &state, reinterpret_cast<const unsigned char*>(kDomain.data()),
      kDomain.size());
  crypto_generichash_update(
      &state, reinterpret_cast<const unsigned char*>(member_id.data()),
      member_id.size());
  crypto_generichash_final(&state, hash, sizeof hash);
  // The first four hash bytes, read big-endian, are shifted down to keep the top bits. With 3 bits
  // and a first byte of 0xA7, the bucket is 0xA7 >> 5 = 5.
  const std::uint32_t first = (std::uint32_t{hash[0]} << 24) |
                              (std::uint32_t{hash[1]} << 16) |
                              (std::uint32_t{hash[2]} << 8) | hash[3];
  return first >> (32 - bucket_bits);
}

std::string MemberBucketHex(std::uint32_t bucket, unsigned bucket_bits) {
  // One digit per started 4 bits: 10 bits give 3 digits, so bucket 0x2F3 is "2f3", and 0 bits give
  // "0". The loop fills digits from the right.
  const std::size_t digits = std::max<std::size_t>(1, (bucket_bits + 3) / 4);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(digits, '0');
  for (std::size_t i = digits; i-- > 0; bucket >>= 4) {
    hex[i] = kDigits[bucket & 0xF];
  }
  return hex;
}

unsigned BucketBits(const std::vector<std::string>& ids,
                    const BucketSplit& split) {
  // This first loop finds the fewest bits whose bucket count covers the IDs at the target density.
  // With 1 line per bucket, 100 IDs need 7 bits (128 buckets). No IDs give 0 bits.
  unsigned bits = 0;
  while (bits < split.max_bits &&
         (split.lines_per_bucket << bits) < ids.size()) {
    ++bits;
  }
  // Each pass counts the IDs per bucket at the current width. It stops once the fullest bucket
  // fits, and otherwise tries one more bit. If no width fits, the result is max_bits.
  for (; bits < split.max_bits; ++bits) {
    std::map<std::uint32_t, std::size_t> lines;
    std::size_t fullest = 0;
    for (const std::string& id : ids) {
      fullest = std::max(fullest, ++lines[split.bucket_of(id, bits)]);
    }
    if (fullest <= split.max_lines_per_bucket) break;
  }
  return bits;
}

unsigned MemberBucketBits(const std::vector<std::string>& member_ids) {
  // The target is one line per bucket, with up to 12 allowed and at most 24 bits.
  return BucketBits(member_ids, {MemberBucket, 1, kMaxMemberLinesPerBucket,
                                 kMaxMemberBucketBits});
}

std::string SealBucketedMemberLine(unsigned bucket_bits,
                                   std::string_view member_id,
                                   const MemberSealing& line_sealing,
                                   const MemberKey& key,
                                   std::string_view fields) {
  // The bucket is computed from the ID, while the salt and key come from the caller. The key must
  // have been derived from the same ID under this salt, or the typed ID will not open the line.
  return MemberBucketHex(MemberBucket(member_id, bucket_bits), bucket_bits) +
         ";" + Hex(line_sealing.salt.data(), line_sealing.salt.size()) + ";" +
         SealMemberLine(key, fields);
}

namespace {

Expected<std::optional<std::string>> FindBucketedMemberLine(
    const DirectoryLists& directory, std::string_view typed_id) {
  using Result = Expected<std::optional<std::string>>;
  const std::optional<BucketedMemberHeader> header =
      ParseBucketedMemberHeaderLine(directory.member_list_header);
  if (!header) {
    return Result::Failure(
        "the member header of the directory is not readable");
  }
  // The ";" ends the bucket, so a line is matched on its whole bucket field and not on a part of
  // it.
  const std::string bucket =
      MemberBucketHex(MemberBucket(typed_id, header->bucket_bits),
                      header->bucket_bits) +
      ";";
  std::vector<std::string_view> candidates;
  for (const std::string& line : directory.member_list) {
    if (line.starts_with(bucket)) candidates.push_back(line);
  }
  // The count is checked before any derivation, so a crowded bucket gives an error instead of many
  // slow derivations.
  if (candidates.size() > kMaxMemberLinesPerBucket) {
    return Result::Failure(
        "the member list of the directory is not readable (too many lines "
        "in one bucket)");
  }
  for (std::string_view line : candidates) {
    std::string_view rest = line.substr(bucket.size());
    const auto salt = FromHex(TakeField(rest));
    // A line whose salt is not 16 bytes of hex is skipped; it cannot be this ID's line.
    if (!salt || salt->size() != kMemberSaltBytes) continue;
    MemberSealing sealing;
    std::copy(salt->begin(), salt->end(), sealing.salt.begin());
    sealing.opslimit = header->limits.opslimit;
    sealing.memlimit = header->limits.memlimit;
    const Expected<MemberKey> key = DeriveMemberKey(sealing, typed_id);
    // A failed derivation (out of memory or bad limits) ends the search with that error rather
    // than trying the next line.
    if (!key) return Result(key.failure());
    if (std::optional<std::string> fields = OpenMemberLine(*key, rest)) {
      return Result(std::string(typed_id) + ";" + *fields);
    }
  }
  return Result(std::nullopt);
}

}  // namespace

Expected<std::optional<std::string>> FindMemberLine(
    const DirectoryLists& directory, std::string_view typed_id) {
  using Result = Expected<std::optional<std::string>>;
  // An empty list gives nothing before the header is even read.
  if (directory.member_list.empty()) return Result(std::nullopt);
  const std::string prefix = std::string(typed_id) + ";";
  // The newer prefix is tested first. A header that is neither "BQM2;" nor "BQM1;" means the lines
  // are in the clear.
  if (directory.member_list_header.starts_with(kBucketedMemberHeaderPrefix)) {
    return FindBucketedMemberLine(directory, typed_id);
  }
  if (!directory.member_list_header.starts_with(kMemberHeaderPrefix)) {
    for (const std::string& line : directory.member_list) {
      // The ";" in the prefix keeps ID "12" from matching a line of "123".
      if (line.starts_with(prefix)) return Result(line);
    }
    return Result(std::nullopt);
  }
  const std::optional<MemberSealing> sealing =
      ParseMemberHeaderLine(directory.member_list_header);
  if (!sealing) {
    return Result::Failure(
        "the member header of the directory is not readable");
  }
  // With one shared salt, a single derivation serves every line, and each line is tried with that
  // key.
  const Expected<MemberKey> key = DeriveMemberKey(*sealing, typed_id);
  if (!key) return Result(key.failure());
  for (const std::string& line : directory.member_list) {
    if (std::optional<std::string> fields = OpenMemberLine(*key, line)) {
      return Result(prefix + *fields);
    }
  }
  return Result(std::nullopt);
}

MemberFields SplitMemberLine(std::string_view line) {
  MemberFields member;
  // The mark is searched anywhere in the line, not in a fixed field.
  member.adult = line.find(";Nagykoru;") != std::string_view::npos;
  std::string_view rest = line;
  member.id = TakeField(rest);
  member.name = TakeField(rest);
  TakeField(rest);
  member.teacher = TakeField(rest);
  if (member.teacher == "-") member.teacher.clear();
  member.school = TakeField(rest);
  // Whatever is left, extra ";" included, is the category. "7;Anna" leaves nothing, so the
  // category is "teszt".
  member.category = rest.empty() ? "teszt" : std::string(rest);
  return member;
}

}  // namespace billora
