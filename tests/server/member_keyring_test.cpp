// The members' keys: member-keys.txt, the keyring that seals with them,
// the directory built from them, and the IDs the organiser hands out.

#include "server/lib/content/member_keyring.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/online/directory_lists.h"
#include "engine/online/package_codec.h"
#include "engine/online/package_soundness.h"
#include "server/lib/content/content_bundle.h"
#include "server/lib/content/member_ids.h"
#include "server/lib/content/member_key_file.h"
#include "server/lib/http/resource_paths.h"

namespace billora {
namespace {

// The real limits take half a second per derivation; the scheme is the same
// with the smallest ones.
constexpr MemberLimits kFast{1, 8192};

// Splits the text at each '\n' into lines numbered from 1 and hands them to ListEntries, so that
// parse errors can cite the text's own line numbers. A final newline adds no empty line: for
// "a\nb\n" the loop pushes {1,"a"} and {2,"b"}, then start reaches 4, the size, and the loop
// stops. Text without a final newline keeps its last line, and empty text gives no lines.
std::vector<NumberedLine> Lines(const std::string& text) {
  std::vector<NumberedLine> lines;
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back({number, text.substr(start, end - start)});
    start = end + 1;
  }
  return ListEntries(lines);
}

// The file holds a key for a listed ID and a key for an ID no longer listed, and the list names
// AB23CD45EF twice.
TEST(MemberKeyring, StoredKeysAreUsedTheRestDerivedOnceAndUnlistedDropped) {
  MemberKeyring keyring(kFast);
  const StoredMemberKey stored = *NewStoredMemberKey(kFast, "PK00000001");
  const std::map<std::string, StoredMemberKey> file = {
      {"PK00000001", stored},
      {"GONE000001", *NewStoredMemberKey(kFast, "GONE000001")}};

  // Of the four listed IDs, PK00000001 takes its stored key and the repeated AB23CD45EF is derived
  // only once, so Prepare reports 2 derivations and the keyring ends with 3 keys.
  const Expected<std::size_t> first = keyring.Prepare(
      {"PK00000001", "AB23CD45EF", "XY98765432", "AB23CD45EF"}, file);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, 2u);
  EXPECT_EQ(keyring.keys().size(), 3u);
  // A salt and tag equal to the file's show that the stored key was taken as it is, not derived
  // again.
  EXPECT_EQ(keyring.Key("PK00000001").salt, stored.salt);
  EXPECT_EQ(keyring.Key("PK00000001").key.tag, stored.key.tag);
  // An ID that is in the file but not in the list is not carried into the keyring.
  EXPECT_FALSE(keyring.keys().contains("GONE000001"));
  // A derived key is the ID's derivation under the key's own salt.
  for (const char* id : {"AB23CD45EF", "XY98765432"}) {
    const StoredMemberKey& key = keyring.Key(id);
    // Rebuilds the sealing from the key's own salt and the keyring's limits; a matching tag shows
    // that the derivation used exactly those inputs.
    MemberSealing sealing{key.salt, kFast.opslimit, kFast.memlimit};
    EXPECT_EQ(DeriveMemberKey(sealing, id)->tag, key.key.tag) << id;
  }
  // Each derived ID gets a salt of its own, so the two derived IDs do not share one.
  EXPECT_NE(keyring.Key("AB23CD45EF").salt, keyring.Key("XY98765432").salt);

  // A reload keeps what it has: nothing is derived again.
  const std::string kept_tag = keyring.Key("AB23CD45EF").key.tag;
  // The second list leaves out XY98765432. AB23CD45EF is already held and PK00000001 is stored, so
  // nothing is derived (0), and the key of the dropped ID leaves the keyring.
  const Expected<std::size_t> again =
      keyring.Prepare({"AB23CD45EF", "PK00000001"}, file);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, 0u);
  EXPECT_EQ(keyring.Key("AB23CD45EF").key.tag, kept_tag);
  EXPECT_FALSE(keyring.keys().contains("XY98765432"));
}

// One of the three IDs holds bytes outside ASCII, to show that such an ID survives formatting and
// parsing unchanged.
TEST(MemberKeyFile, RoundTripKeepsEveryKey) {
  MemberKeyFile file;
  file.limits = kFast;
  for (const char* id : {"PK00000001", "AB23CD45EF", "\xC1rv\xEDz12345"}) {
    file.keys[id] = *NewStoredMemberKey(kFast, id);
  }
  const std::string text = FormatMemberKeyFile(file);
  // "limits 1 8192\n" is 14 characters long, so this holds only when the limits line opens the
  // text and the line of AB23CD45EF, the smallest of the three IDs, follows it directly.
  EXPECT_EQ(text.find("AB23CD45EF "), text.find("limits 1 8192\n") + 14);
  const Expected<MemberKeyFile> parsed =
      ParseMemberKeyFile(Lines(text), "member-keys.txt");
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->limits, kFast);
  ASSERT_EQ(parsed->keys.size(), 3u);
  // Every original key must come back with the same salt, tag and key bytes; an equal count alone
  // is not enough.
  for (const auto& [id, key] : file.keys) {
    const StoredMemberKey& back = parsed->keys.at(id);
    EXPECT_EQ(back.salt, key.salt);
    EXPECT_EQ(back.key.tag, key.key.tag);
    EXPECT_EQ(back.key.key, key.key.key);
  }
}

TEST(MemberKeyFile, ADamagedFileIsRefusedWithItsLine) {
  // Fields of 32, 32 and 64 characters make `good` a well-formed key line; each case below breaks
  // exactly one thing in it.
  const std::string salt(32, 'a');
  const std::string tag(32, 'b');
  const std::string key(64, 'c');
  const std::string good = "PK00000001 " + salt + " " + tag + " " + key;
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {good + "\n", "line 1: expected \"limits"},
      {"limits 11 8192\n", "line 1: expected \"limits"},
      {"limits 3 536870912\n", "line 1"},
      {"# keys\nlimits 1 8192\n" + good + "\n" + good + "\n",
       "line 4: this member ID occurs twice"},
      {"limits 1 8192\nPK0000001 " + salt + " " + tag + " " + key + "\n",
       "line 2: the member ID must have 10"},
      {"limits 1 8192\nPK00000001 " + salt.substr(2) + " " + tag + " " + key,
       "line 2: the salt must be 32"},
      {"limits 1 8192\nPK00000001 " + salt + " " + tag + "zz " + key,
       "line 2: the tag must be 32"},
      {"limits 1 8192\nPK00000001 " + salt + " " + tag + " " + key + "x",
       "line 2: the key must be 64"},
      {"limits 1 8192\nPK00000001 " + salt + " " + tag, "line 2: expected"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseMemberKeyFile(Lines(c.text), "member-keys.txt");
    ASSERT_FALSE(parsed) << c.text;
    // The message must contain the file name given to the parser, followed by ", " and the
    // expected text.
    EXPECT_NE(parsed.error().find(std::string("member-keys.txt, ") + c.error),
              std::string::npos)
        << parsed.error();
  }
}

// The directory served for `content`, split as the client splits it.
DirectoryLists ServedDirectory(const Content& content, MemberKeyring& keyring,
                               ContentBundle* bundle_out = nullptr) {
  // Builds the whole bundle, decodes the package stored at the directory path and splits it as the
  // client does. When the build fails, the function returns empty lists, so the caller's checks
  // fail instead of crashing.
  Expected<ContentBundle> bundle = BuildBundle(content, keyring);
  EXPECT_TRUE(bundle) << bundle.error();
  if (!bundle) return {};
  const Expected<PackageContent> package =
      DecodePackage(bundle->resources.at(content.directory_package_path).body);
  EXPECT_TRUE(package);
  // The copy lets the caller read member_keys_derived and the notices of this very build.
  if (bundle_out) *bundle_out = *bundle;
  return SplitDirectory(UsablePayload(PackageKind::kDirectory, *package));
}

// Three members, two of them with stored keys: only QR5678WXYZ needs a derivation, hence the 1
// below.
TEST(MemberKeyring, TheDirectoryIsSealedWithTheStoredKeys) {
  Content content;
  content.directory_package_path = "/bq/nevsor2";
  content.schools = {"Iskola"};
  content.members = {{"AB23CD45EF", "Kiss Anna;;-;Iskola;KOZ"},
                     {"XY98765432", "Nagy Bela;Nagykoru;-;Iskola;FELN"},
                     {"QR5678WXYZ", "Kovacs Eva;;-;Iskola;"}};
  MemberKeyFile file;
  file.limits = kFast;
  file.keys["AB23CD45EF"] = *NewStoredMemberKey(kFast, "AB23CD45EF");
  file.keys["XY98765432"] = *NewStoredMemberKey(kFast, "XY98765432");
  content.member_keys = file;

  MemberKeyring keyring(kFast);
  ContentBundle bundle;
  const DirectoryLists first = ServedDirectory(content, keyring, &bundle);
  EXPECT_EQ(bundle.member_keys_derived, 1u);
  EXPECT_TRUE(bundle.notices.empty());
  EXPECT_EQ(first.member_list_header, "BQM2;1;8192;2");
  ASSERT_EQ(first.member_list.size(), 3u);
  EXPECT_TRUE(
      std::is_sorted(first.member_list.begin(), first.member_list.end()));
  // The flag becomes true when AB23CD45EF's stored tag appears between semicolons in some line,
  // which shows that its stored key sealed that line.
  bool stored_salt_used = false;
  for (const std::string& line : first.member_list) {
    stored_salt_used |= line.find(";" + file.keys["AB23CD45EF"].key.tag +
                                  ";") != std::string::npos;
  }
  EXPECT_TRUE(stored_salt_used);
  // Each member's ID opens exactly its own line and gives back the ID followed by that member's
  // fields.
  for (const MemberEntry& member : content.members) {
    EXPECT_EQ(FindMemberLine(first, member.id)->value_or(""),
              member.id + ";" + member.fields);
  }
  // An ID that differs from a member's only in its last character opens nothing.
  EXPECT_FALSE(FindMemberLine(first, "AB23CD45EE")->has_value());

  // Built again: the same salts and tags, fresh nonces, nothing derived.
  const DirectoryLists second = ServedDirectory(content, keyring, &bundle);
  EXPECT_EQ(bundle.member_keys_derived, 0u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(second.member_list[i].substr(0, 68),
              first.member_list[i].substr(0, 68));
    EXPECT_NE(second.member_list[i], first.member_list[i]);
  }

  // A key file under other limits is not used, and the organiser is told.
  content.member_keys->limits = {2, 8192};
  MemberKeyring fresh(kFast);
  ServedDirectory(content, fresh, &bundle);
  EXPECT_EQ(bundle.member_keys_derived, 3u);
  ASSERT_EQ(bundle.notices.size(), 1u);
  EXPECT_NE(bundle.notices[0].find("other argon2id limits"), std::string::npos);
}

// Odd rounds ask for the "PK" prefix and even rounds for none, 1000 of each. Every ID must be 10
// characters long, the part after the prefix must come from kMemberIdAlphabet, and no ID may
// repeat across the 2000.
TEST(MemberIds, NewIdsAreRandomAndOfTheMemberIdForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const Expected<std::string> id = NewMemberId(i % 2 ? "PK" : "");
    ASSERT_TRUE(id) << id.error();
    ASSERT_EQ(id->size(), 10u);
    if (i % 2) {
      EXPECT_EQ(id->substr(0, 2), "PK");
    }
    for (char c : id->substr(i % 2 ? 2 : 0)) {
      ASSERT_NE(kMemberIdAlphabet.find(c), std::string_view::npos) << *id;
    }
    EXPECT_TRUE(seen.insert(*id).second) << *id;
  }
  // Every character of the alphabet turns up; none of 0, O, 1, I.
  std::set<char> used;
  // Gathers every character of every ID; the prefix letters P and K are in this set in any case.
  for (const std::string& id : seen) used.insert(id.begin(), id.end());
  for (char c : kMemberIdAlphabet) EXPECT_TRUE(used.contains(c)) << c;
  for (char c : std::string("01OI")) EXPECT_FALSE(used.contains(c)) << c;
  // A three-character prefix is refused, and so is a prefix containing ';'.
  EXPECT_FALSE(NewMemberId("PKX"));
  EXPECT_FALSE(NewMemberId("P;"));
}

// random_ids holds 500 prefixed and 100 unprefixed new IDs. It is a case of its own and also the
// company for one guessable ID.
TEST(MemberIds, GuessableIdsAreWarnedAbout) {
  std::vector<std::string> random_ids;
  for (int i = 0; i < 500; ++i) random_ids.push_back(*NewMemberId("PK"));
  for (int i = 0; i < 100; ++i) random_ids.push_back(*NewMemberId(""));
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    bool warned;
  };
  const Case cases[] = {
      {"the sample's counter",
       {"PK00000001", "PK00000002", "PK00000003"},
       true},
      {"a counter in steps of ten", {"AB00000010", "AB00000020"}, true},
      {"a counter in front", {"0000017XYZ", "0000018XYZ"}, true},
      {"a counter between letters", {"PK2026A001", "PK2026A005"}, true},
      {"a counter of the alphabet's digits",
       {"PK2345678A", "PK2345679A"},
       true},
      {"a birth date", {"PK20080315"}, true},
      {"a name", {"KOVACSPETI"}, true},
      {"lower-case letters", {"PKabcdefgh"}, true},
      {"too short", {"PK23456"}, true},
      {"one such ID among random ones", {random_ids[0], "1995MARTON"}, true},
      {"far apart numbers", {"PK23456789", "PK98765432"}, false},
      {"one member", {"PK2345678A"}, false},
      {"any two characters in front", {"\xD5-23456789", "p.ABCDEFGH"}, false},
      {"random IDs", random_ids, false},
  };
  // A warning must fit on one line and must contain the command string checked below.
  for (const Case& c : cases) {
    const auto warning = GuessableMemberIdWarning(c.ids);
    EXPECT_EQ(warning.has_value(), c.warned) << c.what;
    if (warning) {
      EXPECT_EQ(warning->find('\n'), std::string::npos);
      EXPECT_NE(warning->find("billora-pack new-member-id"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace billora
