// Member lines that only the member's ID opens: sealing, opening, the
// sign-in's look-up in the directory and the fields of a member line.

#include "online/member_sealing.h"

#include <gtest/gtest.h>

#include <functional>

#include "online/directory_lists.h"

namespace billora {
namespace {

MemberSealing FastSealing() {
  // The real limits take a tenth of a second per derivation; the scheme is
  // the same with the smallest ones.
  MemberSealing sealing = NewMemberSealing();
  sealing.opslimit = 1;
  sealing.memlimit = 8192;
  return sealing;
}

struct Member {
  const char* id;
  const char* fields;
};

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
  std::vector<std::string> lines = {"Bolyai Gimn\xE1zium",
                                    "K\xF5r\xF6si Iskola", "***",
                                    MemberHeaderLine(sealing)};
  for (const Member& member : kMembers) {
    lines.push_back(
        SealMemberLine(*DeriveMemberKey(sealing, member.id), member.fields));
  }
  return SplitDirectory(lines);
}

std::string PlainLine(const Member& member) {
  return std::string(member.id) + ";" + member.fields;
}

TEST(MemberSealing, OnlyTheRightIdOpensALine) {
  const MemberSealing sealing = FastSealing();
  const Expected<MemberKey> key = DeriveMemberKey(sealing, "PK00000001");
  ASSERT_TRUE(key);
  const std::string line = SealMemberLine(*key, "Tóth Réka;;-;Iskola;KOZ");
  EXPECT_EQ(line.rfind(key->tag + ";", 0), 0u);
  EXPECT_EQ(line.find("PK00000001"), std::string::npos);
  EXPECT_EQ(OpenMemberLine(*key, line), "Tóth Réka;;-;Iskola;KOZ");

  for (const char* other : {"PK00000002", "PK0000000", "pk00000001"}) {
    const Expected<MemberKey> wrong = DeriveMemberKey(sealing, other);
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->tag, key->tag) << other;
    EXPECT_FALSE(OpenMemberLine(*wrong, line)) << other;
  }
  // The same ID under another directory's salt gives another tag.
  EXPECT_NE(DeriveMemberKey(FastSealing(), "PK00000001")->tag, key->tag);

  std::string altered = line;
  altered.back() = altered.back() == '0' ? '1' : '0';
  EXPECT_FALSE(OpenMemberLine(*key, altered));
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
         line.resize(line.size() - 2);
       }},
      {"the tag alone",
       [&](std::string& line, const DirectoryLists&) { line = tag + ";"; }},
  };
  for (const Case& c : cases) {
    DirectoryLists directory = intact;
    c.alter(directory.member_list[0], intact);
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
  for (const std::string& header :
       {std::string("BQM1;") + salt.substr(1) + ";1;8192",
        // Limits that would make every sign-in take minutes and gigabytes.
        std::string("BQM1;") + salt + ";1000;8192",
        std::string("BQM1;") + salt + ";1;17179869184"}) {
    directory.member_list_header = header;
    const auto found = FindMemberLine(directory, "PK00000001");
    EXPECT_FALSE(found) << header;
    EXPECT_FALSE(found.error().empty()) << header;
  }
  // Without members there is nothing to open and nothing to read.
  directory.member_list.clear();
  const auto none = FindMemberLine(directory, "PK00000001");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
}

TEST(FindMemberLine, AnOpenDirectoryIsSearchedByIdAndSemicolon) {
  std::vector<std::string> lines = {"Iskola", "***", "Tagok"};
  for (const Member& member : kMembers) lines.push_back(PlainLine(member));
  const DirectoryLists directory = SplitDirectory(lines);
  struct Case {
    const char* typed;
    std::string expected;
  };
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

TEST(SplitMemberLine, FieldsOfTheSignIn) {
  struct Case {
    const char* what;
    const char* line;
    MemberFields expected;
  };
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
