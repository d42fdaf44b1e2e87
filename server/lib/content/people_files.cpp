/*
 * Turns the numbered lines of schools.txt, members.txt, contestants.txt and contestant-keys.txt
 * into checked lists. Each parser stops at the first bad line and reports it with the file name
 * `shown` and the line number, so a damaged file yields no list. AddUploadKeys runs on
 * ParseContestants' result: it matches key lines to contestants by ID and fills each contestant's
 * upload key.
 */
#include "server/lib/content/people_files.h"

#include <sodium.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/online/upload_proof.h"

namespace billora {

Expected<std::vector<std::string>> ParseSchools(
    const std::vector<NumberedLine>& entries, std::string_view shown) {
  using Result = Expected<std::vector<std::string>>;
  std::vector<std::string> schools;
  for (const NumberedLine& entry : entries) {
    // Only the exact raw text "***" is refused, and it is compared before the CP1250 conversion.
    if (entry.text == "***") {
      return Result::Failure(
          LineError(shown, entry.number, "\"***\" cannot be a school"));
    }
    const Expected<std::string> line = ToCp1250Line(entry.text);
    if (!line)
      return Result::Failure(LineError(shown, entry.number, line.error()));
    schools.push_back(*line);
  }
  return schools;
}

Expected<std::vector<MemberEntry>> ParseMembers(
    const std::vector<NumberedLine>& entries, std::string_view shown) {
  using Result = Expected<std::vector<MemberEntry>>;
  std::vector<MemberEntry> members;
  std::set<std::string> seen;
  for (const NumberedLine& entry : entries) {
    auto fail = [&](std::string_view reason) {
      return Result::Failure(LineError(shown, entry.number, reason));
    };
    const Expected<std::string> line = ToCp1250Line(entry.text);
    if (!line) return fail(line.error());
    const std::size_t separator = line->find(';');
    // The first ';' must sit at CP1250 byte 10, so a line without ';', or with a shorter or longer
    // ID, fails here.
    if (separator != kMemberIdLength) {
      return fail("the member ID must have 10 characters, followed by \";\"");
    }
    // Five or more semicolons mean at least six fields. More are allowed, and everything after the
    // ID's ';' is kept whole in fields.
    if (std::count(line->begin(), line->end(), ';') < 5) {
      return fail("expected ID;name;Nagykoru or empty;teacher;school;category");
    }
    MemberEntry member;
    member.id = line->substr(0, separator);
    member.fields = line->substr(separator + 1);
    // A blank in the ID is refused because member-keys.txt separates an ID from its salt, tag and
    // key by blanks.
    if (member.id.find(' ') != std::string::npos) {
      return fail("the member ID must not contain spaces");
    }
    if (!seen.insert(member.id).second)
      return fail("this member ID occurs twice");
    members.push_back(std::move(member));
  }
  return members;
}

Expected<std::vector<ContestantEntry>> ParseContestants(
    const std::vector<NumberedLine>& entries, std::string_view shown) {
  using Result = Expected<std::vector<ContestantEntry>>;
  std::vector<ContestantEntry> contestants;
  std::set<std::string> seen;
  for (const NumberedLine& entry : entries) {
    auto fail = [&](std::string_view reason) {
      return Result::Failure(LineError(shown, entry.number, reason));
    };
    // The first blank must be at byte 6 of the raw UTF-8 text.
    const std::size_t space = entry.text.find(' ');
    if (space != kContestantIdLength) {
      return fail("expected a 6-character ID, one space and the password hash");
    }
    ContestantEntry contestant;
    contestant.id = entry.text.substr(0, space);
    contestant.password_hash = entry.text.substr(space + 1);
    // The ID is checked in CP1250 but stored in its raw form. A character that takes two UTF-8
    // bytes shrinks the converted ID below 6 bytes, so such an ID is refused.
    const Expected<std::string> id = ToCp1250Line(contestant.id);
    if (!id || id->size() != kContestantIdLength) {
      return fail("the ID must be 6 plain characters");
    }
    // crypto_pwhash_STRBYTES counts the string's terminating zero, so the hash text must be
    // shorter than it. A blank inside would mean the line carried more than an ID and a hash.
    if (!contestant.password_hash.starts_with(
            crypto_pwhash_argon2id_STRPREFIX) ||
        contestant.password_hash.size() >= crypto_pwhash_STRBYTES ||
        contestant.password_hash.find(' ') != std::string::npos) {
      return fail(
          "the password must be stored as an argon2id hash "
          "(billora-pack hash-password), never in the clear");
    }
    if (!seen.insert(contestant.id).second) return fail("this ID occurs twice");
    contestants.push_back(std::move(contestant));
  }
  return contestants;
}

Expected<std::vector<ContestantEntry>> AddUploadKeys(
    std::vector<ContestantEntry> contestants,
    const std::vector<NumberedLine>& entries, std::string_view shown) {
  using Result = Expected<std::vector<ContestantEntry>>;
  std::map<std::string, std::string> keys;
  for (const NumberedLine& entry : entries) {
    auto fail = [&](std::string_view reason) {
      return Result::Failure(LineError(shown, entry.number, reason));
    };
    // The ID is everything before the first blank, and the hex is everything after it.
    const std::size_t space = entry.text.find(' ');
    if (space == std::string::npos) {
      return fail("expected the ID, one space and the upload key");
    }
    const std::string key = BytesFromHex(entry.text.substr(space + 1));
    if (key.size() != kUploadKeyBytes) {
      return fail("the upload key must be 64 hex digits");
    }
    // A repeated ID is refused even when it is not on the contestant list.
    if (!keys.emplace(entry.text.substr(0, space), key).second) {
      return fail("this ID occurs twice");
    }
  }
  for (ContestantEntry& contestant : contestants) {
    const auto key = keys.find(contestant.id);
    // The error names only the file, since no line exists to number. A single contestant without a
    // key fails the whole list.
    if (key == keys.end()) {
      return Result::Failure(std::string(shown) + ": no upload key for " +
                             contestant.id +
                             " (billora-pack add-contestant makes it)");
    }
    contestant.upload_key = key->second;
  }
  return contestants;
}

}  // namespace billora
