// The manual upload of a stored work package: the rules on its name, size
// and receipts, the preview, and the send against the real billora-server
// and against an upload page that never confirms.

#include "engine/online/manual_upload.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/online/address_scrambling.h"
#include "engine/online/channel_texts.h"
#include "engine/online/down_check.h"
#include "engine/online/manual_upload_texts.h"
#include "engine/online/upload_proof.h"
#include "engine/online/work_package.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Package and message texts are CP1250; converting them lets the expected strings be written as
// UTF-8 literals.
std::string Utf8(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }

TEST(ManualUploadTarget, KindAndIdComeFromThePackagesName) {
  struct Row {
    const char* path;
    bool competition;
    const char* id;
  };
  // Per the rows: an id starting "GY-" marks a practice package, and other ids mark a competition.
  // A writer name may itself contain hyphens, the extension is matched in either case, and a name
  // with no id yields an empty id counted as competition.
  const Row rows[] = {
      {"/home/a/Ruzide Zeze-GY-12345678.BIN", false, "GY-12345678"},
      {"/home/a/Ruzide Zeze-GY-12345678.bin", false, "GY-12345678"},
      {"/home/a/Kis Anna-AB12CD.BIN", true, "AB12CD"},
      {"/home/a/Nagy-Kis Anna-Q1W2E3.bin", true, "Q1W2E3"},
      {"x.BIN", true, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ManualUploadTargetOf(row.path),
              (ManualUploadTarget{row.competition, row.id}))
        << row.path;
  }
}

// The receipt name is the id reversed character by character, plus the extension, inside root. An
// empty id, or one holding "..", a slash, a backslash or a drive colon, yields an empty path
// instead of a file outside root.
TEST(ManualUploadReceipt, IsNamedAfterTheReversedId) {
  const fs::path root = "/data";
  EXPECT_EQ(ReversedUploadId("GY-12345678"), "87654321-YG");
  EXPECT_EQ(ManualReceiptFile(root, "GY-12345678", ".dat"),
            root / "87654321-YG.dat");
  EXPECT_EQ(ManualReceiptFile(root, "AB12CD", ".bak"), root / "DC21BA.bak");
  for (const char* id : {"", "..", "a/b", "x\\..", "c:"}) {
    EXPECT_TRUE(ManualReceiptFile(root, id, ".dat").empty()) << id;
  }
}

TEST(ManualUploadSize, OnlyPackagesOf200To30000BytesGo) {
  struct Row {
    std::uintmax_t size;
    const char* warning;  // UTF-8; null for none
  };
  // Sizes from 200 to 30000 bytes inclusive give no warning. Otherwise the size is shown in KB
  // rounded up: 199 gives 1, 30001 gives 30, 40960 gives exactly 40 and 40961 gives 41.
  const Row rows[] = {
      {199, "\r\nA feltöltendő fájl mérete: 1 KB\r\n\r\n"},
      {0, "\r\nA feltöltendő fájl mérete: 0 KB\r\n\r\n"},
      {200, nullptr},
      {30000, nullptr},
      {30001, "\r\nA feltöltendő fájl mérete: 30 KB\r\n\r\n"},
      {40960, "\r\nA feltöltendő fájl mérete: 40 KB\r\n\r\n"},
      {40961, "\r\nA feltöltendő fájl mérete: 41 KB\r\n\r\n"},
  };
  for (const Row& row : rows) {
    const std::optional<std::string> warning = PackageSizeWarning(row.size);
    if (row.warning == nullptr) {
      EXPECT_FALSE(warning) << row.size;
    } else {
      ASSERT_TRUE(warning) << row.size;
      EXPECT_EQ(Utf8(*warning), row.warning);
    }
  }
}

// Builds the lines of a package with an empty first line, so the entry at index k reads "sor k+1"
// and its text matches its line number.
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines = {""};
  for (int i = 2; i <= count; ++i) lines.push_back("sor " + std::to_string(i));
  return lines;
}

// Expected preview: lines from..to, each ended by CRLF, then "....".
std::string Preview(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "sor " + std::to_string(i) + "\r\n";
  return text + "....";
}

TEST(ManualUploadPreview, EndsAtLine17FourLinesAfterTheFinishOrAtTheEnd) {
  EXPECT_EQ(ManualUploadPreview(NumberedLines(30)), Preview(2, 17));
  EXPECT_EQ(ManualUploadPreview(NumberedLines(17)), Preview(2, 17));
  EXPECT_EQ(ManualUploadPreview(NumberedLines(6)), Preview(2, 6));
  EXPECT_EQ(ManualUploadPreview({""}), "....");

  std::vector<std::string> finished = NumberedLines(30);
  finished[4] = "sor 5 Dolgozat befejezve: 9:10:02";
  EXPECT_EQ(ManualUploadPreview(finished),
            "sor 2\r\nsor 3\r\nsor 4\r\nsor 5 Dolgozat befejezve: "
            "9:10:02\r\nsor 6\r\nsor 7\r\nsor 8\r\nsor 9\r\n....");

  std::vector<std::string> late = NumberedLines(30);
  late[14] = "Dolgozat befejezve:";
  std::string expected = Preview(2, 17);
  // "sor 15" is six characters long, exactly the text being swapped for the finish line.
  expected.replace(expected.find("sor 15"), 6, "Dolgozat befejezve:");
  EXPECT_EQ(ManualUploadPreview(late), expected);
}

TEST(ManualUploadPackage, UnpacksToNamePreviewAndMessage) {
  const test::ScratchFolder scratch("billora-manual");
  const fs::path& folder = scratch.path();
  const std::vector<std::string> lines = {"", "123 le\xFCt\xE9s", "",
                                          "Kis \xC1rp\xE1"
                                          "d (GY-1)-magyar-KOZ"};
  const fs::path package = folder / "p.BIN";
  std::ofstream(package, std::ios::binary) << WorkPackageFileContent(lines);

  // Unpacking gives back the lines, the name (the last line) and the message (every line followed
  // by CRLF, so the empty first line becomes a leading CRLF). It also gives the preview, which
  // starts after that first line.
  const Expected<ManualUploadPackage> unpacked = UnpackManualUpload(package);
  ASSERT_TRUE(unpacked) << unpacked.error();
  EXPECT_EQ(unpacked->lines, lines);
  EXPECT_EQ(unpacked->name, lines.back());
  EXPECT_EQ(unpacked->message,
            "\r\n123 le\xFCt\xE9s\r\n\r\nKis \xC1rp\xE1"
            "d (GY-1)-magyar-KOZ\r\n");
  EXPECT_EQ(unpacked->preview,
            "123 le\xFCt\xE9s\r\n\r\nKis \xC1rp\xE1"
            "d (GY-1)-magyar-KOZ\r\n....");

  // One byte changed inside the stream: the package no longer inflates.
  std::string bytes = ReadAll(package);
  // XOR with the nonzero 0x5A always changes the byte; the unpack error must begin with
  // kUnpackErrorPrefix.
  bytes[bytes.size() / 2] ^= 0x5A;
  std::ofstream(package, std::ios::binary | std::ios::trunc) << bytes;
  const Expected<ManualUploadPackage> tampered = UnpackManualUpload(package);
  ASSERT_FALSE(tampered);
  EXPECT_EQ(tampered.error().rfind(kUnpackErrorPrefix, 0), 0u)
      << tampered.error();
}

TEST(ManualUploadTexts, ReadAsTheUserSeesThem) {
  EXPECT_EQ(Utf8(RepeatUploadQuestion("AB12CD", "2024.03.15. 9:10:02",
                                      "/home/a/Kis Anna-AB12CD.BIN")),
            "\r\nA kijelölt munka már fel lett töltve, azonosítója: AB12CD"
            "\r\n\r\nA teljes munka feltöltésének időpontja: 2024.03.15. "
            "9:10:02\r\n\r\nHa ismét megkísérli a feltöltést, kattintson az "
            "IGEN-re\r\n\r\nHa a feltöltés újra sikertelen, ezt a fájlt\r\n"
            "kell továbbitania a verseny szervezőjének:\r\n\r\n"
            "/home/a/Kis Anna-AB12CD.BIN\r\n");
  EXPECT_EQ(Utf8(UploadedTwiceWarning("AB12CD")),
            "\r\nA kijelölt munka már kétszer fel lett töltve, azonosítója: "
            "AB12CD\r\n\r\nHa szükséges, a BIN fájl emailben is továbbitható "
            "a verseny szervezőjének:\r\n");
  EXPECT_EQ(Utf8(NoErrorLogMessage("/home/a/")),
            "/home/a/ mappában nem található bejegyzés feltöltési hibáról.");
  EXPECT_EQ(Utf8(ErrorLogCountMessage("/home/a/", 3)),
            "/home/a/ mappában 3\r\nbejegyzés található feltöltési hibáról.");
  const std::pair<const char*, const char*> constants[] = {
      {kManualUploadCaption, "Adja meg a nevét vagy az azonosítóját"},
      {kManualUploadPrompt,
       "Versenyfeladtnál az azonosítót kell megadni, gyakorlásnál a nevet."},
      {kManualUploadDefault, "Név ill. azonosító"},
      {kManualUploadConfirmPrefix, "\r\nFeltöltendő: \r\n\r\n"},
      {kManualUploadingText, "Kézi feltöltés.."},
      {kManualUploadOkFirstText, "Kézi feltöltés......OK"},
      {kManualUploadOkSecondText, "Kézi feltöltés.......OK"},
      {kManualUploadFailedText, "Hiba! Kézi feltöltés sikertelen"},
      {kManualUploadDoneMessage,
       "\r\nA munka kézi feltöltése \"látszólag\" eredményes volt.\r\n"
       "Ellemőrizze az eredményjegyzékben 2-4 perc múlve!\r\n"},
      {kLwFormCaption, "Gyakorló- vagy versenyfeladat feltöltése"},
      {kMyDocumentsButton, "Az én dokumentumaim"},
      {kBrowseFoldersButton, "Mappák tallózása"},
      {kChooseCandidateMessage,
       "\r\nElőbb ki kell jelölni egy mai vagy tegnapi dátumú BIN-fájlt\r\n"},
      {kUploadItButton, "Feltöltöm"},
      {kCancelButton, "Mégse"},
      {kUploadAgainButton, "Feltöltés ismét"},
  };
  // Each pair is a CP1250 constant and its expected UTF-8 reading.
  for (const auto& [text, utf8] : constants) EXPECT_EQ(Utf8(text), utf8);
}

TEST(ManualUploadCandidate, IsABinFileOfTodayOrYesterday) {
  struct Row {
    const char* type;
    const char* modified;
    bool candidate;
  };
  // A file is a candidate only when its type text equals the BIN type text and its modification
  // stamp begins with today's or yesterday's date as passed in. The day before yesterday and other
  // types are rejected.
  const Row rows[] = {
      {"BIN f\xE1jl", "2024. 03. 15. 9:10:02", true},
      {"BIN f\xE1jl", "2024. 03. 14. 23:59:59", true},
      {"BIN f\xE1jl", "2024. 03. 13. 9:10:02", false},
      {"BINARY", "2024. 03. 15. 9:10:02", false},
      {"Sz\xF6vegdokumentum", "2024. 03. 15. 9:10:02", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsUploadCandidate(row.type, row.modified, "2024. 03. 15.",
                                "2024. 03. 14."),
              row.candidate)
        << row.type << " " << row.modified;
  }
}

TEST(UploadErrorLogs, AreTheHibaTextFilesLastToFirst) {
  const test::ScratchFolder scratch("billora-hiba");
  const fs::path& folder = scratch.path();
  // A directory whose name looks like a log must not be listed, so only files count.
  fs::create_directories(folder / "_Hiba-mappa.txt");
  for (const char* name : {"_Hiba-20240315_9-10-02_Kis Anna-GY-1.txt",
                           "_Hiba-verseny_20240316_8-00-00_Nagy Bea-AB12CD.txt",
                           "_Hiba-20240314_7-00-00_Kis Anna-GY-2.TXT",
                           "_Hiba-x.rtf", "jegyzet.txt", "Hiba-20240314.txt"}) {
    std::ofstream(folder / name) << "x";
  }
  // Only names beginning "_Hiba-" and ending in .txt (in either case) are listed. The expected
  // order puts the 0316 log first, then 0315, then 0314. A folder that does not exist gives an
  // empty list.
  EXPECT_EQ(UploadErrorLogNames(folder),
            (std::vector<fs::path>{
                "_Hiba-verseny_20240316_8-00-00_Nagy Bea-AB12CD.txt",
                "_Hiba-20240315_9-10-02_Kis Anna-GY-1.txt",
                "_Hiba-20240314_7-00-00_Kis Anna-GY-2.TXT"}));
  EXPECT_TRUE(UploadErrorLogNames(folder / "nincs").empty());
}

TEST(UploadErrorLogs, AnUploadThatGotThroughTakesOnlyItsOwnAlong) {
  const test::ScratchFolder scratch("billora-hiba");
  const fs::path& folder = scratch.path();
  for (const char* name : {"_Hiba-20240315_9-10-02_Kis Anna-GY-1.txt",
                           "_Hiba-20240316_9-10-02_Kis Anna-GY-1.TXT",
                           "_Hiba-20240315_9-10-02_Kis Anna-GY-12.txt",
                           "_Hiba-verseny_20240316_8-00-00_Nagy Bea-AB12CD.txt",
                           "jegyzet-GY-1.txt"}) {
    std::ofstream(folder / name) << "x";
  }
  // Only logs ending in "-GY-1" before the extension go. "-GY-12" is not a match, and neither is a
  // file outside the "_Hiba-" pattern.
  RemoveUploadErrorLogs(folder, "GY-1");
  EXPECT_EQ(UploadErrorLogNames(folder),
            (std::vector<fs::path>{
                "_Hiba-verseny_20240316_8-00-00_Nagy Bea-AB12CD.txt",
                "_Hiba-20240315_9-10-02_Kis Anna-GY-12.txt"}));
  EXPECT_TRUE(fs::exists(folder / "jegyzet-GY-1.txt"));
  // An empty id removes nothing; the two remaining logs stay.
  RemoveUploadErrorLogs(folder, "");
  EXPECT_EQ(UploadErrorLogNames(folder).size(), 2u);
}

// A package of a practice writing of the sample text, as the program
// writes it after the evaluation.
class ManualSendTest : public ::testing::Test {
 protected:
  ManualSendTest() : ManualSendTest("Ruzide Zeze", "GY-12345678", false) {}
  // Builds a real package: the sample work is evaluated against the sample etalon and packed with
  // its name line. It is written as writer-id.BIN so ManualUploadTargetOf reads the same id and
  // kind back from the path.
  ManualSendTest(const char* writer, const char* id, bool competition) {
    fs::create_directories(folder_ / "data");
    fs::create_directories(folder_ / "server");
    const auto sample = [](const char* name) {
      // The sample files are UTF-8 on disk; the program's texts are CP1250 with normalized line
      // ends.
      return NormalizeLineEnds(Utf8ToCp1250(
          ReadAll(fs::path(BILLORA_TEST_DATA) / "../../samples" / name)));
    };
    StoredEvaluationOptions options;
    options.minutes = 10;
    const Evaluation evaluation =
        EvaluateStoredWork(sample("work.txt"), sample("etalon.txt"), options);
    WorkPackageInput input;
    input.preliminary_result = evaluation.score.preliminary_result;
    input.work_text = sample("work.txt");
    input.editor_text = sample("work.txt");
    input.minutes = 10;
    input.name_line = PackageNameLine(writer, id, competition,
                                      CopyTextLanguage::kHungarian, "KOZ");
    package_ = folder_ / (std::string(writer) + "-" + id + ".BIN");
    std::ofstream(package_, std::ios::binary)
        << WorkPackageFileContent(WorkPackageLines(input));
  }
  // UploadChannel and ManualUpload are built from settings_ here, so settings_ must be filled
  // before this is called. ManualUpload sends through the UploadChannel just made.
  void Connect(const std::string& catalogue) {
    uploads_ = std::make_unique<UploadChannel>(
        channel_, browser_, dial_, settings_,
        UploadEnvironment{catalogue, folder_ / "Temp.RTF", folder_ / "data"},
        UploadHooks{});
    manual_ = std::make_unique<ManualUpload>(
        *uploads_, channel_, browser_, dial_, settings_,
        UploadEnvironment{catalogue, folder_ / "Temp.RTF", folder_ / "data"});
  }

  // DownCheck against the fresh server fills the online settings that Connect needs. The recorder
  // is cleared afterwards, so assertions see only what Send shows.
  void StartServer(std::unique_ptr<test::ServerProcess>& server) {
    server = test::StartFreshServer(BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
                                    folder_ / "server");
    ASSERT_TRUE(server->Running());
    const StoredEndpoints endpoints = *EndpointsForBase(server->Base());
    OnlineState online;
    ASSERT_TRUE(
        DownCheck(channel_, dial_, endpoints, folder_ / "Temp.RTF", online));
    settings_ = online.settings;
    Connect(DescrambleAddress(endpoints.catalogue));
    recorder_.statuses.clear();
    recorder_.boxes.clear();
  }

  // The fixed now_text makes the receipt's content predictable. The receipt path comes from the
  // reversed id, so its extension chooses between the first (.dat) and the second (.bak) attempt
  // file.
  ManualSendResult Send(const std::string& receipt_extension,
                        const std::string& upload_key = {}) {
    const Expected<ManualUploadPackage> unpacked = UnpackManualUpload(package_);
    EXPECT_TRUE(unpacked) << unpacked.error();
    const ManualUploadTarget target = ManualUploadTargetOf(package_.string());
    ManualSendRequest request;
    request.competition = target.competition;
    request.upload_key = upload_key;
    request.name = unpacked->name;
    request.message = unpacked->message;
    request.receipt = ManualReceiptFile(folder_ / "data", target.upload_id,
                                        receipt_extension);
    request.now_text = [] { return std::string("2024.03.16. 8:00:00"); };
    return manual_->Send(request);
  }

  // Members are built in declaration order. folder_ refers to scratch_'s path, and the waiter,
  // channel and browser use session_ and recorder_, so these lines must keep this order.
  test::ScratchFolder scratch_{"billora-manual-send"};
  const fs::path& folder_ = scratch_.path();
  fs::path package_;
  testing::ChannelRecorder recorder_;
  HttpSession session_;
  Waiter waiter_{recorder_.Pause(), &session_};
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
  FormBrowser browser_{session_};
  PermanentConnection dial_;
  OnlineSettings settings_;
  std::unique_ptr<UploadChannel> uploads_;
  std::unique_ptr<ManualUpload> manual_;
};

// An empty string stands for a failed request.
std::string Board(const test::ServerProcess& server, const char* board) {
  httplib::Client client("127.0.0.1", server.port());
  const httplib::Result page = client.Get(board);
  return page ? page->body : std::string();
}

// The search resumes one character after each match, so overlapping occurrences are counted too.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(ManualSendTest, LandsOnceOnThePracticeBoardEvenWhenSentTwice) {
  test::ServerProcess server(test::FreshServerSetup(
      BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, folder_ / "server"));
  server.Start();
  ASSERT_TRUE(server.Running());
  const StoredEndpoints endpoints = *EndpointsForBase(server.Base());
  OnlineState online;
  ASSERT_TRUE(
      DownCheck(channel_, dial_, endpoints, folder_ / "Temp.RTF", online));
  settings_ = online.settings;
  Connect(DescrambleAddress(endpoints.catalogue));
  recorder_.statuses.clear();
  const auto board = [&] {
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result page = client.Get("/eredmenyek/gyakorlas");
    return page ? page->body : std::string();
  };

  EXPECT_EQ(Send(".dat"), ManualSendResult::kConfirmed);
  EXPECT_TRUE(recorder_.Showed(kManualUploadingText));
  EXPECT_TRUE(recorder_.Showed(kManualUploadOkFirstText) ||
              recorder_.Showed(kManualUploadOkSecondText));
  // The receipt holds the send time with CRLF, under the reversed id "87654321-YG".
  EXPECT_EQ(ReadAll(folder_ / "data/87654321-YG.dat"),
            "2024.03.16. 8:00:00\r\n");
  EXPECT_EQ(Count(board(), "<td>Ruzide Zeze</td>"), 1u) << board();

  // The second send is confirmed and writes the .bak receipt, yet the board still shows a single
  // row for the writer.
  EXPECT_EQ(Send(".bak"), ManualSendResult::kConfirmed);
  EXPECT_TRUE(fs::exists(folder_ / "data/87654321-YG.bak"));
  EXPECT_EQ(Count(board(), "<td>Ruzide Zeze</td>"), 1u) << board();
}

class CompetitionManualSendTest : public ManualSendTest {
 protected:
  CompetitionManualSendTest() : ManualSendTest("Kis Anna", "VA1234", true) {}
};

TEST_F(CompetitionManualSendTest, LandsOnlyWithTheContestantsProof) {
  std::unique_ptr<test::ServerProcess> server;
  StartServer(server);
  ASSERT_TRUE(server);

  // Without a proof, and with one under another contestant's key, the
  // competition page refuses: the receipt counts the attempt all the same.
  EXPECT_EQ(Send(".dat"), ManualSendResult::kNotConfirmed);
  // A key derived for another id is refused like no key at all.
  EXPECT_EQ(Send(".dat", DeriveUploadKey("VB2025", "korte")),
            ManualSendResult::kNotConfirmed);
  EXPECT_EQ(recorder_.statuses.back(), kManualUploadFailedText);
  // "4321AV" is "VA1234" reversed; the refused attempts still wrote this receipt.
  EXPECT_TRUE(fs::exists(folder_ / "data/4321AV.dat"));
  EXPECT_EQ(Count(Board(*server, "/eredmenyek/verseny"), "Kis Anna"), 0u);

  // With the key derived from the contestant's own id, the same package is accepted and appears
  // once on the competition board.
  EXPECT_EQ(Send(".bak", DeriveUploadKey("VA1234", "alma5")),
            ManualSendResult::kConfirmed);
  EXPECT_EQ(Count(Board(*server, "/eredmenyek/verseny"), "<td>Kis Anna</td>"),
            1u)
      << Board(*server, "/eredmenyek/verseny");
}

TEST_F(ManualSendTest, AStoppedServerSendsNothingAndWritesNoReceipt) {
  test::ServerProcess server(test::FreshServerSetup(
      BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, folder_ / "server"));
  server.Start();
  ASSERT_TRUE(server.Running());
  const StoredEndpoints endpoints = *EndpointsForBase(server.Base());
  OnlineState online;
  ASSERT_TRUE(
      DownCheck(channel_, dial_, endpoints, folder_ / "Temp.RTF", online));
  settings_ = online.settings;
  Connect(DescrambleAddress(endpoints.catalogue));
  // The server stops after the settings are read, so the send itself finds no server: it reports
  // kNotSent, writes no receipt and shows no box or uploading status.
  server.Stop();
  recorder_.boxes.clear();

  EXPECT_EQ(Send(".dat"), ManualSendResult::kNotSent);
  EXPECT_FALSE(fs::exists(folder_ / "data/87654321-YG.dat"));
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_FALSE(recorder_.Showed(kManualUploadingText));
}

TEST_F(ManualSendTest, AnUnconfirmedAnswerStillWritesTheReceipt) {
  testing::LoopbackServer server;
  std::vector<std::string> names;
  // The list file is served at the catalogue address with "aa" appended, while Connect receives
  // the address without the suffix.
  server.server().Get("/bq/lista.txtaa",
                      [](const httplib::Request&, httplib::Response& res) {
                        res.set_content("lista", "text/plain");
                      });
  server.server().Get(
      "/up/verseny.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            "<html><body><form method=post action=take.php><input name=email>"
            "<input name=name><textarea name=message></textarea></form>"
            "</body></html>",
            "text/html; charset=utf-8");
      });
  server.server().Post("/up/take.php", [&names](const httplib::Request& req,
                                                httplib::Response& res) {
    names.push_back(req.get_param_value("name") + "|" +
                    req.get_param_value("email"));
    // The answer lacks the confirmation, so the send ends as kNotConfirmed after the post has
    // arrived.
    res.set_content("<body>Hiba</body>", "text/html; charset=utf-8");
  });
  server.Start();
  settings_.values[0] = server.Base() + "up/gyakorlas.html";
  // request.competition is true below, so the form is fetched from the page in values[1].
  settings_.values[1] = server.Base() + "up/verseny.html";
  Connect(server.Base() + "bq/lista.txt");

  const Expected<ManualUploadPackage> unpacked = UnpackManualUpload(package_);
  ASSERT_TRUE(unpacked);
  ManualSendRequest request;
  request.competition = true;
  // The posted name is "-" plus this name cut to 50 characters: "-Arpad " (7), 21 x (from the 40)
  // and " (AB12CD)-v-magyar-KOZ" (22) make 50.
  request.name =
      "\xC1rp\xE1"
      "d " +
      std::string(40, 'x') + " (AB12CD)-v-magyar-KOZ";
  request.message = unpacked->message;
  request.receipt = ManualReceiptFile(folder_ / "data", "AB12CD", ".dat");
  request.now_text = [] { return std::string("2024.03.16. 8:00:00"); };

  EXPECT_EQ(manual_->Send(request), ManualSendResult::kNotConfirmed);
  EXPECT_EQ(recorder_.statuses.back(), kManualUploadFailedText);
  // An answer that was read but did not confirm has no reason to tell.
  EXPECT_EQ(manual_->page_error(), "");
  // "DC21BA" is "AB12CD" reversed; the receipt is written although the answer did not confirm.
  EXPECT_EQ(ReadAll(folder_ / "data/DC21BA.dat"), "2024.03.16. 8:00:00\r\n");
  ASSERT_EQ(names.size(), 1u);
  // "-" + the name, cut to 50 keeping the part in parentheses, accents gone.
  EXPECT_EQ(names[0], "-Arpad " + std::string(21, 'x') +
                          " (AB12CD)-v-magyar-KOZ|kezi@billora.invalid");
}

// The upload page is too large to read: it counts as an empty page, so there
// is no form to send and no answer; the reason is kept for the user instead
// of being dropped.
TEST_F(ManualSendTest, APageThatCannotBeReadKeepsItsReason) {
  testing::LoopbackServer server;
  server.server().Get("/bq/lista.txtaa",
                      [](const httplib::Request&, httplib::Response& res) {
                        res.set_content("lista", "text/plain");
                      });
  server.server().Get("/up/gyakorlas.html", [](const httplib::Request&,
                                               httplib::Response& res) {
    // 2 << 20 is 2 MiB of text, over the page limit, so the page is refused as "too large" and
    // treated as empty.
    res.set_content("<body>" + std::string(2 << 20, 'x') + "</body>",
                    "text/html; charset=utf-8");
  });
  server.Start();
  settings_.values[0] = server.Base() + "up/gyakorlas.html";
  Connect(server.Base() + "bq/lista.txt");

  // With no form on the page nothing is posted, and the result is kNotConfirmed; page_error keeps
  // the parser's refusal reason.
  EXPECT_EQ(Send(".dat"), ManualSendResult::kNotConfirmed);
  EXPECT_NE(manual_->page_error().find("too large"), std::string::npos)
      << manual_->page_error();
}

}  // namespace
}  // namespace billora
