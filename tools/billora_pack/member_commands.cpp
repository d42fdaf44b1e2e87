/*
 * Member commands over a content folder's members.txt and its key file. NewMemberIdCommand prints
 * distinct random IDs. AddMemberCommand picks an ID not yet in members.txt, checks the new line,
 * rewrites the file whole and then runs SealMembers. SealMembers reads members.txt and any
 * existing key file, reuses keys stored under the current limits and rewrites the key file as a
 * secret. OpenMemberCommand instead decodes a directory package and looks up one member line. IDs
 * and prefixes go from UTF-8 to CP1250 on input and back on output.
 */
#include "tools/billora_pack/member_commands.h"

#include <sodium.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

#include "engine/online/directory_lists.h"
#include "engine/online/member_sealing.h"
#include "engine/online/package_codec.h"
#include "engine/online/package_soundness.h"
#include "engine/text/cp1250.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/member_ids.h"
#include "server/lib/content/member_key_file.h"
#include "server/lib/content/member_keyring.h"
#include "server/lib/content/people_files.h"
#include "tools/billora_pack/file_replacement.h"
#include "tools/billora_pack/pack_commands.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Far more than any association registers; keeps a typo from looping long.
constexpr unsigned long kMaxIdsAtOnce = 100000;

int Fail(const std::string& message) {
  std::fprintf(stderr, "billora-pack: %s\n", AsUtf8(message).c_str());
  return kPackError;
}

// Removes the first "--prefix VALUE" pair, so the positional arguments can then be counted. It
// returns false only when --prefix is the last argument; without it, prefix stays empty.
bool TakePrefix(std::vector<std::string>& args, std::string& prefix) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--prefix") continue;
    if (i + 1 >= args.size()) return false;
    prefix = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i),
               args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

// A missing members.txt reads as an empty list, so the first add-member starts the file.
Expected<std::vector<MemberEntry>> ReadMembers(const fs::path& folder) {
  const fs::path file = folder / "members.txt";
  if (!fs::exists(file)) return std::vector<MemberEntry>{};
  Expected<std::vector<NumberedLine>> lines =
      ReadContentLines(file, "members.txt", kMaxPeopleFileBytes);
  if (!lines) return Expected<std::vector<MemberEntry>>::Failure(lines.error());
  return ParseMembers(ListEntries(*lines), "members.txt");
}

// Brings member-keys.txt in line with members.txt; the counts on stderr.
int SealMembers(const fs::path& folder) {
  const Expected<std::vector<MemberEntry>> members = ReadMembers(folder);
  if (!members) return Fail(members.error());
  const std::string shown(kMemberKeyFileName);
  const fs::path key_file = folder / shown;
  MemberKeyFile stored;
  stored.limits = SealingMemberLimits();
  if (fs::exists(key_file)) {
    Expected<std::vector<NumberedLine>> lines =
        ReadContentLines(key_file, shown, kMaxPeopleFileBytes);
    if (!lines) return Fail(lines.error());
    Expected<MemberKeyFile> parsed =
        ParseMemberKeyFile(ListEntries(*lines), shown);
    if (!parsed) return Fail(parsed.error() + " (mend or remove the file)");
    // Stored keys are reused only when they were made under the same limits; otherwise the file's
    // keys are dropped and all are derived again.
    if (parsed->limits == stored.limits) {
      stored = std::move(*parsed);
    } else {
      std::fprintf(stderr,
                   "billora-pack: %s was made under other limits; every key "
                   "is derived again\n",
                   shown.c_str());
    }
  }
  std::vector<std::string> ids;
  for (const MemberEntry& member : *members) ids.push_back(member.id);
  // hardware_concurrency may return 0, so at least one thread is used.
  MemberKeyring keyring(stored.limits,
                        std::max(1u, std::thread::hardware_concurrency()));
  const Expected<std::size_t> derived = keyring.Prepare(ids, stored.keys);
  if (!derived) return Fail(derived.error());
  // For example, 10 members with 3 keys derived leaves 7 kept; with 12 stored keys, 5 are dropped.
  const std::size_t kept = ids.size() - *derived;
  const std::size_t dropped = stored.keys.size() - kept;
  // The rewritten file holds exactly the keyring's keys under the limits they were made with.
  const MemberKeyFile written{stored.limits, keyring.keys()};
  if (const Expected<void> saved = ReplaceFile(
          key_file, FormatMemberKeyFile(written), FileSecrecy::kSecret);
      !saved) {
    return Fail(saved.error());
  }
  std::fprintf(stderr,
               "billora-pack: %s: %zu keys derived, %zu kept, %zu dropped "
               "(keep the file on the server only)\n",
               shown.c_str(), *derived, kept, dropped);
  return kPackOk;
}

}  // namespace

int NewMemberIdCommand(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  std::string prefix;
  if (!TakePrefix(args, prefix)) return Fail("--prefix wants a value");
  unsigned long count = 1;
  if (args.size() > 1) return Fail("new-member-id wants [COUNT] [--prefix P]");
  if (args.size() == 1) {
    // from_chars must consume the whole argument: "12x", "0" and "100001" are all refused.
    const auto [end, error] =
        std::from_chars(args[0].data(), args[0].data() + args[0].size(), count);
    if (error != std::errc() || end != args[0].data() + args[0].size() ||
        count == 0 || count > kMaxIdsAtOnce) {
      return Fail("COUNT must be a number from 1 to " +
                  std::to_string(kMaxIdsAtOnce));
    }
  }
  // A prefix that is not valid UTF-8 is used as raw bytes.
  const std::string cp1250_prefix =
      IsValidUtf8(prefix) ? Utf8ToCp1250(prefix) : prefix;
  std::set<std::string> made;
  // A repeated ID is discarded without being printed, so exactly count distinct IDs are printed.
  while (made.size() < count) {
    const Expected<std::string> id = NewMemberId(cp1250_prefix);
    if (!id) return Fail(id.error());
    if (made.insert(*id).second) std::cout << Cp1250ToUtf8(*id) << '\n';
  }
  std::cout.flush();
  return kPackOk;
}

int AddMemberCommand(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  std::string prefix;
  if (!TakePrefix(args, prefix) || args.size() != 2) {
    return Fail(
        "add-member wants CONTENT-FOLDER "
        "\"name;Nagykoru or empty;teacher;school;category\" [--prefix P]");
  }
  const fs::path folder = args[0];
  const fs::path file = folder / "members.txt";
  const Expected<std::vector<MemberEntry>> members = ReadMembers(folder);
  if (!members) return Fail(members.error());
  std::set<std::string> taken;
  for (const MemberEntry& member : *members) taken.insert(member.id);
  const std::string cp1250_prefix =
      IsValidUtf8(prefix) ? Utf8ToCp1250(prefix) : prefix;
  std::string id;
  // Draws again until the ID is not already taken in members.txt.
  do {
    const Expected<std::string> made = NewMemberId(cp1250_prefix);
    if (!made) return Fail(made.error());
    id = *made;
  } while (taken.contains(id));
  const std::string line = Cp1250ToUtf8(id) + ";" + args[1];
  // The new line must read as a member line before the file changes.
  const Expected<std::vector<MemberEntry>> checked =
      ParseMembers({{1, line}}, "the new member line");
  if (!checked) return Fail(checked.error());

  std::string text;
  if (fs::exists(file)) {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof())
      return Fail(file.string() + ": cannot be read");
    // A last line without a newline gets one, so the new member does not join it.
    if (!text.empty() && text.back() != '\n') text += '\n';
  }
  text += line + "\n";
  // The member list holds every member's ID, the sign-in credential.
  if (const Expected<void> saved =
          ReplaceFile(file, text, FileSecrecy::kSecret);
      !saved) {
    return Fail(saved.error());
  }
  std::cout << Cp1250ToUtf8(id) << '\n';
  std::cout.flush();
  // The member line is already saved when sealing runs, and the ID has been printed even if
  // sealing then fails.
  return SealMembers(folder);
}

int SealMembersCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("seal-members wants CONTENT-FOLDER");
  return SealMembers(args[0]);
}

int OpenMemberCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail("open-member wants DIRECTORY-PACKAGE ID");
  std::string bytes;
  {
    std::ifstream in(args[0], std::ios::binary);
    if (!in) return Fail(args[0] + ": cannot be read");
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const Expected<PackageContent> content = DecodePackage(bytes);
  if (!content) return Fail(args[0] + ": " + content.error());
  const DirectoryLists directory =
      SplitDirectory(UsablePayload(PackageKind::kDirectory, *content));
  // A package without a member list fails as an error, not as "not found".
  if (directory.member_list.empty()) return Fail("the package has no members");
  const std::string id = IsValidUtf8(args[1]) ? Utf8ToCp1250(args[1]) : args[1];
  const Expected<std::optional<std::string>> line =
      FindMemberLine(directory, id);
  if (!line) return Fail(line.error());
  // An ID that is not there returns kPackNotSound, the "not found" status, which is separate from
  // an error.
  if (!line->has_value()) {
    std::fprintf(stderr, "billora-pack: no member with this ID\n");
    return kPackNotSound;
  }
  std::cout << Cp1250ToUtf8(**line) << '\n';
  return kPackOk;
}

}  // namespace billora
