#pragma once
// member-keys.txt: the sealing key of each member, kept beside
// contestant-keys.txt and, like it, read by the server and never served.
// A member key costs a slow derivation (argon2id at the sealing limits), so
// `billora-pack seal-members` derives the keys once and the server seals
// with them at every start and reload. Whoever reads the file can open
// every member's line.
//
//   # comment lines
//   limits OPSLIMIT MEMLIMIT
//   ID SALT TAG KEY        salt and tag 32 hex digits, key 64

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/member_sealing.h"
#include "server/lib/content/content_text.h"

namespace billora {

inline constexpr std::string_view kMemberKeyFileName = "member-keys.txt";

struct StoredMemberKey {
  std::array<unsigned char, kMemberSaltBytes> salt{};
  MemberKey key;
};

struct MemberKeyFile {
  MemberLimits limits;
  std::map<std::string, StoredMemberKey> keys;  // by ID, CP1250
};

// The whole file or the first problem, naming `shown` and the line: a
// damaged file is never used in part.
Expected<MemberKeyFile> ParseMemberKeyFile(
    const std::vector<NumberedLine>& entries, std::string_view shown);

// The file's text (UTF-8, LF line ends), keys in ID order.
std::string FormatMemberKeyFile(const MemberKeyFile& file);

}  // namespace billora
