// The downloads of a copy-text writing: against the real billora-server with
// its sample content, and against loopback servers that fail in the ways a
// network or a misconfigured server does.

#include "engine/online/copy_text_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/online/copy_text_texts.h"
#include "engine/online/downloaded_text.h"
#include "engine/online/package_codec.h"
#include "engine/online/zlib_stream.h"
#include "engine/text/cp1250.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using testing::ChannelRecorder;
using testing::LoopbackServer;

// Converts UTF-8 literals to code page 1250, so expected statuses and labels match the downloaded
// bytes.
std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

// A work folder of the test's own, with the channel over a session.
class FetchTest : public ::testing::Test {
 protected:
  // The work subfolder must exist before any fetch writes its temporary files beside WorkFile.
  FetchTest() { fs::create_directories(folder_ / "work"); }

  // This is the path handed to each fetch. Files derived from it, such as its ".dat" companion,
  // land in the same work folder.
  fs::path WorkFile() const { return folder_ / "work/Temp.RTF"; }
  // Nothing is left in the work folder: no list, package or partial file.
  std::vector<std::string> LeftInWorkFolder() const {
    // Returns the name of every entry still present, so an empty vector shows that a fetch removed
    // all of its files.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "work")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Members are built in declaration order and destroyed in reverse. The channel, waiter and
  // session go first, then the recorder, then the loopback server, and the scratch folder last.
  test::ScratchFolder scratch_{"billora-copytext"};
  // This is a reference into scratch_ and is valid only because scratch_ is declared before it.
  const fs::path& folder_ = scratch_.path();
  // Stopped after the session has let its connections go: a connection kept
  // alive would hold the server's stop for seconds.
  LoopbackServer server_;
  // Collects the statuses, message boxes and pauses the channel reports, which the tests then
  // compare.
  ChannelRecorder recorder_;
  HttpSession session_;
  // The waiter takes the recorder's pause hook and the session, so it must be declared after both.
  Waiter waiter_{recorder_.Pause(), &session_};
  // Ties the session, waiter and the recorder's UI together; every fetch in these tests goes
  // through this channel.
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
};

TEST(CopyTextAddresses, ListsAndTextsUnderTheCatalogueAndTextAddresses) {
  const StoredEndpoints endpoints = *EndpointsForBase("http://h:1/");
  EXPECT_EQ(CategoryListAddress(endpoints), "http://h:1/bq/lista.txt27");
  EXPECT_EQ(VersionFileAddress(endpoints), "http://h:1/bq/lista.txt270");
  EXPECT_EQ(PracticeListAddress(endpoints, TextLanguage::kGerman),
            "http://h:1/bq/lista.txtnn");
  EXPECT_EQ(PracticeTextAddress(endpoints, TextLanguage::kEnglish, 3),
            "http://h:1/bq/szoveg03.bina");
  EXPECT_EQ(CompetitionTextAddress(endpoints, TextLanguage::kEnglish),
            "http://h:1/bq/szoveg41.binf");
  EXPECT_EQ(CompetitionTextAddress(endpoints, TextLanguage::kGerman),
            "http://h:1/bq/szoveg51.binf");
}

#if defined(BILLORA_SERVER_BIN) && defined(BILLORA_SAMPLE_CONTENT)

class RealServerFetch : public FetchTest {
 protected:
  // Starts a fresh server process on the sample content, with its data under the test folder.
  // Endpoints are then derived from the address the server listens on.
  RealServerFetch()
      : real_(test::StartFreshServer(BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
                                     folder_)),
        endpoints_(*EndpointsForBase(real_->Base())) {}

  // Declared before endpoints_, whose initialiser reads this server's base address.
  std::unique_ptr<test::ServerProcess> real_;
  StoredEndpoints endpoints_;
};

// One session runs through the categories, the version check, the Hungarian practice list and the
// twelfth shown practice text. The single long pause of 100 follows the successful category
// download.
TEST_F(RealServerFetch, CategoriesVersionAndAPracticeText) {
  ASSERT_TRUE(real_->Running());
  const CategoryListFetch categories =
      FetchCategoryList(channel_, endpoints_, WorkFile());
  ASSERT_EQ(categories.outcome, FetchOutcome::kOk);
  ASSERT_EQ(categories.table.size(), 6u);
  EXPECT_EQ(categories.table[0],
            (CategoryEntry{10, "teszt", "Teszt (10 perc)"}));
  EXPECT_EQ(categories.table[5],
            (CategoryEntry{30, "PROF", U("Hivatásos gépíró")}));
  EXPECT_EQ(recorder_.statuses,
            std::vector<std::string>{kDownloadSucceededText});
  EXPECT_EQ(recorder_.LongPauses(), std::vector<int>{100});

  RunVersionCheck(channel_, endpoints_, WorkFile());
  EXPECT_EQ(recorder_.statuses.back(), U("Verziószám 2.8.2 rendben"));
  EXPECT_TRUE(recorder_.boxes.empty());

  const PracticeListFetch practice = FetchPracticeList(
      channel_, endpoints_, WorkFile(), TextLanguage::kHungarian);
  ASSERT_EQ(practice.outcome, FetchOutcome::kOk);
  const std::vector<std::string> titles = practice.list.ShownTitles();
  ASSERT_EQ(titles.size(), 12u);
  EXPECT_EQ(titles[0], "A reggeli piac");
  EXPECT_EQ(titles[11], U("A város éjjel"));

  // Shown index 11 is first turned into the text number that the address needs.
  const CopyTextFetch text = FetchCopyTextPackage(
      channel_,
      PracticeTextAddress(endpoints_, TextLanguage::kHungarian,
                          PracticeTextNumber(practice.list, 11)),
      WorkFile());
  ASSERT_EQ(text.outcome, FetchOutcome::kOk) << text.damage;
  ASSERT_GE(text.payload.size(), 2u);
  EXPECT_EQ(text.payload[0], U("A város éjjel"));
  EXPECT_EQ(text.payload[1].substr(0, 11), U("*Éjfél után"));
  EXPECT_EQ(recorder_.statuses.back(), kDownloadSucceededText);
  // The second payload line starts with an asterisk, while the analysed stream starts at the text
  // itself.
  const DownloadedText downloaded = AnalyseDownloadedText(text.payload, 65);
  EXPECT_EQ(downloaded.etalon.stream.substr(0, 10), U("Éjfél után"));
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

// With a program version of 3.0, the server's 2.8 fails the check. This gives a checking status,
// then the installed-version status, and one warning box naming both versions.
TEST_F(RealServerFetch, TheVersionWarningNamesBothVersions) {
  ASSERT_TRUE(real_->Running());
  RunVersionCheck(channel_, endpoints_, WorkFile(), "3.0");
  EXPECT_EQ(recorder_.statuses, (std::vector<std::string>{
                                    U("Verziószám ellernőrzése..."),
                                    U("A telepített program verziója: 3.0")}));
  EXPECT_EQ(
      recorder_.boxes,
      (std::vector<testing::Box>{
          {BoxKind::kWarning, U("\r\nA telepített program verziója: 3.0\r\n\r\n"
                                "A legfrissebb verzió: 2.8\r\n")}}));
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(RealServerFetch, CompetitionTextsAndOtherLanguages) {
  ASSERT_TRUE(real_->Running());
  // The English and German lists each show three titles. The English competition text's first line
  // must equal the first line of its source file in the sample content, converted to code page
  // 1250.
  for (TextLanguage language :
       {TextLanguage::kEnglish, TextLanguage::kGerman}) {
    const PracticeListFetch practice =
        FetchPracticeList(channel_, endpoints_, WorkFile(), language);
    ASSERT_EQ(practice.outcome, FetchOutcome::kOk);
    EXPECT_EQ(practice.list.ShownTitles().size(), 3u);
  }
  const CopyTextFetch english = FetchCopyTextPackage(
      channel_, CompetitionTextAddress(endpoints_, TextLanguage::kEnglish),
      WorkFile());
  ASSERT_EQ(english.outcome, FetchOutcome::kOk) << english.damage;
  std::ifstream in(fs::path(BILLORA_SAMPLE_CONTENT) / "competition/angol.txt",
                   std::ios::binary);
  std::string first_line;
  std::getline(in, first_line);
  EXPECT_EQ(english.payload[0], Utf8ToCp1250(first_line));
}

TEST_F(RealServerFetch, ATextThatIsNotThereIsAFailedDownload) {
  ASSERT_TRUE(real_->Running());
  // Text 13 is absent on the sample server. The refresh failure status comes before the download
  // failure, with one long pause of 2000.
  const CopyTextFetch text = FetchCopyTextPackage(
      channel_, PracticeTextAddress(endpoints_, TextLanguage::kHungarian, 13),
      WorkFile());
  EXPECT_EQ(text.outcome, FetchOutcome::kDownloadFailed);
  EXPECT_EQ(recorder_.statuses, (std::vector<std::string>{
                                    kRefreshFailedText, kDownloadFailedText}));
  EXPECT_EQ(recorder_.LongPauses(), std::vector<int>{2000});
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

#endif

// Loopback servers answering each resource as a test sets it.
class LoopbackFetch : public FetchTest {
 protected:
  void SetUp() override {
    // Every /bq/ request is counted and answered from bodies_ by the name after /bq/. cut_body_
    // overrides this for the text package, and fail_first_ overrides it for the very first
    // request.
    server_.server().Get(R"(/bq/(.*))", [this](const httplib::Request& req,
                                               httplib::Response& res) {
      ++requests_;
      const std::string path = req.matches[1];
      if (path == "szoveg01.binf" && cut_body_) {
        // Announces a 100000-byte body, writes two bytes, then stops, so the client sees the
        // connection end mid-body.
        res.set_content_provider(
            100000, "application/octet-stream",
            [](std::size_t, std::size_t, httplib::DataSink& sink) {
              sink.write("x\x9c", 2);
              return false;
            });
        return;
      }
      // Only the test's first request fails with 500, which the category fetch reports as a failed
      // cache refresh before its real download.
      if (fail_first_ && requests_ == 1) {
        res.status = 500;
        return;
      }
      const auto found = bodies_.find(path);
      // Unknown names get a 404 with an HTML page.
      if (found == bodies_.end()) {
        res.status = 404;
        res.set_content("<html><body>Not found</body></html>", "text/html");
        return;
      }
      res.set_content(found->second, "application/octet-stream");
    });
    // The handler is registered before Start, so the very first request is answered by it.
    server_.Start();
    endpoints_ = *EndpointsForBase(server_.Base());
  }

  std::string TextAddress() const {
    return PracticeTextAddress(endpoints_, TextLanguage::kHungarian, 1);
  }

  StoredEndpoints endpoints_;
  std::map<std::string, std::string> bodies_;
  // Atomic because handler calls may run on the server's own threads.
  std::atomic<int> requests_{0};
  bool fail_first_ = false;
  bool cut_body_ = false;
};

TEST_F(LoopbackFetch, AMissingCategoryListIsAFailedDownload) {
  // Nothing is served, so both requests get a 404. The refresh failure comes first, then the
  // download failure, with a pause of 2000.
  const CategoryListFetch fetch =
      FetchCategoryList(channel_, endpoints_, WorkFile());
  EXPECT_EQ(fetch.outcome, FetchOutcome::kDownloadFailed);
  EXPECT_EQ(recorder_.statuses,
            (std::vector<std::string>{kCategoryRefreshFailedText,
                                      kDownloadFailedText}));
  EXPECT_EQ(recorder_.statuses[0], U("Gyorsítótár frissítés sikertelen..."));
  EXPECT_EQ(recorder_.statuses[1], U("Letöltés sikertelen"));
  EXPECT_EQ(recorder_.LongPauses(), std::vector<int>{2000});
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(LoopbackFetch, AFailedCacheRefreshDoesNotStopTheDownload) {
  // The first request fails with 500 and the second gets the list. This shows as a refresh failure
  // with a 2000 pause, then success with a 100 pause.
  fail_first_ = true;
  bodies_["lista.txt27"] = "10;T;Teszt\r\n";
  const CategoryListFetch fetch =
      FetchCategoryList(channel_, endpoints_, WorkFile());
  EXPECT_EQ(fetch.outcome, FetchOutcome::kOk);
  EXPECT_EQ(recorder_.statuses,
            (std::vector<std::string>{kCategoryRefreshFailedText,
                                      kDownloadSucceededText}));
  EXPECT_EQ(recorder_.LongPauses(), (std::vector<int>{2000, 100}));
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(LoopbackFetch, ListsWithoutAnEntryAreEmpty) {
  // A category list opening with "end" and a practice list of only blank lines both give
  // kListEmpty, each with its own status text.
  bodies_["lista.txt27"] = "end\r\n10;T;Teszt\r\n";
  bodies_["lista.txtaa"] = "\r\n\r\n";
  const CategoryListFetch categories =
      FetchCategoryList(channel_, endpoints_, WorkFile());
  EXPECT_EQ(categories.outcome, FetchOutcome::kListEmpty);
  EXPECT_EQ(recorder_.statuses.back(), U("Lista letöltése sikertelen"));
  const PracticeListFetch practice = FetchPracticeList(
      channel_, endpoints_, WorkFile(), TextLanguage::kEnglish);
  EXPECT_EQ(practice.outcome, FetchOutcome::kListEmpty);
  EXPECT_EQ(recorder_.statuses.back(), kListEmptyText);
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(LoopbackFetch, APracticeListKeepsItsEmptyLinesInPlace) {
  // The empty second title keeps its place in titles, and shown index 1 still gives text number 2.
  bodies_["lista.txtnn"] = "Erster Text\r\n\r\nZweiter Text\r\n";
  const PracticeListFetch practice = FetchPracticeList(
      channel_, endpoints_, WorkFile(), TextLanguage::kGerman);
  ASSERT_EQ(practice.outcome, FetchOutcome::kOk);
  EXPECT_EQ(practice.list.titles,
            (std::vector<std::string>{"Erster Text", "", "Zweiter Text"}));
  EXPECT_EQ(PracticeTextNumber(practice.list, 1), 2);
}

struct DamageCase {
  const char* name;
  std::string body;
};

TEST_F(LoopbackFetch, WhatIsNotASoundPackageIsDamaged) {
  std::string wrong_sum = *EncodePackageText({"Cim", "*Szoveg"});
  // Searching back from three characters before the end skips the final CRLF and finds the one
  // before the check line. The check line is then replaced with a number that will not match.
  wrong_sum.replace(wrong_sum.rfind("\r\n", wrong_sum.size() - 3) + 2,
                    std::string::npos, "12345\r\n");
  // The cases are an error page, a checksum mismatch, an empty body and a zlib stream cut after 12
  // bytes. Each one downloads but fails as a package.
  const DamageCase cases[] = {
      {"an error page", "<html><body>Hiba t\xF6rt\xE9nt</body></html>"},
      {"a wrong checksum", DeflateZlib(wrong_sum)},
      {"an empty answer", ""},
      {"a cut zlib stream", DeflateZlib(wrong_sum).substr(0, 12)},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    bodies_["szoveg01.binf"] = c.body;
    // Cleared so that statuses.back() refers to this case's download alone.
    recorder_.statuses.clear();
    const CopyTextFetch fetch =
        FetchCopyTextPackage(channel_, TextAddress(), WorkFile());
    EXPECT_EQ(fetch.outcome, FetchOutcome::kPackageDamaged);
    EXPECT_TRUE(fetch.payload.empty());
    EXPECT_FALSE(fetch.damage.empty());
    // The transfer itself succeeded; the damage shows only in outcome and damage, not as a failed
    // download.
    EXPECT_EQ(recorder_.statuses.back(), kDownloadSucceededText);
    EXPECT_TRUE(LeftInWorkFolder().empty());
  }
  EXPECT_EQ(std::string(kDamagedFileMessage), U("A letöltött fájl sérült"));
}

TEST_F(LoopbackFetch, ACheckLineThatIsNoNumberPasses) {
  std::string text = *EncodePackageText({"Cim", "*Szoveg"});
  // Replaces the check line, found the same way as above, with a word. A check line that is not a
  // number is not compared, so the package passes with its two lines.
  text.replace(text.rfind("\r\n", text.size() - 3) + 2, std::string::npos,
               "nincs\r\n");
  bodies_["szoveg01.binf"] = DeflateZlib(text);
  const CopyTextFetch fetch =
      FetchCopyTextPackage(channel_, TextAddress(), WorkFile());
  ASSERT_EQ(fetch.outcome, FetchOutcome::kOk);
  EXPECT_EQ(fetch.payload, (std::vector<std::string>{"Cim", "*Szoveg"}));
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(LoopbackFetch, ASoundPackageWithEmptyLinesKeepsThemInPlace) {
  // Empty lines inside a sound package keep their positions after decoding.
  bodies_["szoveg01.binf"] = *BuildPackage({"Cim", "", "*Elso", "", "Masodik"});
  const CopyTextFetch fetch =
      FetchCopyTextPackage(channel_, TextAddress(), WorkFile());
  ASSERT_EQ(fetch.outcome, FetchOutcome::kOk);
  EXPECT_EQ(fetch.payload,
            (std::vector<std::string>{"Cim", "", "*Elso", "", "Masodik"}));
}

TEST_F(LoopbackFetch, AServerThatStopsMidBodyLeavesNoFile) {
  // The body cut after two bytes must count as a failed download and leave no partial file.
  cut_body_ = true;
  const CopyTextFetch fetch =
      FetchCopyTextPackage(channel_, TextAddress(), WorkFile());
  EXPECT_EQ(fetch.outcome, FetchOutcome::kDownloadFailed);
  EXPECT_EQ(recorder_.statuses.back(), kDownloadFailedText);
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(LoopbackFetch, ANewDownloadReplacesAnOldFile) {
  // A stale companion file from an earlier run must not leak into the new table, which holds only
  // the downloaded entry.
  std::ofstream(CompanionFile(WorkFile(), ".dat")) << "old;list\r\n";
  bodies_["lista.txt27"] = "5;N;Uj\r\n";
  const CategoryListFetch fetch =
      FetchCategoryList(channel_, endpoints_, WorkFile());
  ASSERT_EQ(fetch.outcome, FetchOutcome::kOk);
  EXPECT_EQ(fetch.table, (CategoryTable{{5, "N", "Uj"}}));
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

TEST_F(LoopbackFetch, AFailedVersionDownloadIsSilent) {
  // The version file gets a 404, so the checking status and the refresh failure appear but no box.
  // FetchVersionFile then returns no value.
  RunVersionCheck(channel_, endpoints_, WorkFile());
  EXPECT_EQ(recorder_.statuses,
            (std::vector<std::string>{kVersionCheckText, kRefreshFailedText}));
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_FALSE(FetchVersionFile(channel_, endpoints_, WorkFile()).has_value());
}

}  // namespace
}  // namespace billora
