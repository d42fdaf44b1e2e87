/*
 * Reads and writes member-keys.txt. ParseMemberKeyFile takes numbered lines: the first must be the
 * limits line, and each later one gives a member's ID, salt, tag and key. It checks every field
 * and stops at the first bad line. FormatMemberKeyFile writes the same shape back from a
 * MemberKeyFile. IDs are held in CP1250 and written in UTF-8; salt and key are byte arrays, while
 * the tag is held as hex text and written out as it is held.
 */
#include "server/lib/content/member_key_file.h"

#include <algorithm>
#include <charconv>

#include "engine/online/upload_proof.h"
#include "engine/text/cp1250.h"
#include "server/lib/content/people_files.h"

namespace billora {
namespace {

// Runs of blanks yield no empty parts. For "a  b", the first blank gives "a", the second gives an
// empty piece that is skipped because end == 0, and then "b" follows; leading and trailing blanks
// are dropped the same way.
std::vector<std::string_view> SplitBySpaces(std::string_view text) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    if (end != 0) parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

template <typename T>
bool Number(std::string_view text, T& value) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: for "12x", end stops short of the text's end and the text
  // is refused.
  return error == std::errc() && end == text.data() + text.size();
}

// Exactly `size` bytes of hex, or nothing.
bool HexField(std::string_view hex, std::size_t size, std::string& bytes) {
  // Both the decoded length and the digit count must match, so only exactly 2 * size digits that
  // decode to size bytes are accepted.
  bytes = BytesFromHex(hex);
  return bytes.size() == size && hex.size() == 2 * size;
}

}  // namespace

Expected<MemberKeyFile> ParseMemberKeyFile(
    const std::vector<NumberedLine>& entries, std::string_view shown) {
  using Result = Expected<MemberKeyFile>;
  MemberKeyFile file;
  // With no entries at all, the file keeps these default limits and no keys.
  file.limits = SealingMemberLimits();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const NumberedLine& entry = entries[i];
    auto fail = [&](std::string_view reason) {
      return Result::Failure(LineError(shown, entry.number, reason));
    };
    const std::vector<std::string_view> parts = SplitBySpaces(entry.text);
    // The first entry must be the limits line, and AdmissibleMemberLimits bounds both numbers to
    // what a sign-in accepts.
    if (i == 0) {
      if (parts.size() != 3 || parts[0] != "limits" ||
          !Number(parts[1], file.limits.opslimit) ||
          !Number(parts[2], file.limits.memlimit) ||
          !AdmissibleMemberLimits(file.limits)) {
        return fail(
            "expected \"limits OPSLIMIT MEMLIMIT\" within the limits a "
            "sign-in accepts");
      }
      continue;
    }
    if (parts.size() != 4) {
      return fail("expected the member ID, the salt, the tag and the key");
    }
    const Expected<std::string> id = ToCp1250Line(parts[0]);
    // The ID is measured in CP1250 bytes, and a ';' is refused because members.txt lines split the
    // ID off at the first ';'.
    if (!id || id->size() != kMemberIdLength ||
        id->find(';') != std::string::npos) {
      return fail("the member ID must have 10 characters");
    }
    std::string salt;
    std::string tag;
    std::string key;
    if (!HexField(parts[1], kMemberSaltBytes, salt)) {
      return fail("the salt must be 32 hex digits");
    }
    if (!HexField(parts[2], kMemberTagBytes, tag)) {
      return fail("the tag must be 32 hex digits");
    }
    if (!HexField(parts[3], 32, key)) {
      return fail("the key must be 64 hex digits");
    }
    StoredMemberKey stored;
    std::copy(salt.begin(), salt.end(), stored.salt.begin());
    // The tag is re-encoded from the checked bytes and held as hex text, which FormatMemberKeyFile
    // writes back as it stands.
    stored.key.tag = HexBytes(tag);
    std::copy(key.begin(), key.end(), stored.key.key.begin());
    // emplace fails on an ID already in the map, so a repeated member is an error rather than an
    // overwrite.
    if (!file.keys.emplace(*id, stored).second) {
      return fail("this member ID occurs twice");
    }
  }
  return file;
}

std::string FormatMemberKeyFile(const MemberKeyFile& file) {
  std::string text =
      "# The members' sealing keys, written by billora-pack seal-members.\n"
      "# Keep this file on the server only: it opens every member's line.\n"
      "limits " +
      std::to_string(file.limits.opslimit) + " " +
      std::to_string(file.limits.memlimit) + "\n";
  // std::map iterates in the CP1250 byte order of the IDs, so the output lines are sorted and the
  // same map always gives the same text.
  for (const auto& [id, stored] : file.keys) {
    const std::string_view salt(
        reinterpret_cast<const char*>(stored.salt.data()), stored.salt.size());
    const std::string_view key(
        reinterpret_cast<const char*>(stored.key.key.data()),
        stored.key.key.size());
    text += Cp1250ToUtf8(id) + " " + HexBytes(salt) + " " + stored.key.tag +
            " " + HexBytes(key) + "\n";
  }
  return text;
}

}  // namespace billora
