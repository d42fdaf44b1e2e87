// Member sign-in against the real server: the start-up check downloads the
// directory package through the client's channel, and the typed member ID
// finds the member's line in it, while nothing personal travels in the
// clear.

#include <chrono>
#include <string>
#include <thread>

#include "engine/online/down_check.h"
#include "engine/online/member_sealing.h"
#include "engine/text/cp1250.h"
#include "tests/server/server_fixture.h"
#include "tests/support/whole_file.h"

namespace billora::test {
namespace {

class MemberSignIn : public ServerFixture {
 protected:
  // The start-up check as the program runs it; the directory it leaves.
  DirectoryLists StartUpDirectory() {
    const Expected<StoredEndpoints> endpoints = EndpointsForBase(Base() + "/");
    EXPECT_TRUE(endpoints) << endpoints.error();
    if (!endpoints) return {};
    // The channel's fixed waits are skipped; only the short slices of a
    // wait that polls the network pass, so that requests see time pass.
    auto pause = [](int ms) {
      if (ms > 0 && ms <= 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }
    };
    HttpSession session;
    Waiter waiter(pause, &session);
    DownloadChannel channel(session, waiter, ChannelUi{});
    PermanentConnection dial;
    OnlineState state;
    EXPECT_TRUE(DownCheck(channel, dial, *endpoints,
                          temp_.path() / "work" / "Temp.RTF", state));
    return state.directory;
  }

  void SetUp() override {
    ServerFixture::SetUp();
    fs::create_directories(temp_.path() / "work");
  }
};

TEST_F(MemberSignIn, TheTypedIdFindsTheRegisteredMember) {
  const DirectoryLists directory = StartUpDirectory();
  ASSERT_EQ(directory.member_list.size(), 3u);
  struct Case {
    const char* typed;
    const char* line;  // UTF-8; empty: no member
  };
  const Case cases[] = {
      {"PK00000001",
       "PK00000001;Tóth Réka;;Varga Ildikó;Bolyai János Gimnázium, "
       "Kecskemét;KOZ"},
      {"PK00000003",
       "PK00000003;Fekete Lili;;Horváth Judit;Kőrösi Csoma Sándor Általános "
       "Iskola, Pécs;"},
      {"PK0000000", ""},   // a prefix of every registered ID
      {"PK00000009", ""},  // not registered
      {"pk00000002", ""},
  };
  for (const Case& c : cases) {
    const Expected<std::optional<std::string>> found =
        FindMemberLine(directory, c.typed);
    ASSERT_TRUE(found) << c.typed << ": " << found.error();
    EXPECT_EQ(Cp1250ToUtf8(found->value_or("")), c.line) << c.typed;
  }

  const MemberFields adult =
      SplitMemberLine(**FindMemberLine(directory, "PK00000002"));
  EXPECT_TRUE(adult.adult);
  EXPECT_EQ(Cp1250ToUtf8(adult.name), "Nagy Bálint");
  EXPECT_EQ(adult.teacher, "");
  EXPECT_EQ(adult.category, "FELN");
}

TEST_F(MemberSignIn, NothingPersonalIsReadableInTheDirectory) {
  const DirectoryLists directory = StartUpDirectory();
  ASSERT_FALSE(directory.member_list.empty());
  // What the package holds once unpacked, and the package as sent.
  std::string readable = directory.member_list_header + "\n";
  for (const std::string& line : directory.member_list) readable += line + "\n";
  for (const std::string& line : directory.school_list) readable += line + "\n";
  const httplib::Result raw = Get("/bq/nevsor2");
  ASSERT_TRUE(raw);
  readable += raw->body;
  for (const char* secret :
       {"PK00000001", "PK00000002", "PK00000003", "Tóth Réka", "Nagy Bálint",
        "Varga Ildikó", "Horváth Judit", "Nagykoru", "FELN"}) {
    EXPECT_EQ(readable.find(Utf8ToCp1250(secret)), std::string::npos) << secret;
  }
}

TEST_F(MemberSignIn, AnAlteredLineOfTheDownloadIsRefused) {
  DirectoryLists directory = StartUpDirectory();
  // The server seals with the sample's stored keys: PK00000001's tag is in
  // member-keys.txt.
  const std::string keys =
      ReadWholeFile(fs::path(BILLORA_SAMPLE_CONTENT) / "member-keys.txt");
  const std::size_t at = keys.find("PK00000001 ");
  ASSERT_NE(at, std::string::npos);
  const std::string tag = keys.substr(at + 11 + 33, 32);
  int altered = 0;
  for (std::string& line : directory.member_list) {
    if (line.find(";" + tag + ";") != std::string::npos) {
      line.back() = line.back() == '0' ? '1' : '0';
      ++altered;
    }
  }
  ASSERT_EQ(altered, 1);
  const auto found = FindMemberLine(directory, "PK00000001");
  ASSERT_TRUE(found) << found.error();
  EXPECT_FALSE(found->has_value());
  EXPECT_TRUE(FindMemberLine(directory, "PK00000002")->has_value());
}

}  // namespace
}  // namespace billora::test
