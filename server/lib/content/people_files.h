#pragma once
// schools.txt, members.txt and contestants.txt: the lists behind the
// directory package and the contestant list; contestant-keys.txt, the
// contestants' upload keys that only the server reads.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/content/content.h"
#include "server/lib/content/content_text.h"

namespace billora {

inline constexpr std::size_t kMemberIdLength = 10;
inline constexpr std::size_t kContestantIdLength = 6;

// One school per line; "***" is refused, as it would split the directory.
Expected<std::vector<std::string>> ParseSchools(
    const std::vector<NumberedLine>& entries, std::string_view shown);

// "ID;name;Nagykoru or empty;teacher;school;category", the member line the
// client reads; the ID has 10 characters and occurs once.
Expected<std::vector<MemberEntry>> ParseMembers(
    const std::vector<NumberedLine>& entries, std::string_view shown);

// "ID HASH": a 6-character ID and the argon2id string that
// `billora-pack hash-password` prints. Plain passwords are refused.
Expected<std::vector<ContestantEntry>> ParseContestants(
    const std::vector<NumberedLine>& entries, std::string_view shown);

// "ID KEY": the ID and its upload key in hex (64 digits), as
// `billora-pack add-contestant` writes them. Fills each contestant's key;
// every contestant needs one, and a line of an ID not on the list is
// skipped (the contestant was taken off the list).
Expected<std::vector<ContestantEntry>> AddUploadKeys(
    std::vector<ContestantEntry> contestants,
    const std::vector<NumberedLine>& entries, std::string_view shown);

}  // namespace billora
