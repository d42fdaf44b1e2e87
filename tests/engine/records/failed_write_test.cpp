// The failure half of the result files' durability: a write that fails
// halfway (here the file size limit cuts it short, as a full disk would)
// leaves every file exactly as it was, and the next write goes on from it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/records/durable_file.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/results_register.h"
#include "engine/records/series_record.h"
#include "engine/shell/styled_document.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so CR LF line ends and single-byte characters compare exactly.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `write` with files limited to `cap` bytes; SIGXFSZ is ignored, so the
// write sees EFBIG instead of the process ending.
template <typename Write>
auto WithFileSizeCap(std::size_t cap, Write write) {
  // SIGXFSZ is ignored before the limit drops, and the previous handling is saved so it can be
  // restored afterwards.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  // Only the soft limit is lowered, starting from the current limits. The limit is restored before
  // the signal handling, so the capped write can never raise the signal under the default action.
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit capped = saved;
  capped.rlim_cur = cap;
  setrlimit(RLIMIT_FSIZE, &capped);
  auto result = write();
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  return result;
}

// A document of one paragraph holding one run in the default character format.
StyledDocument Document(const std::string& text) {
  StyledDocument document;
  Paragraph paragraph;
  paragraph.runs.push_back({text, CharFormat{}});
  document.paragraphs.push_back(paragraph);
  return document;
}

// Every test starts with an empty "shared" folder beside its files.
class FailedWrite : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "shared"); }

  test::ScratchFolder scratch_{"billora-failed-write"};
  const fs::path& dir_ = scratch_.path();
};

// The cap is the old file's size plus 8 bytes, so the 4000-character replacement cannot be written
// in full.
TEST_F(FailedWrite, TheWorkDocumentStaysAsItWas) {
  const fs::path file = dir_ / "munka.rtf";
  ASSERT_TRUE(SaveMarkedDocument(Document("Az elso valtozat."), file).ok());
  const std::string before = Bytes(file);
  const Expected<void> failed = WithFileSizeCap(before.size() + 8, [&] {
    return SaveMarkedDocument(Document(std::string(4000, 'x')), file);
  });
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(Bytes(file), before);
  // Besides leaving the document unchanged, the failed save must leave nothing in the shared
  // folder.
  EXPECT_EQ(fs::directory_iterator(dir_ / "shared"), fs::directory_iterator());
}

// After the first append the day file and its shared copy are byte for byte equal, and the capped
// append must leave both exactly so.
TEST_F(FailedWrite, TheDayFileAndItsSharedCopyStayAsTheyWere) {
  const fs::path daily = dir_ / "1213KA.RTF";
  const fs::path shared = dir_ / "shared" / "1213KA.RTF";
  ASSERT_TRUE(
      AppendToDailyFile(Document("reggel"), daily, shared, "x").saved.ok());
  const std::string before = Bytes(daily);
  const DailyAppend failed = WithFileSizeCap(before.size() + 8, [&] {
    return AppendToDailyFile(Document(std::string(4000, 'y')), daily, shared,
                             "x");
  });
  EXPECT_FALSE(failed.saved.ok());
  EXPECT_EQ(Bytes(daily), before);
  EXPECT_EQ(Bytes(shared), before);
}

// A register line with a 200-character field cannot fit under the cap.
TEST_F(FailedWrite, TheRegisterStaysAsItWasAndTheNextLineFollowsTheLastWhole) {
  const fs::path file = dir_ / "EXPORT" / "2026. 12. 13_E.TXT";
  fs::create_directories(file.parent_path());
  const RegisterEntry first{"Kiss Anna", "-", "-", "1200", "3", "900"};
  ASSERT_TRUE(ExportRegisterEntry(file, first, std::nullopt, 9, 5).ok());
  const std::string before = Bytes(file);
  const RegisterEntry second{
      "Nagy Peter", std::string(200, 'm'), "-", "1000", "1", "900"};
  const Expected<RegisterExport> failed = WithFileSizeCap(
      before.size() + 8,
      [&] { return ExportRegisterEntry(file, second, first, 9, 6); });
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(Bytes(file), before);

  // The same export retried without the cap adds exactly its line and CR LF after the old bytes,
  // so nothing from the failed attempt is left in between.
  ASSERT_TRUE(ExportRegisterEntry(file, second, first, 9, 7).ok());
  EXPECT_EQ(Bytes(file), before + RegisterLine(second) + "\r\n");
}

// The first progress record goes to both the working file and the shared one. The capped second
// append must leave both equal to that first state.
TEST_F(FailedWrite, TheProgressFileStaysAsItWas) {
  const fs::path working = dir_ / "Fsor1.FSR";
  const fs::path shared = dir_ / "shared" / "Fsor1.FSR";
  ASSERT_TRUE(AppendSeriesRecord(working, shared,
                                 "1.1_60/58-1=(55)1213KA.RTF=120*980*N")
                  .written.ok());
  const std::string before = Bytes(working);
  const SeriesAppendResult failed = WithFileSizeCap(before.size() + 8, [&] {
    return AppendSeriesRecord(working, shared,
                              "1.2_60/59-0=(57)1213KA.RTF=981*1500*N");
  });
  EXPECT_FALSE(failed.written.ok());
  EXPECT_EQ(Bytes(working), before);
  EXPECT_EQ(Bytes(shared), before);
}

}  // namespace
}  // namespace billora
