// The packages and lists of the sample content, downloaded from a real
// server and read with the client's own codec.

#include <sodium.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/online/directory_lists.h"
#include "engine/online/endpoints.h"
#include "engine/online/member_sealing.h"
#include "engine/online/package_soundness.h"
#include "engine/text/cp1250.h"
#include "tests/server/server_fixture.h"
#include "tests/support/whole_file.h"

namespace billora::test {
namespace {

// Splits a served body with the client's own package line splitter, so plain lists are read as the
// client reads them. The results are compared with expected lines that carry no line endings.
std::vector<std::string> PlainLines(const std::string& cp1250) {
  return SplitPackageLines(cp1250);
}

// Converts each expected UTF-8 line to CP1250, so expectations stay readable while still being
// compared byte for byte with the server's CP1250 body.
std::vector<std::string> Cp1250Lines(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& line : utf8) out.push_back(Utf8ToCp1250(line));
  return out;
}

using ContentPackages = ServerFixture;

TEST_F(ContentPackages, SettingsNameThisServersUploadPagesAndDirectory) {
  const PackageContent settings = DownloadPackage("/bq/g.bin");
  ASSERT_TRUE(IsSoundPackage(PackageKind::kSettings, settings));
  // Entries 0 to 2 are the three upload pages, 3 and 4 are the literal "-" and "+", and 5 is the
  // directory base. The checks below index the payload by these positions.
  const std::vector<std::string> expected = {Base() + "/feltoltes/gyakorlas",
                                             Base() + "/feltoltes/verseny",
                                             Base() + "/feltoltes/teszt",
                                             "-",
                                             "+",
                                             Base() + "/bq/nevsor"};
  EXPECT_EQ(settings.payload, expected);

  for (int page = 0; page < 3; ++page) {
    // Drops the absolute Base() prefix to get a path Get accepts, e.g. Base() + "/feltoltes/teszt"
    // gives "/feltoltes/teszt". This relies on the entries beginning with Base(), as the
    // expectation above states.
    const std::string path = settings.payload[page].substr(Base().size());
    const httplib::Result result = Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << path;
  }
  const PackageContent directory =
      DownloadPackage(settings.payload[5].substr(Base().size()) + "2");
  EXPECT_TRUE(IsSoundPackage(PackageKind::kDirectory, directory));
}

TEST_F(ContentPackages, DirectoryListsSchoolsAndSealedMembers) {
  const PackageContent package = DownloadPackage("/bq/nevsor2");
  ASSERT_TRUE(IsSoundPackage(PackageKind::kDirectory, package));
  const DirectoryLists lists =
      SplitDirectory(UsablePayload(PackageKind::kDirectory, package));
  EXPECT_EQ(lists.school_list.size(), 5u);
  // The school list must already be in SchoolNameLess order.
  EXPECT_TRUE(std::is_sorted(lists.school_list.begin(), lists.school_list.end(),
                             SchoolNameLess));
  ASSERT_EQ(lists.member_list.size(), 3u);

  // The IDs and the personal fields are nowhere in the package in the clear.
  std::string all_payload;
  // Joins the payload so that each secret is searched across the whole package at once. Each
  // secret is converted to CP1250 first, because the payload is in that encoding and an accented
  // name would otherwise never match.
  for (const std::string& line : package.payload) all_payload += line + "\n";
  for (const char* secret :
       {"PK00000001", "PK00000002", "Tóth Réka", "Varga Ildikó", "Nagykoru"}) {
    EXPECT_EQ(all_payload.find(Utf8ToCp1250(secret)), std::string::npos)
        << secret;
  }

  // Sealed one salt per line under the sealing limits, with the keys of
  // the sample's member-keys.txt; with the ID, the member's line opens.
  EXPECT_EQ(lists.member_list_header, "BQM2;3;268435456;2");
  const std::string stored_tags =
      test::ReadWholeFile(fs::path(BILLORA_SAMPLE_CONTENT) / "member-keys.txt");
  for (const std::string& line : lists.member_list) {
    // Each sealed line holds two 32-character fields, starting at offsets 2 and 35. The pair,
    // joined by a space, must appear in member-keys.txt, which ties every line to a key recorded
    // there.
    EXPECT_NE(stored_tags.find(line.substr(2, 32) + " " + line.substr(35, 32)),
              std::string::npos)
        << line;
  }
  struct Case {
    const char* id;
    const char* line;  // empty: no line opens
  };
  // A registered ID opens its line. A mere prefix of a registered ID and an unregistered ID both
  // open nothing.
  const Case cases[] = {
      {"PK00000002",
       "PK00000002;Nagy Bálint;Nagykoru;-;Petőfi Sándor Szakgimnázium, "
       "Győr;FELN"},
      {"PK0000000", ""},   // a prefix of a registered ID
      {"PK00000009", ""},  // not registered
  };
  for (const Case& c : cases) {
    const auto found = FindMemberLine(lists, c.id);
    // The lookup must succeed for every case. A missing member is an empty optional, not an error.
    ASSERT_TRUE(found) << c.id << ": " << found.error();
    // value_or("") maps "no line opens" to the empty expectation.
    EXPECT_EQ(Cp1250ToUtf8(found->value_or("")), c.line) << c.id;
  }
}

TEST_F(ContentPackages, PlainListsAreTheContentFilesInCp1250) {
  struct Case {
    const char* path;
    std::vector<std::string> lines;  // UTF-8
  };
  const Case cases[] = {
      {"/bq/lista.txt27",
       {"10;teszt;Teszt (10 perc)", "10;ALT1;Általános iskola 5-6. osztály.",
        "10;ALT2;Általános iskola 7-8. osztály.", "15;KOZ;Középiskola",
        "15;FELN;Felnőtt", "30;PROF;Hivatásos gépíró"}},
      {"/bq/lista.txt270",
       {"2.8", "A telepített program verziója:", "A legfrissebb verzió:"}},
      {"/bq/lista.txtaa",
       {"A Walk by the River", "Office Memo", "The Lighthouse Keeper"}},
      {"/bq/lista.txtnn",
       {"Ein Morgen am Markt", "Der Brief", "Die Werkstatt"}},
  };
  for (const Case& c : cases) {
    const httplib::Result result = Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, 200) << c.path;
    // The declared charset must match the CP1250 bytes of the body.
    EXPECT_EQ(result->get_header_value("Content-Type"),
              "text/plain; charset=windows-1250");
    EXPECT_EQ(PlainLines(result->body), Cp1250Lines(c.lines)) << c.path;
    // The server sends CRLF line endings, which the splitter removes before the comparison above.
    EXPECT_NE(result->body.find("\r\n"), std::string::npos);
  }
}

// The pages the consent dialog's "Megnéz" links open.
TEST_F(ContentPackages, TheDataHandlingPagesAreServedAsHtml) {
  for (const char* path :
       {"/adatkezeles/egyesulet.html", "/adatkezeles/billora.html"}) {
    const httplib::Result result = Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 200) << path;
    EXPECT_EQ(result->get_header_value("Content-Type"),
              "text/html; charset=utf-8");
    // Finding "adatkezel" in the body shows that the data-handling page itself was served, not an
    // empty or unrelated one.
    EXPECT_NE(result->body.find("adatkezel"), std::string::npos) << path;
  }
}

TEST_F(ContentPackages, EveryListedPracticeTextAndEachCompetitionTextUnpacks) {
  struct Language {
    const char* list;
    char letter;
    std::size_t count;
    int competition;
  };
  // Each language carries its title list, the letter of its practice text addresses, its title
  // count, and its competition text number. Competition texts are always addressed with 'f',
  // whatever the language's letter.
  for (const Language& language : {Language{"/bq/lista.txtff", 'f', 12, 61},
                                   Language{"/bq/lista.txtaa", 'a', 3, 41},
                                   Language{"/bq/lista.txtnn", 'n', 3, 51}}) {
    const std::vector<std::string> titles =
        PlainLines(Get(language.list)->body);
    ASSERT_EQ(titles.size(), language.count) << language.list;
    std::vector<int> numbers;
    // Practice texts are numbered 1 to count, one per title. For 'a' that gives 1, 2, 3, then 41
    // for the competition text.
    for (std::size_t n = 1; n <= titles.size(); ++n) numbers.push_back(n);
    numbers.push_back(language.competition);
    for (const int number : numbers) {
      const char letter =
          number == language.competition ? 'f' : language.letter;
      const std::string path =
          "/" + TextPackageAddress(kTextPath, letter, number);
      const PackageContent text = DownloadPackage(path);
      ASSERT_TRUE(IsSoundPackage(PackageKind::kCopyText, text)) << path;
      ASSERT_TRUE(text.check_matches) << path;
      ASSERT_GE(text.payload.size(), 2u) << path;
      if (number != language.competition) {
        // A practice text's first line is its title, titles[number - 1]. Competition texts are not
        // in the title list, so they are skipped here.
        EXPECT_EQ(text.payload.front(), titles[number - 1]) << path;
      }
      // At least one line must start with "*"; rfind(..., 0) tests for a prefix.
      const auto star = std::find_if(
          text.payload.begin(), text.payload.end(),
          [](const std::string& line) { return line.rfind("*", 0) == 0; });
      EXPECT_NE(star, text.payload.end()) << path;
      for (const std::string& line : text.payload) {
        EXPECT_LE(line.size(), 115u) << path;
      }
    }
    // The number after the last title is not there.
    const std::string beyond =
        "/" + TextPackageAddress(kTextPath, language.letter,
                                 static_cast<int>(language.count) + 1);
    EXPECT_EQ(Get(beyond)->status, 404) << beyond;
  }
}

TEST_F(ContentPackages, ContestantListCarriesOnlyPasswordHashes) {
  // Three contestants make one bucket, which the index names by its bits.
  const PackageContent index = DownloadPackage("/bq/lista.dat27");
  ASSERT_TRUE(IsSoundPackage(PackageKind::kContestantList, index));
  // The index holds a single entry naming bucket 0, which is downloaded next as
  // "/bq/lista-0.dat27".
  EXPECT_EQ(index.payload, std::vector<std::string>{"BQC1;0"});
  const PackageContent list = DownloadPackage("/bq/lista-0.dat27");
  ASSERT_TRUE(IsSoundPackage(PackageKind::kContestantList, list));
  ASSERT_EQ(list.payload.size(), 3u);
  // Libsodium must be initialised before crypto_pwhash_str_verify is called.
  ASSERT_EQ(sodium_init() >= 0, true);
  struct Case {
    const char* id;
    const char* password;
    bool admitted;
  };
  // Each contestant's own password is admitted. Another contestant's password, and the right
  // password with a trailing space, are refused, so verification is exact.
  const Case cases[] = {{"VA1234", "alma5", true},
                        {"VB2025", "korte", true},
                        {"VA1234", "korte", false},
                        {"VA1234", "alma5 ", false}};
  for (const Case& c : cases) {
    // Lines read "ID hash". Matching on the ID plus its space keeps one ID from matching a longer
    // one that starts with it.
    const std::string prefix = std::string(c.id) + " ";
    const auto line = std::find_if(
        list.payload.begin(), list.payload.end(),
        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    ASSERT_NE(line, list.payload.end()) << c.id;
    const std::string hash = line->substr(prefix.size());
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    // The password must appear nowhere in the stored line, only its Argon2id verifier.
    EXPECT_EQ(hash.find(c.password), std::string::npos);
    EXPECT_EQ(crypto_pwhash_str_verify(hash.c_str(), c.password,
                                       std::strlen(c.password)) == 0,
              c.admitted)
        << c.id << " " << c.password;
  }
}

TEST_F(ContentPackages, UnknownPathsAndUnwrittenMarkersAreNotFound) {
  // Covers an unknown path, a bare folder, a path under a file, an unknown list suffix, an
  // unserved text number, an unwritten marker, and a parent-folder escape.
  for (const char* path :
       {"/nincs-ilyen", "/bq/", "/bq/g.bin/x", "/bq/lista.txtxx",
        "/bq/szoveg99.binf", "/bq/jelzo/VA1234.txt", "/../etc/passwd"}) {
    const httplib::Result result = Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
  }
  // A marker that is not there has no body a client could take for one.
  EXPECT_TRUE(Get("/bq/jelzo/VA1234.txt")->body.empty());
}

class ContentReload : public ServerFixture {};

TEST_F(ContentReload, EditedContentIsServedAndBrokenContentIsNot) {
  // Fetches and splits the category list afresh on every call.
  auto category_list = [&] { return PlainLines(Get("/bq/lista.txt27")->body); };
  // Polls up to 100 times, 100 ms apart (about 10 s), until the list has `size` lines. It returns
  // the last size seen, so a timeout fails the EXPECT_EQ with the actual count.
  auto wait_for = [&](std::size_t size) {
    for (int i = 0; i < 100 && category_list().size() != size; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return category_list().size();
  };
  ASSERT_EQ(category_list().size(), 6u);
  // Rewrites the file the category list is built from while the server runs. The next step waits
  // for the server to pick up the edit.
  WriteWholeFile(content_ / "categories.txt", "10;A;Kezdő\n20;B;Haladó\n");
  EXPECT_EQ(wait_for(2), 2u);

  // Minutes of 0 would end the client's list: the edit is refused and the
  // last good list stays in service.
  WriteWholeFile(content_ / "categories.txt",
                 "10;A;Kezdő\n0;B;Haladó\n1;C;X\n");
  // A refused edit changes nothing that could be polled for, so the test waits a fixed 3 s before
  // checking that the two-line list is still served.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  EXPECT_EQ(category_list().size(), 2u);
  EXPECT_NE(server_->ErrorOutput().find("categories.txt, line 2"),
            std::string::npos);
}

}  // namespace
}  // namespace billora::test
