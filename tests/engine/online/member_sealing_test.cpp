// Member lines that only the member's ID opens: sealing, opening, the
// sign-in's look-up in the directory and the fields of a member line.

#include "engine/online/member_sealing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/online/directory_lists.h"

namespace billora {
namespace {

// Only opslimit and memlimit are replaced, so the salt from NewMemberSealing stays; FastLimits
// below uses the same pair of 1 and 8192 for the bucketed scheme.
MemberSealing FastSealing() {
  // The real limits take a tenth of a second per derivation; the scheme is
  // the same with the smallest ones.
  MemberSealing sealing = NewMemberSealing();
  sealing.opslimit = 1;
  sealing.memlimit = 8192;
  return sealing;
}

// A member's ID and, apart from it, the rest of its line after the first semicolon, which
// PlainLine joins back together.
struct Member {
  const char* id;
  const char* fields;
};

// The three members cover a minor with a teacher, an adult marked "Nagykoru" with teacher "-", and
// an empty category. The second literal is split in two because a hex escape takes every following
// hex digit, so an "f" written right after \xF5 would be folded into the escape.
constexpr Member kMembers[] = {
    {"PK00000001", "T\xF3th R\xE9ka;;Varga Ildik\xF3;Bolyai Gimn\xE1zium;KOZ"},
    {"PK00000002",
     "Nagy B\xE1lint;Nagykoru;-;Pet\xF5"
     "fi Szakgimn\xE1zium;FELN"},
    {"PK00000003", "Fekete Lili;;Horv\xE1th Judit;K\xF5r\xF6si Iskola;"},
};

// The directory as the start-up check splits it: two schools, the marker,
// the member header and the sealed lines in the order above.
DirectoryLists SealedDirectory(const MemberSealing& sealing) {
  // SplitDirectory takes the line after "***" as member_list_header, so member_list holds exactly
  // the three sealed lines, as the size checks below expect.
  std::vector<std::string> lines = {"Bolyai Gimn\xE1zium",
                                    "K\xF5r\xF6si Iskola", "***",
                                    MemberHeaderLine(sealing)};
  for (const Member& member : kMembers) {
    // All lines share the header's one salt, so a single derivation for a typed ID gives the key
    // and tag of whichever line is its own.
    lines.push_back(
        SealMemberLine(*DeriveMemberKey(sealing, member.id), member.fields));
  }
  return SplitDirectory(lines);
}

// The clear form that FindMemberLine returns on a match: the ID, a semicolon, then the fields.
std::string PlainLine(const Member& member) {
  return std::string(member.id) + ";" + member.fields;
}

TEST(MemberSealing, OnlyTheRightIdOpensALine) {
  const MemberSealing sealing = FastSealing();
  const Expected<MemberKey> key = DeriveMemberKey(sealing, "PK00000001");
  ASSERT_TRUE(key);
  const std::string line = SealMemberLine(*key, "Tóth Réka;;-;Iskola;KOZ");
  // rfind with a start of 0 can only match at the beginning, so this asserts that the line starts
  // with the tag and a semicolon.
  EXPECT_EQ(line.rfind(key->tag + ";", 0), 0u);
  EXPECT_EQ(line.find("PK00000001"), std::string::npos);
  EXPECT_EQ(OpenMemberLine(*key, line), "Tóth Réka;;-;Iskola;KOZ");

  // A different ID, a prefix one character short and the same ID in lower case each derive a
  // different tag, and none of their keys opens the line.
  for (const char* other : {"PK00000002", "PK0000000", "pk00000001"}) {
    const Expected<MemberKey> wrong = DeriveMemberKey(sealing, other);
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->tag, key->tag) << other;
    EXPECT_FALSE(OpenMemberLine(*wrong, line)) << other;
  }
  // The same ID under another directory's salt gives another tag.
  EXPECT_NE(DeriveMemberKey(FastSealing(), "PK00000001")->tag, key->tag);

  std::string altered = line;
  // The flip always changes the character: a '0' becomes '1' and anything else becomes '0'.
  altered.back() = altered.back() == '0' ? '1' : '0';
  EXPECT_FALSE(OpenMemberLine(*key, altered));
  // Neither a tag followed by a two-character box nor the bare tag with no semicolon opens.
  EXPECT_FALSE(OpenMemberLine(*key, key->tag + ";zz"));
  EXPECT_FALSE(OpenMemberLine(*key, key->tag));
}

TEST(MemberSealing, HeaderLineRoundTripAndLimits) {
  const MemberSealing sealing = NewMemberSealing();
  const std::string header = MemberHeaderLine(sealing);
  const std::optional<MemberSealing> parsed = ParseMemberHeaderLine(header);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->salt, sealing.salt);
  EXPECT_EQ(parsed->opslimit, sealing.opslimit);
  EXPECT_EQ(parsed->memlimit, sealing.memlimit);

  // Each bad line breaks one part of the BQM1 form: the version tag reads BQM2, the salt is two
  // characters short, the memory limit is missing, the opslimit is zero, the memory limit is far
  // too large, or the opslimit is not a number.
  const std::string salt(32, 'a');
  for (const std::string& bad :
       {std::string("BQM2;") + salt + ";2;67108864",
        std::string("BQM1;") + salt.substr(2) + ";2;67108864",
        std::string("BQM1;") + salt + ";2",
        std::string("BQM1;") + salt + ";0;67108864",
        std::string("BQM1;") + salt + ";2;99999999999",
        std::string("BQM1;") + salt + ";x;67108864"}) {
    EXPECT_FALSE(ParseMemberHeaderLine(bad)) << bad;
  }
}

TEST(FindMemberLine, TheTypedIdFindsItsOwnLineInTheClear) {
  const DirectoryLists directory = SealedDirectory(FastSealing());
  ASSERT_EQ(directory.member_list.size(), 3u);
  struct Case {
    std::string typed;
    std::string expected;  // empty: no member
  };
  // A miss is still a successful look-up with an empty optional, which value_or turns into the
  // empty expected string.
  const Case cases[] = {
      {"PK00000001", PlainLine(kMembers[0])},
      {"PK00000003", PlainLine(kMembers[2])},
      {"PK0000000", ""},    // a prefix of registered IDs
      {"PK000000011", ""},  // a registered ID with one more character
      {"pk00000002", ""},   // IDs are told apart by case
      {"PK00000009", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const Expected<std::optional<std::string>> found =
        FindMemberLine(directory, c.typed);
    ASSERT_TRUE(found) << c.typed << ": " << found.error();
    EXPECT_EQ(found->value_or(""), c.expected) << c.typed;
  }
}

TEST(FindMemberLine, AnAlteredLineIsRefused) {
  const MemberSealing sealing = FastSealing();
  const DirectoryLists intact = SealedDirectory(sealing);
  const std::string tag = DeriveMemberKey(sealing, "PK00000001")->tag;
  ASSERT_EQ(intact.member_list[0].rfind(tag + ";", 0), 0u);
  // The index of the first character after "tag;", where the box begins with its nonce.
  const std::size_t box_start = tag.size() + 1;

  auto flip = [](char c) { return c == '0' ? '1' : '0'; };
  struct Case {
    const char* what;
    std::function<void(std::string& line, const DirectoryLists& all)> alter;
  };
  const Case cases[] = {
      {"one digit of the sealed fields",
       [&](std::string& line, const DirectoryLists&) {
         line.back() = flip(line.back());
       }},
      {"one digit of the nonce",
       [&](std::string& line, const DirectoryLists&) {
         line[box_start] = flip(line[box_start]);
       }},
      {"another member's fields behind this member's tag",
       [&](std::string& line, const DirectoryLists& all) {
         const std::string& other = all.member_list[1];
         line = tag + other.substr(other.find(';'));
       }},
      {"cut short",
       [&](std::string& line, const DirectoryLists&) {
         // Dropping two characters leaves the box shorter than it was sealed.
         line.resize(line.size() - 2);
       }},
      {"the tag alone",
       [&](std::string& line, const DirectoryLists&) { line = tag + ";"; }},
  };
  for (const Case& c : cases) {
    DirectoryLists directory = intact;
    c.alter(directory.member_list[0], intact);
    // A refused line counts as no match, not as an error.
    const auto found = FindMemberLine(directory, "PK00000001");
    ASSERT_TRUE(found) << c.what;
    EXPECT_FALSE(found->has_value()) << c.what;
    // The other members still sign in.
    EXPECT_EQ(FindMemberLine(directory, "PK00000002")->value_or(""),
              PlainLine(kMembers[1]))
        << c.what;
  }
}

TEST(FindMemberLine, AnUnreadableMemberHeaderIsAnError) {
  const MemberSealing sealing = FastSealing();
  DirectoryLists directory = SealedDirectory(sealing);
  const std::string salt(32, 'a');
  // The first header carries a 31-character salt; the other two carry limits of 1000 passes and
  // 17179869184 bytes, which is 16 GiB.
  for (const std::string& header :
       {std::string("BQM1;") + salt.substr(1) + ";1;8192",
        // Limits that would make every sign-in take minutes and gigabytes.
        std::string("BQM1;") + salt + ";1000;8192",
        std::string("BQM1;") + salt + ";1;17179869184"}) {
    // Only the header is swapped; the three sealed lines stay. The look-up must then fail with a
    // non-empty message.
    directory.member_list_header = header;
    const auto found = FindMemberLine(directory, "PK00000001");
    EXPECT_FALSE(found) << header;
    EXPECT_FALSE(found.error().empty()) << header;
  }
  // Without members there is nothing to open and nothing to read.
  directory.member_list.clear();
  // The bad header from the loop is still set, yet with no lines the result is a success with no
  // member.
  const auto none = FindMemberLine(directory, "PK00000001");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
}

// With a plain header the lines stay in the clear, and a match needs the typed ID followed
// directly by a semicolon at the start of a line.
TEST(FindMemberLine, AnOpenDirectoryIsSearchedByIdAndSemicolon) {
  std::vector<std::string> lines = {"Iskola", "***", "Tagok"};
  for (const Member& member : kMembers) lines.push_back(PlainLine(member));
  const DirectoryLists directory = SplitDirectory(lines);
  struct Case {
    const char* typed;
    std::string expected;
  };
  // "PK0000000" misses because the next character of every line is a digit, not a semicolon.
  // "PK00000001;" would need a second semicolon. "Tagok" is the header, which SplitDirectory keeps
  // out of member_list.
  const Case cases[] = {{"PK00000002", PlainLine(kMembers[1])},
                        {"PK0000000", ""},
                        {"PK00000001;", ""},
                        {"Tagok", ""}};
  for (const Case& c : cases) {
    const auto found = FindMemberLine(directory, c.typed);
    ASSERT_TRUE(found) << c.typed;
    EXPECT_EQ(found->value_or(""), c.expected) << c.typed;
  }
}

MemberLimits FastLimits() { return {1, 8192}; }

// A directory as the current server seals it: each line under its own salt,
// in bucket order, with enough bucket bits for the members.
DirectoryLists BucketedDirectory(const std::vector<Member>& members,
                                 std::optional<unsigned> bits = {}) {
  // With no bits given, MemberBucketBits picks the count from the IDs, as the server does.
  std::vector<std::string> ids;
  for (const Member& member : members) ids.push_back(member.id);
  const BucketedMemberHeader header{FastLimits(),
                                    bits.value_or(MemberBucketBits(ids))};
  std::vector<std::string> sealed;
  for (const Member& member : members) {
    // Every line gets a fresh salt under the header's shared limits, and its key is derived from
    // that salt and the member's ID.
    const MemberSealing line = NewLineSealing(header.limits);
    sealed.push_back(SealBucketedMemberLine(header.bucket_bits, member.id, line,
                                            *DeriveMemberKey(line, member.id),
                                            member.fields));
  }
  // Each line starts with its bucket in hex, with a width fixed by the bit count, so sorting the
  // strings orders them by bucket and then by salt within a bucket.
  std::sort(sealed.begin(), sealed.end());
  std::vector<std::string> lines = {"Bolyai Gimn\xE1zium", "***",
                                    BucketedMemberHeaderLine(header)};
  lines.insert(lines.end(), sealed.begin(), sealed.end());
  return SplitDirectory(lines);
}

const std::vector<Member> kAllMembers(std::begin(kMembers), std::end(kMembers));

TEST(BucketedMembers, EachIdOpensItsOwnLineAndNothingElseDoes) {
  // One bucket bit for three members: some bucket holds two lines, each
  // under its own salt.
  for (unsigned bits : {0u, 1u, 2u}) {
    // All three IDs fall in bucket 3 at two bits, so they share a bucket at zero, one and two bits
    // alike. Each line must therefore be told apart by its own salt and tag.
    const DirectoryLists directory = BucketedDirectory(kAllMembers, bits);
    ASSERT_EQ(directory.member_list.size(), 3u);
    struct Case {
      std::string typed;
      std::string expected;  // empty: no member
    };
    const Case cases[] = {
        {"PK00000001", PlainLine(kMembers[0])},
        {"PK00000002", PlainLine(kMembers[1])},
        {"PK00000003", PlainLine(kMembers[2])},
        {"PK0000000", ""},    // a prefix of registered IDs
        {"PK000000011", ""},  // one character more
        {"PK00000004", ""},   // the next ID of the counter
        {"pk00000002", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
      const auto found = FindMemberLine(directory, c.typed);
      // An unknown ID must still give a successful look-up with no value.
      ASSERT_TRUE(found) << bits << " " << c.typed << ": " << found.error();
      EXPECT_EQ(found->value_or(""), c.expected) << bits << " " << c.typed;
    }
    // Nothing of a member is in the lines in the clear.
    for (const std::string& line : directory.member_list) {
      EXPECT_EQ(line.find("PK0000"), std::string::npos);
      EXPECT_EQ(line.find("Lili"), std::string::npos);
    }
  }
}

TEST(BucketedMembers, AnAlteredOrMovedLineIsRefused) {
  // At two bits the bucket is one hex digit, so a line reads: bucket at index 0, ';' at 1, salt at
  // 2 to 33, ';' at 34, tag at 35 to 66, ';' at 67, then the box. The indices below follow this
  // layout.
  const DirectoryLists intact = BucketedDirectory(kAllMembers, 2);
  // All three sample IDs fall into bucket 3 of 4.
  ASSERT_EQ(MemberBucket("PK00000001", 2), 3u);
  auto flip = [](char c) { return c == '0' ? '1' : '0'; };
  struct Case {
    const char* what;
    std::function<void(std::string& line)> alter;
  };
  // Setting the first character to '1' files each line under bucket 1 while the IDs hash to 3. The
  // inserted '0' writes "03", which does not match "3". Resizing to 68 characters keeps everything
  // up to the semicolon after the tag and drops the box.
  const Case cases[] = {
      {"a digit of the sealed fields",
       [&](std::string& line) { line.back() = flip(line.back()); }},
      {"a digit of the salt",
       [&](std::string& line) { line[2] = flip(line[2]); }},
      {"a digit of the tag",
       [&](std::string& line) { line[35] = flip(line[35]); }},
      {"moved to another bucket", [&](std::string& line) { line[0] = '1'; }},
      {"the bucket written with two digits",
       [&](std::string& line) { line.insert(0, "0"); }},
      {"cut after the tag",
       [&](std::string& line) { line.resize(2 + 33 + 33); }},
  };
  for (const Case& c : cases) {
    DirectoryLists directory = intact;
    // Every line is altered, so no ID can succeed through an intact line in the shared bucket.
    for (std::string& line : directory.member_list) c.alter(line);
    for (const Member& member : kMembers) {
      const auto found = FindMemberLine(directory, member.id);
      ASSERT_TRUE(found) << c.what << ": " << found.error();
      EXPECT_FALSE(found->has_value()) << c.what << " " << member.id;
    }
  }
}

TEST(BucketedMembers, EveryLineHasItsOwnSalt) {
  // The same ID and fields twice: salts, tags, keys and boxes all differ,
  // so no derivation of a guess is good for two lines.
  const MemberSealing first = NewLineSealing(FastLimits());
  const MemberSealing second = NewLineSealing(FastLimits());
  // Two calls to NewLineSealing give two different salts.
  EXPECT_NE(first.salt, second.salt);
  const std::string a = SealBucketedMemberLine(
      4, "PK00000001", first, *DeriveMemberKey(first, "PK00000001"), "x;y");
  const std::string b = SealBucketedMemberLine(
      4, "PK00000001", second, *DeriveMemberKey(second, "PK00000001"), "x;y");
  // At four bits the bucket is one hex digit, so the first two characters are that digit and its
  // semicolon; they are equal because the ID is the same.
  EXPECT_EQ(a.substr(0, 2), b.substr(0, 2));  // the bucket, one hex digit
  // Characters 2 to 33 are the salt and 35 to 66 are the tag; both differ although the ID and the
  // fields are equal.
  EXPECT_NE(a.substr(2, 32), b.substr(2, 32));
  EXPECT_NE(a.substr(35, 32), b.substr(35, 32));
}

TEST(BucketedMembers, BucketsAreFixedBitsOfTheIdsHash) {
  // BLAKE2b-128("billora-member-bucket:PK00000001") begins c9 0c eb 8f.
  EXPECT_EQ(MemberBucket("PK00000001", 0), 0u);
  EXPECT_EQ(MemberBucket("PK00000001", 2), 3u);
  EXPECT_EQ(MemberBucket("PK00000001", 10), 0x324u);
  EXPECT_EQ(MemberBucket("PK00000001", 24), 0xc90cebu);
  EXPECT_EQ(MemberBucket("AB23CD45EF", 10), 0x3d9u);
  // MemberBucketHex writes as many hex digits as the bits need, with a minimum of one. Ten bits
  // take 3 digits, two and zero bits take 1, and nine bits take 3, so 5 is padded to "005".
  EXPECT_EQ(MemberBucketHex(0x324, 10), "324");
  EXPECT_EQ(MemberBucketHex(3, 2), "3");
  EXPECT_EQ(MemberBucketHex(0, 0), "0");
  EXPECT_EQ(MemberBucketHex(0x5, 9), "005");

  struct Case {
    std::size_t members;
    unsigned bits;
  };
  // Each expected count is the smallest bit count whose number of buckets reaches the member
  // count. Three members need 2 bits because 2 buckets are too few, 5 need 3, and 1000 need 10
  // because 2^10 = 1024.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2},
                       Case{4, 2}, Case{5, 3}, Case{1000, 10}}) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < c.members; ++i) {
      // The IDs run "M000000000", "M000000001" and so on: dropping the leading 1 of 1000000000 + i
      // leaves nine zero-padded digits.
      ids.push_back("M" + std::to_string(1000000000 + i).substr(1));
    }
    EXPECT_EQ(MemberBucketBits(ids), c.bits) << c.members;
  }
  // Thirteen lines cannot share a bucket: the bits grow until they do not.
  const std::vector<std::string> same(13, "PK00000001");
  // Equal IDs share a bucket at every bit count, so the count climbs to kMaxMemberBucketBits.
  EXPECT_EQ(MemberBucketBits(same), kMaxMemberBucketBits);
}

TEST(BucketedMembers, HeaderRoundTripAndLimits) {
  // The header is written as BQM2, then opslimit 3 and memlimit 268435456 (2^28 bytes) from
  // SealingMemberLimits, then the bucket bits.
  const BucketedMemberHeader header{SealingMemberLimits(), 12};
  EXPECT_EQ(BucketedMemberHeaderLine(header), "BQM2;3;268435456;12");
  const auto parsed = ParseBucketedMemberHeaderLine("BQM2;3;268435456;12");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->limits, SealingMemberLimits());
  EXPECT_EQ(parsed->bucket_bits, 12u);
  EXPECT_TRUE(AdmissibleMemberLimits(SealingMemberLimits()));

  // Each bad header breaks one rule: opslimit 11, memlimit one byte above 2^28, opslimit 0,
  // memlimit 100, 25 bucket bits, a missing field, an extra field, a non-numeric opslimit, or the
  // older tag BQM1.
  for (const char* bad :
       {"BQM2;11;268435456;4", "BQM2;3;268435457;4", "BQM2;0;8192;4",
        "BQM2;3;100;4", "BQM2;3;268435456;25", "BQM2;3;268435456",
        "BQM2;3;268435456;4;1", "BQM2;x;8192;4", "BQM1;3;268435456;4"}) {
    EXPECT_FALSE(ParseBucketedMemberHeaderLine(bad)) << bad;
    DirectoryLists directory = BucketedDirectory(kAllMembers);
    directory.member_list_header = bad;
    // Only the BQM2 headers go through FindMemberLine here, and each must make the look-up fail
    // rather than return no member.
    if (std::string_view(bad).starts_with("BQM2")) {
      EXPECT_FALSE(FindMemberLine(directory, "PK00000001")) << bad;
    }
  }
}

TEST(BucketedMembers, AFullBucketIsRefusedBeforeAnyDerivation) {
  // Limits far beyond the fast ones: a derivation would show in the time.
  std::vector<std::string> lines = {"***", "BQM2;10;268435456;0"};
  for (std::size_t i = 0; i <= kMaxMemberLinesPerBucket; ++i) {
    lines.push_back("0;" + std::string(32, 'a') + ";" + std::string(32, 'b') +
                    ";" + std::string(96, 'c'));
  }
  // At zero bits the typed ID also falls in bucket 0, the full one.
  const auto found = FindMemberLine(SplitDirectory(lines), "PK00000001");
  ASSERT_FALSE(found);
  EXPECT_NE(found.error().find("too many lines"), std::string::npos);
}

TEST(SplitMemberLine, FieldsOfTheSignIn) {
  struct Case {
    const char* what;
    const char* line;
    MemberFields expected;
  };
  // The fields run ID, name, adult marker, teacher, school, category. Only the exact text
  // "Nagykoru" sets adult. A teacher of "-" reads as empty. The category takes the rest of the
  // line, semicolons included. An empty or missing category becomes "teszt".
  const Case cases[] = {
      {"minor with a teacher",
       "PK00000001;Kiss Anna;;Varga Ildi;Bolyai;KOZ",
       {"PK00000001", "Kiss Anna", false, "Varga Ildi", "Bolyai", "KOZ"}},
      {"adult without a teacher",
       "PK00000002;Nagy Bela;Nagykoru;-;Petofi;FELN",
       {"PK00000002", "Nagy Bela", true, "", "Petofi", "FELN"}},
      {"empty category",
       "PK00000003;Fekete Lili;;;Korosi;",
       {"PK00000003", "Fekete Lili", false, "", "Korosi", "teszt"}},
      {"the category is the rest of the line",
       "PK00000004;A B;;-;S;ALT1; tovabbi;mezo",
       {"PK00000004", "A B", false, "", "S", "ALT1; tovabbi;mezo"}},
      {"adult only by the exact field",
       "PK00000005;X Y;nagykoru;-;S;X",
       {"PK00000005", "X Y", false, "", "S", "X"}},
      {"fields missing",
       "PK00000006;Csak Nev",
       {"PK00000006", "Csak Nev", false, "", "", "teszt"}},
  };
  for (const Case& c : cases) {
    const MemberFields got = SplitMemberLine(c.line);
    EXPECT_EQ(got.id, c.expected.id) << c.what;
    EXPECT_EQ(got.name, c.expected.name) << c.what;
    EXPECT_EQ(got.adult, c.expected.adult) << c.what;
    EXPECT_EQ(got.teacher, c.expected.teacher) << c.what;
    EXPECT_EQ(got.school, c.expected.school) << c.what;
    EXPECT_EQ(got.category, c.expected.category) << c.what;
  }
}

}  // namespace
}  // namespace billora
