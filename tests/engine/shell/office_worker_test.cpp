// The LibreOffice worker against the real LibreOffice: conversions, the facts
// it reports, broken and protected documents, and what happens when
// LibreOffice is missing, hangs or dies.

#include "engine/shell/office_worker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/shell/rtf_reader.h"
#include "engine/text/cp1250.h"
#include "tests/engine/shell/office_test_support.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

using test::ScratchFolder;
using testing::GroupMembers;
using testing::OfficeFixture;
using testing::ProcessName;
using testing::ReadBytes;

// Two centimetres in points at 72 per inch and 2.54 cm per inch, about 56.69 pt, the side margin
// the fixture documents are expected to report.
constexpr double kTwoCmInPoints = 2.0 * 72.0 / 2.54;

// The source text as the program holds it: CP1250, lines joined by CR LF.
std::string SourceText(const std::string& txt_name) {
  // The fixture holds LF line ends; trailing LFs are dropped so the result compares with texts cut
  // by TrimTrailingLineEnds.
  std::string utf8 = ReadBytes(OfficeFixture(txt_name));
  while (!utf8.empty() && utf8.back() == '\n') utf8.pop_back();
  std::string joined;
  // Each LF becomes CR LF before the conversion, so "a\nb\n" ends as "a\r\nb".
  for (char c : utf8)
    joined += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return Utf8ToCp1250(joined);
}

// Removes any mix of CR and LF at the end, so a final paragraph break added by a converter does
// not count.
std::string TrimTrailingLineEnds(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

// Returns the first pid whose /proc comm is exactly soffice.bin, or 0 when none of the given
// processes has that name.
int OfficeProcessIn(const std::vector<int>& pids) {
  for (int pid : pids)
    if (ProcessName(pid) == "soffice.bin") return pid;
  return 0;
}

TEST(OfficeWorkerTest, ConvertsDocumentsToRtfWithTheirText) {
  struct Case {
    const char* document;
    const char* text;
  };
  const Case cases[] = {{"plain.docx", "plain.txt"},
                        {"plain.odt", "plain.txt"},
                        {"plain.doc", "plain.txt"},
                        {"header.docx", "header.txt"},
                        {"courier.odt", "courier.txt"}};
  ScratchFolder folder;
  // One worker serves every case, so the later conversions reuse the instance the first one
  // started.
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const std::string rtf = folder.Text() + c.document + ".rtf";
    Expected<DocumentFacts> result =
        worker.Convert(OfficeFixture(c.document), {{rtf, std::nullopt}});
    ASSERT_TRUE(result.ok()) << result.error();
    Expected<std::string> text = ReadRtfText(ReadBytes(rtf));
    ASSERT_TRUE(text.ok()) << text.error();
    // Both sides are CP1250 with CR LF line ends, so they compare byte for byte once trailing line
    // ends are cut.
    EXPECT_EQ(TrimTrailingLineEnds(*text), SourceText(c.text));
  }
}

// A plain text is read in its own character set: UTF-8 when it is valid
// UTF-8, else CP1250 (what Hungarian texts from Windows are in), whatever its
// name says.
TEST(OfficeWorkerTest, PlainTextsKeepTheirAccentsInEitherCharacterSet) {
  // The expected bytes, two CP1250 lines joined by CR LF; each case writes them in another form
  // and every case must come back as exactly these bytes.
  const std::string cp1250 =
      "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p\r\n"
      "K\xE9sz\xFClt \xE9s \xD5sszel\xFD";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The second case has an extension other than .txt, and the last two hold UTF-8, with and
  // without a byte-order mark; all must give the same CP1250 text.
  const Case cases[] = {{"ansi.txt", cp1250},
                        {"ansi.szoveg", cp1250},
                        {"utf8.txt", Cp1250ToUtf8(cp1250)},
                        {"bom.txt", "\xEF\xBB\xBF" + Cp1250ToUtf8(cp1250)}};
  ScratchFolder folder;
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = folder.Text() + c.name;
    // The file is written in binary mode, so the bytes land unchanged.
    std::ofstream(source, std::ios::binary) << c.bytes;
    const std::string rtf = source + ".rtf";
    Expected<DocumentFacts> result =
        worker.Convert(source, {{rtf, std::nullopt}});
    ASSERT_TRUE(result.ok()) << result.error();
    Expected<std::string> text = ReadRtfText(ReadBytes(rtf));
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(TrimTrailingLineEnds(*text), cp1250);
  }
}

// An RTF file with a byte-order mark or blank lines before "{\rtf" is still
// RTF, not a plain text showing its control words.
TEST(OfficeWorkerTest, RtfAfterAByteOrderMarkOrBlankLinesIsReadAsRtf) {
  struct Case {
    const char* name;
    const char* prefix;
  };
  const Case cases[] = {{"byte-order mark", "\xEF\xBB\xBF"},
                        {"blank lines", "\r\n  \r\n"},
                        {"both", "\xEF\xBB\xBF\n\t "}};
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("work.rtf",
                 std::string(c.prefix) + "{\\rtf1\\ansi Hello world.\\par}");
    Expected<DocumentFacts> result =
        worker.Convert(folder.Text() + "work.rtf",
                       {{folder.Text() + "out.txt", std::nullopt}});
    ASSERT_TRUE(result.ok()) << result.error();
    std::string text = ReadBytes(folder.Text() + "out.txt");
    // The words must be there and the control word must not: a file read as plain text would
    // contain both.
    EXPECT_NE(text.find("Hello world."), std::string::npos) << text;
    EXPECT_EQ(text.find("rtf1"), std::string::npos) << text;
  }
}

TEST(OfficeWorkerTest, ReportsMarginsFontAndPageHeader) {
  struct Case {
    const char* document;
    bool courier12;
    const char* header;
  };
  const Case cases[] = {
      {"plain.docx", false, ""},
      {"plain.odt", false, ""},
      {"courier.odt", true, "Kiss Anna 9.A\n2026.12.13."},
      {"header.docx", false, "Nagy P\xC3\xA9ter 10.B\n2026.12.13."},
  };
  ScratchFolder folder;
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // An empty export list only opens the document and reports its facts.
    Expected<DocumentFacts> result =
        worker.Convert(OfficeFixture(c.document), {});
    ASSERT_TRUE(result.ok()) << result.error();
    const DocumentFacts& facts = *result;
    // rfind from position 0 matches only at the start, so this is a prefix check on the reported
    // version string.
    EXPECT_EQ(facts.version.rfind("7.", 0), 0u) << facts.version;
    EXPECT_NEAR(facts.left_margin_pt, kTwoCmInPoints, 0.1);
    // A tolerance of 0.1 pt allows for rounding in the stored margins.
    EXPECT_NEAR(facts.right_margin_pt, kTwoCmInPoints, 0.1);
    EXPECT_EQ(facts.courier12, c.courier12);
    // Header lines come back separated by a single LF, and a document without a header gives an
    // empty string.
    EXPECT_EQ(facts.header_text, c.header);
  }
}

TEST(OfficeWorkerTest, ExportsEveryFormatAndAppliesThePageSetup) {
  ScratchFolder folder;
  OfficeWorker worker;
  const std::string odt = folder.Text() + "wide.odt";
  const std::string txt = folder.Text() + "plain.txt";
  const std::string pdf = folder.Text() + "plain.pdf";
  const std::string docx = folder.Text() + "plain.docx";
  // Four exports come from one conversion; only the .odt gets a page setup, whose first two values
  // are read back below as its left and right margins.
  Expected<DocumentFacts> result =
      worker.Convert(OfficeFixture("plain.docx"),
                     {{txt, std::nullopt},
                      {pdf, std::nullopt},
                      {docx, std::nullopt},
                      {odt, OfficePageSetup{1.5, 1.0, 2.5, 2.5}}});
  ASSERT_TRUE(result.ok()) << result.error();
  // The text export has one UTF-8 line per paragraph.
  std::string text = ReadBytes(txt);
  // A leading byte-order mark is dropped if the text export wrote one.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::string expected = SourceText("plain.txt");
  // The text export ends lines with LF alone, so CRs are removed from the expectation before
  // comparing.
  expected.erase(std::remove(expected.begin(), expected.end(), '\r'),
                 expected.end());
  EXPECT_EQ(Utf8ToCp1250(TrimTrailingLineEnds(text)), expected);
  // rfind(x, 0) == 0 checks that the file starts with x: the PDF signature, and the ZIP signature
  // a .docx begins with.
  EXPECT_EQ(ReadBytes(pdf).rfind("%PDF", 0), 0u);
  EXPECT_EQ(ReadBytes(docx).rfind("PK", 0), 0u);
  // The margins set for the export are the ones the exported file has.
  Expected<DocumentFacts> wide = worker.Convert(odt, {});
  ASSERT_TRUE(wide.ok()) << wide.error();
  EXPECT_NEAR(wide->left_margin_pt, 1.5 * 72 / 2.54, 0.1);
  EXPECT_NEAR(wide->right_margin_pt, 1.0 * 72 / 2.54, 0.1);
}

TEST(OfficeWorkerTest, PathsWithAccentsSpacesAndTabsWork) {
  ScratchFolder folder;
  // A folder name with multibyte characters, a space and a tab; the export name below adds a '#'.
  const std::string dir =
      folder.Text() + "\xC3\x81rv\xC3\xADz t\xC5\xB1r\xC5\x91\tmunka/";
  std::filesystem::create_directories(dir);
  const std::string source = dir + "dolgozat 1.docx";
  std::filesystem::copy_file(OfficeFixture("plain.docx"), source);
  OfficeWorker worker;
  Expected<DocumentFacts> result = worker.Convert(
      source, {{dir + "\xC3\xA1t\xC3\xADrva #1.rtf", std::nullopt}});
  ASSERT_TRUE(result.ok()) << result.error();
  Expected<std::string> text =
      ReadRtfText(ReadBytes(dir + "\xC3\xA1t\xC3\xADrva #1.rtf"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(TrimTrailingLineEnds(*text), SourceText("plain.txt"));
}

// Names written in a one-byte character set (here CP1250 "\xE1") are no
// UTF-8: the source is still read and every export lands under its own name.
TEST(OfficeWorkerTest, NamesThatAreNotUtf8Work) {
  ScratchFolder folder;
  const std::string dir = folder.Text() + "\xE1rv\xEDz/";
  std::filesystem::create_directories(dir);
  const std::string source = dir + "dolgozat \xE1.docx";
  std::filesystem::copy_file(OfficeFixture("plain.docx"), source);
  const std::string rtf = dir + "\xE1t\xEDrva.rtf";
  const std::string txt = dir + "\xE1t\xEDrva.txt";
  OfficeWorker worker;
  Expected<DocumentFacts> result =
      worker.Convert(source, {{rtf, std::nullopt}, {txt, std::nullopt}});
  ASSERT_TRUE(result.ok()) << result.error();
  Expected<std::string> text = ReadRtfText(ReadBytes(rtf));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(TrimTrailingLineEnds(*text), SourceText("plain.txt"));
  EXPECT_NE(ReadBytes(txt).find(ReadBytes(OfficeFixture("plain.txt"))),
            std::string::npos);
  // Nothing else was left in the folder.
  int files = 0;
  // Only regular files are counted: the copied source and the two exports, so no temporary or lock
  // file may stay behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 3);
}

TEST(OfficeWorkerTest, BadDocumentsFailWithTheirReasonAndLeaveTheSourceAlone) {
  struct Case {
    const char* document;
    ErrorKind kind;
  };
  const Case cases[] = {{"locked.odt", ErrorKind::kPasswordProtected},
                        {"locked.doc", ErrorKind::kPasswordProtected},
                        {"broken.docx", ErrorKind::kCannotRead},
                        {"no-such-document.docx", ErrorKind::kCannotRead}};
  ScratchFolder folder;
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const std::string source = OfficeFixture(c.document);
    // Content and modification time are taken before the conversion, because a failed open must
    // neither rewrite nor touch the source.
    const std::string before = ReadBytes(source);
    struct stat before_stat {};
    stat(source.c_str(), &before_stat);
    Expected<DocumentFacts> result =
        worker.Convert(source, {{folder.Text() + "out.rtf", std::nullopt}});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error_kind(), c.kind) << result.error();
    EXPECT_FALSE(result.error().empty());
    // The reason has to fit on one line.
    EXPECT_EQ(result.error().find('\n'), std::string::npos);
    // A failed open leaves no partial export behind.
    EXPECT_FALSE(folder.Exists("out.rtf"));
    EXPECT_EQ(ReadBytes(source), before);
    struct stat after_stat {};
    stat(source.c_str(), &after_stat);
    EXPECT_EQ(after_stat.st_mtim.tv_sec, before_stat.st_mtim.tv_sec);
    // Comparing nanoseconds as well catches a rewrite within the same second.
    EXPECT_EQ(after_stat.st_mtim.tv_nsec, before_stat.st_mtim.tv_nsec);
  }
  // A document's own fault does not cost the instance.
  EXPECT_TRUE(worker.Convert(OfficeFixture("plain.odt"), {}).ok());
}

TEST(OfficeWorkerTest, AnEncryptedWordDocumentIsPasswordProtected) {
  // Word keeps a protected .docx in a compound file with these two streams;
  // their directory entries (UTF-16 names) are what gives it away.
  std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // The header is padded with zeros to 1024 bytes, then each name is appended with every character
  // followed by a zero byte.
  compound.resize(1024, '\0');
  for (const std::string name : {"EncryptionInfo", "EncryptedPackage"})
    for (char c : name) compound += std::string{c, '\0'};
  // The file is padded with zeros to 4096 bytes.
  compound.resize(4096, '\0');
  ScratchFolder folder;
  folder.Write("locked.docx", compound);
  OfficeWorker worker;
  Expected<DocumentFacts> result =
      worker.Convert(folder.Text() + "locked.docx", {});
  // Protection is reported instead of a plain read failure.
  EXPECT_EQ(result.error_kind(), ErrorKind::kPasswordProtected)
      << result.error();
}

TEST(OfficeWorkerTest, APictureIsNoTextDocument) {
  // A 1x1 PNG: LibreOffice opens it, but as a drawing.
  const unsigned char png[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
      0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
      0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
      0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0xF8, 0xCF, 0x50,
      0x0F, 0x00, 0x03, 0x86, 0x01, 0x80, 0x5A, 0x34, 0x7D, 0x6B, 0x00, 0x00,
      0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  ScratchFolder folder;
  // The bytes are written unchanged into dot.png.
  folder.Write("dot.png",
               std::string(reinterpret_cast<const char*>(png), sizeof png));
  OfficeWorker worker;
  Expected<DocumentFacts> result = worker.Convert(
      folder.Text() + "dot.png", {{folder.Text() + "dot.rtf", std::nullopt}});
  // Opened as a drawing, the file is refused as unreadable and no RTF is written.
  EXPECT_EQ(result.error_kind(), ErrorKind::kCannotRead) << result.error();
  EXPECT_FALSE(folder.Exists("dot.rtf"));
}

TEST(OfficeWorkerTest, ConvertingLeavesAGoodSourceUntouched) {
  const std::string source = OfficeFixture("plain.docx");
  const std::string before = ReadBytes(source);
  struct stat before_stat {};
  stat(source.c_str(), &before_stat);
  ScratchFolder folder;
  OfficeWorker worker;
  ASSERT_TRUE(
      worker
          .Convert(source, {{folder.Text() + "a.rtf", std::nullopt},
                            {folder.Text() + "a.odt", OfficePageSetup{}}})
          .ok());
  struct stat after_stat {};
  stat(source.c_str(), &after_stat);
  EXPECT_EQ(ReadBytes(source), before);
  EXPECT_EQ(after_stat.st_mtim.tv_sec, before_stat.st_mtim.tv_sec);
  EXPECT_EQ(after_stat.st_mtim.tv_nsec, before_stat.st_mtim.tv_nsec);
}

TEST(OfficeWorkerTest, AnUnwritableExportIsReported) {
  ScratchFolder folder;
  OfficeWorker worker;
  Expected<DocumentFacts> result =
      worker.Convert(OfficeFixture("plain.docx"),
                     {{folder.BlockedFolder() + "out.rtf", std::nullopt}});
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error_kind(), ErrorKind::kCannotWrite) << result.error();
}

TEST(OfficeWorkerTest, AMissingLibreOfficeIsReportedAtOnce) {
  OfficeSettings settings;
  settings.soffice_program = "/nonexistent/soffice";
  // Installed takes the settings to check, here a program path that does not exist.
  EXPECT_FALSE(OfficeWorker::Installed(settings));
  OfficeWorker worker(settings);
  auto start = std::chrono::steady_clock::now();
  Expected<DocumentFacts> result =
      worker.Convert(OfficeFixture("plain.docx"), {});
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error_kind(), ErrorKind::kNotFound);
  // The time bound shows a missing program is detected before any start-up wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // No process was ever started, so the worker owns none.
  EXPECT_TRUE(worker.OwnProcessIds().empty());
}

TEST(OfficeWorkerTest, TheRealInstallationIsFound) {
  // The default settings find the real installation; a missing python program or worker script
  // alone makes it incomplete.
  EXPECT_TRUE(OfficeWorker::Installed());
  OfficeSettings no_python;
  no_python.python_program = "/nonexistent/python3";
  EXPECT_FALSE(OfficeWorker::Installed(no_python));
  OfficeSettings no_script;
  no_script.worker_script = "/nonexistent/worker.py";
  EXPECT_FALSE(OfficeWorker::Installed(no_script));
}

// The rendered lines need pdftotext: LibreOffice alone is not enough.
TEST(OfficeWorkerTest, AnInstallationWithoutPdftotextIsIncomplete) {
  ScratchFolder folder;
  std::filesystem::create_symlink("/usr/bin/soffice",
                                  folder.path() / "soffice");
  // PATH is saved because setenv changes it for the whole process, and it must be put back.
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", folder.Text().c_str(), 1);
  // With only soffice on PATH the check fails; adding pdftotext makes it pass. Both results are
  // taken before PATH is restored, and only checked afterwards.
  const bool without = OfficeWorker::Installed();
  std::filesystem::create_symlink("/usr/bin/pdftotext",
                                  folder.path() / "pdftotext");
  const bool with = OfficeWorker::Installed();
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_FALSE(without);
  EXPECT_TRUE(with);
}

TEST(OfficeWorkerTest, AHangingLibreOfficeIsGivenUpAndLeavesNoProcess) {
  ScratchFolder folder;
  // A script that never finishes starting: sleep 600 keeps it alive far past the 1500 ms start
  // limit.
  folder.Write("soffice", "#!/bin/sh\nsleep 600\n");
  std::filesystem::permissions(folder.path() / "soffice",
                               std::filesystem::perms::owner_all);
  OfficeSettings settings;
  settings.soffice_program = folder.Text() + "soffice";
  settings.profile_folder = folder.Text() + "profile";
  settings.start_timeout_ms = 1500;
  OfficeWorker worker(settings);
  // Warm starts the instance before any job, so its processes exist now; the first own pid is
  // taken as the process group.
  worker.Warm();
  std::vector<int> own = worker.OwnProcessIds();
  ASSERT_FALSE(own.empty());
  const int group = own.front();
  Expected<DocumentFacts> result =
      worker.Convert(OfficeFixture("plain.docx"), {});
  EXPECT_FALSE(result.ok());
  // Either kind is accepted, as the failure may show while starting or while the job waits.
  EXPECT_TRUE(result.error_kind() == ErrorKind::kNotStarted ||
              result.error_kind() == ErrorKind::kTimedOut)
      << static_cast<int>(result.error_kind()) << " " << result.error();
  // The whole group must be gone, the sleep the script started included.
  EXPECT_TRUE(GroupMembers(group).empty());
  EXPECT_TRUE(worker.OwnProcessIds().empty());
}

TEST(OfficeWorkerTest, AStartThatEndsAtOnceFailsWithoutWaitingForTheTimeLimit) {
  ScratchFolder folder;
  // The script ends at once; with a 120 s start limit, finishing well under 60 s shows the end of
  // the process is noticed, not the time limit.
  folder.Write("soffice", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(folder.path() / "soffice",
                               std::filesystem::perms::owner_all);
  OfficeSettings settings;
  settings.soffice_program = folder.Text() + "soffice";
  settings.profile_folder = folder.Text() + "profile";
  settings.start_timeout_ms = 120000;
  OfficeWorker worker(settings);
  auto start = std::chrono::steady_clock::now();
  Expected<DocumentFacts> result =
      worker.Convert(OfficeFixture("plain.docx"), {});
  EXPECT_EQ(result.error_kind(), ErrorKind::kNotStarted) << result.error();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(OfficeWorkerTest, AJobThatHangsIsCutOffAndTheNextOneRunsOnAFreshInstance) {
  OfficeSettings settings;
  // A 2000 ms job limit keeps the hung job short.
  settings.job_timeout_ms = 2000;
  OfficeWorker worker(settings);
  ASSERT_TRUE(worker.Convert(OfficeFixture("plain.docx"), {}).ok());
  std::vector<int> own = worker.OwnProcessIds();
  const int group = own.front();
  // The LibreOffice binary in the worker's group is the process to stop.
  const int office = OfficeProcessIn(own);
  ASSERT_NE(office, 0);
  // A stopped LibreOffice never answers: the job runs into its time limit.
  ASSERT_EQ(kill(office, SIGSTOP), 0);
  Expected<DocumentFacts> hung =
      worker.Convert(OfficeFixture("plain.docx"), {});
  EXPECT_FALSE(hung.ok());
  EXPECT_EQ(hung.error_kind(), ErrorKind::kTimedOut) << hung.error();
  // The time-out ends every process of the old group, the stopped one included.
  EXPECT_TRUE(GroupMembers(group).empty());
  Expected<DocumentFacts> again =
      worker.Convert(OfficeFixture("plain.docx"), {});
  // The next job runs on a newly started instance.
  EXPECT_TRUE(again.ok()) << again.error();
}

TEST(OfficeWorkerTest, TwoConversionsShareOneInstance) {
  OfficeWorker worker;
  ASSERT_TRUE(worker.Convert(OfficeFixture("plain.docx"), {}).ok());
  std::vector<int> first = worker.OwnProcessIds();
  EXPECT_NE(OfficeProcessIn(first), 0);
  ASSERT_TRUE(worker.Convert(OfficeFixture("plain.odt"), {}).ok());
  std::vector<int> second = worker.OwnProcessIds();
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  // The same pid set, order ignored, shows no restart between the two jobs.
  EXPECT_EQ(first, second);
}

TEST(OfficeWorkerTest, AKilledLibreOfficeIsStartedAgain) {
  OfficeWorker worker;
  ASSERT_TRUE(worker.Convert(OfficeFixture("plain.docx"), {}).ok());
  int office = OfficeProcessIn(worker.OwnProcessIds());
  ASSERT_NE(office, 0);
  ASSERT_EQ(kill(office, SIGKILL), 0);
  // The pause lets the kill take effect before the next job.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Expected<DocumentFacts> again =
      worker.Convert(OfficeFixture("plain.docx"), {});
  ASSERT_TRUE(again.ok()) << again.error();
  int restarted = OfficeProcessIn(worker.OwnProcessIds());
  EXPECT_NE(restarted, 0);
  // A different pid shows LibreOffice was started again.
  EXPECT_NE(restarted, office);
}

TEST(OfficeWorkerTest, AWorkerKilledWhileIdleIsReplacedForTheNextJob) {
  OfficeWorker worker;
  ASSERT_TRUE(worker.Convert(OfficeFixture("plain.docx"), {}).ok());
  const int group = worker.OwnProcessIds().front();
  // A negative pid sends the signal to every process in the group, so the worker and its
  // LibreOffice die together.
  ASSERT_EQ(kill(-group, SIGKILL), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Expected<DocumentFacts> again =
      worker.Convert(OfficeFixture("plain.docx"), {});
  EXPECT_TRUE(again.ok()) << again.error();
  EXPECT_TRUE(GroupMembers(group).empty());
  // The new worker leads a group of its own.
  EXPECT_NE(worker.OwnProcessIds().front(), group);
}

// A stand-in worker (a shell script) that starts fine and then misbehaves
// in its first job; whatever it does, the job fails and its group is gone.
TEST(OfficeWorkerTest, AWorkerThatMisbehavesInAJobIsEnded) {
  struct Case {
    const char* name;
    const char* job;  // shell commands run after the request was read
    ErrorKind kind;
  };
  // Ending counts as a crash, an answer that cannot be read also as a crash, and silence as a
  // time-out.
  const Case cases[] = {
      {"dies", "exit 1", ErrorKind::kCrashed},
      {"answers garbage", "echo nonsense; sleep 600", ErrorKind::kCrashed},
      {"answers nothing", "sleep 600", ErrorKind::kTimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    // The script prints a READY line, reads one request line and then runs the case's commands.
    folder.Write("worker.sh",
                 std::string("printf 'READY\\t372e34\\n'\nread request\n") +
                     c.job + "\n");
    OfficeSettings settings;
    // /bin/sh runs the script in place of the python program.
    settings.python_program = "/bin/sh";
    settings.worker_script = folder.Text() + "worker.sh";
    // A 1000 ms job limit keeps the silent case short.
    settings.job_timeout_ms = 1000;
    OfficeWorker worker(settings);
    worker.Warm();
    const int group = worker.OwnProcessIds().front();
    Expected<DocumentFacts> result =
        worker.Convert(OfficeFixture("plain.docx"), {});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error_kind(), c.kind) << result.error();
    EXPECT_TRUE(GroupMembers(group).empty());
  }
}

// A worker script that another account could have replaced would run with
// this user's rights: it is refused before it starts, with the place named.
TEST(OfficeWorkerTest, AWorkerScriptOthersCouldChangeIsNeverRun) {
  ScratchFolder folder;
  // The script creates a file named ran when it runs, so the test can tell whether it was ever
  // started.
  folder.Write("class/worker.sh", "touch " + folder.Text() +
                                      "ran\nprintf 'READY\\t372e34\\n'\n"
                                      "read request\n");
  // Mode 0777 lets any account write the folder that holds the script.
  ASSERT_EQ(::chmod((folder.path() / "class").c_str(), 0777), 0);
  OfficeSettings settings;
  settings.python_program = "/bin/sh";
  settings.worker_script = folder.Text() + "class/worker.sh";
  OfficeWorker worker(settings);
  worker.Warm();
  Expected<DocumentFacts> result =
      worker.Convert(OfficeFixture("plain.docx"), {});
  EXPECT_EQ(result.error_kind(), ErrorKind::kUntrusted) << result.error();
  // The message names the folder that others could write.
  EXPECT_NE(result.error().find(folder.Text() + "class"), std::string::npos);
  EXPECT_FALSE(folder.Exists("ran"));
  // Nothing was started, so the worker owns no process.
  EXPECT_TRUE(worker.OwnProcessIds().empty());

  // The same script where only its owner can write it is run.
  ASSERT_EQ(::chmod((folder.path() / "class").c_str(), 0755), 0);
  // After the folder was narrowed to 0755, warming again starts the script, which creates the
  // file.
  worker.Warm();
  // Polls for up to 400 × 50 ms, 20 s, because the script starts asynchronously.
  for (int i = 0; i < 400 && !folder.Exists("ran"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(folder.Exists("ran"));
}

TEST(OfficeWorkerTest, TheDestructorEndsTheWholeGroup) {
  int group = 0;
  {
    OfficeWorker worker;
    ASSERT_TRUE(worker.Convert(OfficeFixture("plain.docx"), {}).ok());
    group = worker.OwnProcessIds().front();
    // The group holds at least the worker and its LibreOffice.
    EXPECT_GE(GroupMembers(group).size(), 2u);
  }
  // Leaving the scope runs the destructor, which must end every member of the group.
  EXPECT_TRUE(GroupMembers(group).empty());
}

// The program owning the worker is killed outright in the middle of a job:
// nobody is left to end the group, so the worker must notice and go with
// its LibreOffice.
TEST(OfficeWorkerTest, AnOwnerKilledMidJobLeavesNoProcessBehind) {
  ScratchFolder folder;
  // The child plays the owner and sends its worker's group id through the pipe once the first
  // conversion has started the instance.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t owner = fork();
  if (owner == 0) {
    close(report[0]);
    OfficeWorker worker;
    if (!worker.Convert(OfficeFixture("plain.docx"), {}).ok()) _exit(1);
    int group = worker.OwnProcessIds().front();
    if (write(report[1], &group, sizeof group) != sizeof group) _exit(1);
    // A long document with two exports keeps the worker busy, so the kill lands in the middle of
    // the job.
    worker.Convert(OfficeFixture("long.docx"),
                   {{folder.Text() + "long.pdf", std::nullopt},
                    {folder.Text() + "long.odt", std::nullopt}});
    _exit(0);
  }
  ASSERT_GT(owner, 0);
  close(report[1]);
  int group = 0;
  ASSERT_EQ(read(report[0], &group, sizeof group),
            static_cast<ssize_t>(sizeof group));
  close(report[0]);
  // 150 ms lets the long job get under way before the owner is killed.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(owner, SIGKILL);
  waitpid(owner, nullptr, 0);
  // Waits up to 100 × 100 ms, 10 s, for the group to empty by itself.
  for (int i = 0; i < 100 && !GroupMembers(group).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::vector<int> left = GroupMembers(group);
  // Any processes still left are killed before the check, so a failing run leaves nothing behind.
  for (int pid : left) kill(pid, SIGKILL);
  EXPECT_TRUE(left.empty());
}

TEST(OfficeWorkerTest, CountsForeignOfficeProcessesOnly) {
  OfficeWorker worker;
  ASSERT_TRUE(worker.Convert(OfficeFixture("plain.docx"), {}).ok());
  const std::vector<int> own = worker.OwnProcessIds();
  int own_office = 0;
  for (int pid : own) {
    std::string name = ProcessName(pid);
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    // Any own process whose upper-cased name contains SOFFICE counts, so both soffice and
    // soffice.bin are included.
    if (name.find("SOFFICE") != std::string::npos) ++own_office;
  }
  EXPECT_GE(own_office, 1);
  // A foreign process called "soffice": a copy of sleep under that name.
  ScratchFolder folder;
  // A copy of sleep saved under the name soffice is counted as LibreOffice by name alone.
  std::filesystem::copy_file("/bin/sleep", folder.path() / "soffice");
  std::filesystem::permissions(folder.path() / "soffice",
                               std::filesystem::perms::owner_all);
  pid_t foreign = fork();
  if (foreign == 0) {
    const std::string program = folder.Text() + "soffice";
    // argv[0] is soffice and the copy sleeps 30 seconds, long enough for the counts.
    execl(program.c_str(), "soffice", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(foreign, 0);
  // 200 ms gives the child time to exec.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::vector<int> own_and_foreign = own;
  own_and_foreign.push_back(foreign);
  // Other programs on the machine may run LibreOffice too: only differences
  // taken a moment apart are compared.
  const int with_all = CountOfficeProcesses({});
  // The argument lists pids to leave out of the count.
  const int without_own = CountOfficeProcesses(own);
  const int without_both = CountOfficeProcesses(own_and_foreign);
  kill(foreign, SIGKILL);
  waitpid(foreign, nullptr, 0);
  // Leaving out the own pids lowers the count by exactly own_office, and leaving out the foreign
  // one lowers it by one more.
  EXPECT_EQ(with_all - without_own, own_office);
  EXPECT_EQ(without_own - without_both, 1);
}

// A "soffice" that has ended but was not yet reaped runs no LibreOffice.
TEST(OfficeWorkerTest, AnEndedOfficeProcessIsNotCounted) {
  ScratchFolder folder;
  std::filesystem::copy_file("/bin/true", folder.path() / "soffice");
  std::filesystem::permissions(folder.path() / "soffice",
                               std::filesystem::perms::owner_all);
  pid_t zombie = fork();
  if (zombie == 0) {
    const std::string program = folder.Text() + "soffice";
    execl(program.c_str(), "soffice", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(zombie, 0);
  siginfo_t info{};
  // Waits for the end without reaping it.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT),
            0);
  const int counted = CountOfficeProcesses({});
  const int without = CountOfficeProcesses({zombie});
  // The zombie is reaped only after both counts were taken.
  waitpid(zombie, nullptr, 0);
  // Excluding the ended process changes nothing, so it was never counted.
  EXPECT_EQ(counted, without);
}

// Another account's LibreOffice is not counted: the user could not close it.
TEST(OfficeWorkerTest, AnotherUsersOfficeIsNotCounted) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ScratchFolder folder;
  // Others may execute the folder and read and execute the program, so the other account can run
  // it.
  std::filesystem::permissions(
      folder.path(),
      std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
  std::filesystem::copy_file("/bin/sleep", folder.path() / "soffice");
  std::filesystem::permissions(folder.path() / "soffice",
                               std::filesystem::perms::owner_all |
                                   std::filesystem::perms::others_read |
                                   std::filesystem::perms::others_exec);
  const std::string program = folder.Text() + "soffice";
  pid_t foreign = fork();
  if (foreign == 0) {
    // The child drops to gid and uid 65534 before exec; 126 marks a failed drop.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    execl(program.c_str(), "soffice", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(foreign, 0);
  // Until the child runs the program, it is a copy of this test.
  for (int wait = 0; wait < 6000 && ProcessName(foreign) != "soffice"; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string name = ProcessName(foreign);
  const int counted = CountOfficeProcesses({});
  const int without = CountOfficeProcesses({foreign});
  kill(foreign, SIGKILL);
  waitpid(foreign, nullptr, 0);
  // The name is checked after cleanup, so the child is killed even if it never ran the program.
  ASSERT_EQ(name, "soffice");
  // The other account's process does not change the count.
  EXPECT_EQ(counted, without);
}

}  // namespace
}  // namespace billora
