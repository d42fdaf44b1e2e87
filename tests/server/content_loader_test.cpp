// The organiser's content folder: what loads, and the readable reason for
// what does not.

#include "server/lib/content/content_loader.h"

#include <gtest/gtest.h>

#include "engine/text/cp1250.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/info_pages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

using test::ScratchFolder;
using test::WriteWholeFile;

constexpr const char* kBase = "http://example.test:8077";

// The sample folder loads with every competition text present and with three members, three member
// keys and three contestants. Titles are held in code page 1250, so one is converted back to UTF-8
// for the comparison.
TEST(ContentLoader, SampleContentLoads) {
  const Expected<Content> content = LoadContent(BILLORA_SAMPLE_CONTENT, kBase);
  ASSERT_TRUE(content) << content.error();
  EXPECT_EQ(content->settings[0], std::string(kBase) + "/feltoltes/gyakorlas");
  EXPECT_EQ(content->directory_package_path, "/bq/nevsor2");
  EXPECT_EQ(content->practice[0].size(), 12u);
  EXPECT_EQ(content->practice[1].size(), 3u);
  EXPECT_EQ(content->practice[2].size(), 3u);
  for (const auto& competition : content->competition) {
    EXPECT_TRUE(competition);
  }
  EXPECT_EQ(content->members.size(), 3u);
  ASSERT_TRUE(content->member_keys);
  EXPECT_EQ(content->member_keys->limits, SealingMemberLimits());
  EXPECT_EQ(content->member_keys->keys.size(), 3u);
  EXPECT_EQ(content->contestants.size(), 3u);
  EXPECT_EQ(content->category_labels.at("FELN"), "Felnőtt");
  EXPECT_EQ(Cp1250ToUtf8(content->practice[0][1].title),
            "Őszi séta az erdőben");
  // The consent dialog's two links.
  for (const char* page :
       {"/adatkezeles/egyesulet.html", "/adatkezeles/billora.html"}) {
    ASSERT_TRUE(content->info_pages.contains(page)) << page;
    EXPECT_NE(content->info_pages.at(page).find("<html"), std::string::npos);
  }
}

// Any one badly named or oversized file makes LoadInfoPages fail as a whole. Upper case, a space,
// an empty stem and one byte over kMaxInfoPageBytes are each refused, while "rules-2.html" loads
// under the path "/adatkezeles/rules-2.html".
TEST(ContentLoader, InfoPagesAreNamedPlainlyAndKeptSmall) {
  struct Case {
    std::string name;
    std::size_t bytes;
    bool loads;
  };
  const Case cases[] = {{"rules-2.html", 100, true},
                        {"Rules.html", 100, false},
                        {"a b.html", 100, false},
                        {".html", 100, false},
                        {"big.html", kMaxInfoPageBytes + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so a bad file from one case cannot fail the next.
    const ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "adatkezeles");
    WriteWholeFile(folder.path() / "adatkezeles" / c.name,
                   std::string(c.bytes, 'x'));
    const auto pages = LoadInfoPages(folder.path());
    EXPECT_EQ(pages.ok(), c.loads) << (pages ? "" : pages.error());
    if (pages) {
      EXPECT_EQ(pages->at("/adatkezeles/" + c.name).size(), c.bytes);
    }
  }
  // A folder without an adatkezeles directory is no fault: it gives an empty map.
  const ScratchFolder empty;
  ASSERT_TRUE(LoadInfoPages(empty.path()));
  EXPECT_TRUE(LoadInfoPages(empty.path())->empty());
}

// Each case copies the sample content, overwrites one file with bad text, and expects the error to
// contain the given fragment. The fragment is often the file name and line, so an organiser can
// find the fault.
TEST(ContentLoader, FaultsNameTheFileAndLine) {
  struct Case {
    const char* file;
    std::string text;
    const char* error;  // part of the message
  };
  // 116 letters after the "*" make a text line past the 115-character limit that the message
  // names.
  const std::string long_line(116, 'a');
  const Case cases[] = {
      {"categories.txt", "10;A;Kezdő\n0;B;Haladó\n", "categories.txt, line 2"},
      {"categories.txt", "100;A;Kezdő\n", "minutes"},
      {"categories.txt", "10;;Kezdő\n", "must not be empty"},
      {"categories.txt", "10;A;" + std::string(51, 'x') + "\n",
       "50 characters"},
      {"categories.txt", "# nothing\n", "no category"},
      {"members.txt", "PK1;Kiss;;-;Iskola;A\n", "10 characters"},
      {"members.txt", "PK00000001;Kiss;;-;Iskola\n", "members.txt, line 1"},
      {"members.txt", "PK00000001;A;;-;I;X\nPK00000001;B;;-;I;X\n",
       "occurs twice"},
      {"contestants.txt", "VA1234 alma5\n", "never in the clear"},
      {"contestants.txt", "VA12345 $argon2id$v=19$x\n", "6-character ID"},
      {"contestant-keys.txt", "# VA1234 has none\n",
       "no upload key for VA1234"},
      {"contestant-keys.txt", "VA1234 abc\n", "line 1: the upload key must"},
      {"contestant-keys.txt", "VA1234\n", "the ID, one space"},
      {"contestant-keys.txt",
       "VA1234 " + std::string(64, 'a') + "\nVA1234 " + std::string(64, 'b') +
           "\n",
       "line 2: this ID occurs twice"},
      {"member-keys.txt", "# keys\nlimits 3 268435456\nPK00000001 ab\n",
       "member-keys.txt, line 3: expected the member ID"},
      {"member-keys.txt", "limits 100 268435456\n", "member-keys.txt, line 1"},
      {"schools.txt", "Iskola\n***\n", "schools.txt, line 2"},
      {"settings.txt", "unknown_key = 1\n", "unknown setting"},
      {"settings.txt", "no equals sign\n", "key = value"},
      {"version.txt", "", "version.txt"},
      {"practice/magyar/01-reggeli-piac.txt", "Cím\n*" + long_line + "\n",
       "01-reggeli-piac.txt, line 2: longer than 115"},
      {"practice/magyar/01-reggeli-piac.txt", "Cím\nnincs csillag\n",
       "no line starts with \"*\""},
      {"practice/magyar/01-reggeli-piac.txt", "*Cím nélkül\n",
       "the first line must be the title"},
      {"practice/magyar/01-reggeli-piac.txt", "Cím\n*Ez € jó, de ez ☃ nem\n",
       "code page 1250 cannot hold"},
      {"practice/angol/01-a-walk-by-the-river.txt", "Title\n*Tab\there\n",
       "control character"},
      {"competition/nemet.txt", std::string("Titel\n*\xFF\xFE\n"),
       "is not UTF-8"},
  };
  for (const Case& c : cases) {
    ScratchFolder temp{"billora-server-test"};
    const auto content = test::CopyContent(BILLORA_SAMPLE_CONTENT, temp.path());
    WriteWholeFile(content / c.file, c.text);
    const Expected<Content> loaded = LoadContent(content, kBase);
    ASSERT_FALSE(loaded) << c.file << ": " << c.text;
    EXPECT_NE(loaded.error().find(c.error), std::string::npos)
        << loaded.error();
  }
}

// Files x13 to x41 are 29 new Hungarian practice texts. Together with the sample's own, the count
// passes 40 and is refused, and removing one of them brings it back to a count that loads.
TEST(ContentLoader, HungarianPracticeNumbersStopBeforeTheCompetitionTexts) {
  ScratchFolder temp{"billora-server-test"};
  const auto content = test::CopyContent(BILLORA_SAMPLE_CONTENT, temp.path());
  for (int n = 13; n <= 41; ++n) {
    WriteWholeFile(
        content / "practice/magyar" / ("x" + std::to_string(n) + ".txt"),
        "Cím\n*Szöveg\n");
  }
  const Expected<Content> loaded = LoadContent(content, kBase);
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("more than 40"), std::string::npos);
  std::filesystem::remove(content / "practice/magyar/x41.txt");
  EXPECT_TRUE(LoadContent(content, kBase));
}

// Settings, schools, members, contestants, the English competition text and the German practice
// folder may all be absent. Settings then fall back to defaults (setting 4 becomes "+"),
// competition[1] is empty and practice[2] holds nothing. Only categories.txt is required, so
// removing it makes loading fail.
TEST(ContentLoader, OptionalFilesMayBeMissing) {
  ScratchFolder temp{"billora-server-test"};
  const auto content = test::CopyContent(BILLORA_SAMPLE_CONTENT, temp.path());
  for (const char* file : {"settings.txt", "schools.txt", "members.txt",
                           "contestants.txt", "competition/angol.txt"}) {
    std::filesystem::remove(content / file);
  }
  std::filesystem::remove_all(content / "practice/nemet");
  const Expected<Content> loaded = LoadContent(content, kBase);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->settings[4], "+");
  EXPECT_TRUE(loaded->members.empty());
  EXPECT_FALSE(loaded->competition[1]);
  EXPECT_TRUE(loaded->practice[2].empty());
  std::filesystem::remove(content / "categories.txt");
  EXPECT_FALSE(LoadContent(content, kBase));
}

// A national list is far above the 2 MB of the other files: 25,000
// contestants (2.6 MB of verifiers, 1.8 MB of keys) load; a copy text of
// that size is still refused.
TEST(ContentLoader, ANationalContestantListLoads) {
  ScratchFolder temp{"billora-server-test"};
  const auto content = test::CopyContent(BILLORA_SAMPLE_CONTENT, temp.path());
  const std::string verifier =
      "$argon2id$v=19$m=524288,t=3,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
      "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
  std::string contestants;
  std::string keys;
  constexpr int kContestants = 25000;
  for (int n = 0; n < kContestants; ++n) {
    char id[8];
    // "N%05d" gives the six-character IDs N00000 to N24999, which fit the 8-byte buffer with the
    // closing NUL.
    std::snprintf(id, sizeof id, "N%05d", n);
    contestants += std::string(id) + " " + verifier + "\n";
    keys += std::string(id) + " " + std::string(64, 'a') + "\n";
  }
  // The list is past kMaxContentFileBytes yet must load, so the contestant files are held to a
  // larger limit than the other content files.
  ASSERT_GT(contestants.size(), kMaxContentFileBytes);
  WriteWholeFile(content / "contestants.txt", contestants);
  WriteWholeFile(content / "contestant-keys.txt", keys);
  const Expected<Content> loaded = LoadContent(content, kBase);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->contestants.size(), static_cast<std::size_t>(kContestants));

  // The first entry the directory iterator yields in practice/nemet, whichever it is, is
  // overwritten with one byte more than kMaxContentFileBytes. This shows the larger allowance is
  // limited to the contestant files.
  const auto text =
      std::filesystem::directory_iterator(content / "practice/nemet")->path();
  WriteWholeFile(text, std::string(kMaxContentFileBytes + 1, 'a'));
  const Expected<Content> oversized = LoadContent(content, kBase);
  ASSERT_FALSE(oversized);
  EXPECT_NE(oversized.error().find("larger than 2 MB"), std::string::npos)
      << oversized.error();
}

}  // namespace
}  // namespace billora
