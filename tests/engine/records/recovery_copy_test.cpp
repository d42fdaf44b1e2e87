/*
 * Exercises the recovery copy: a work's RTF is written under a fixed file name together with a
 * companion record of its settings, then read back, replaced, deleted and moved from an older
 * place. Reading rejects text that is not RTF, and a copy without a companion is marked as
 * competition work. The companion is parsed line by line, keeps every field through a round trip,
 * tolerates old and unknown lines, and stores margins independent of the locale. WrittenBy and
 * OwnRecoveryFilePath decide whose copy it is and where a student's own copy lives.
 */
#include "engine/records/recovery_copy.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

TEST(RecoveryCopy, WrittenReadAndDeleted) {
  test::ScratchFolder folder;
  const std::string path = RecoveryFilePath(folder.Text());
  // The path is the folder text with kRecoveryFileName appended.
  ASSERT_EQ(path, folder.Text() + kRecoveryFileName);
  EXPECT_FALSE(ReadRecoveryCopy(path));

  const std::string rtf = "{\\rtf1\\ansi Alma\\par}";
  ASSERT_TRUE(
      WriteRecoveryCopy(path, rtf, {false, "2026.12.13. 3:00:00"}).ok());
  auto work = ReadRecoveryCopy(path);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->rtf, rtf);
  // The two braced values are the competition flag and the saved time, the first two members of
  // RecoveryInfo.
  EXPECT_EQ(work->info, (RecoveryInfo{false, "2026.12.13. 3:00:00"}));

  // Rewritten: the new copy replaces the old one, no temporary files stay.
  ASSERT_TRUE(WriteRecoveryCopy(path, "{\\rtf1 K\\par}", {true, "t"}).ok());
  work = ReadRecoveryCopy(path);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->rtf, "{\\rtf1 K\\par}");
  EXPECT_TRUE(work->info.competition);
  // Exactly two entries, the RTF and its companion, show that the rewrite left no temporary files.
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(folder.path()))
    ++files;
  EXPECT_EQ(files, 2);

  DeleteRecoveryCopy(path);
  EXPECT_FALSE(ReadRecoveryCopy(path));
  // Deleting removes both files. The second call below, on files already gone, must do nothing
  // harmful.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  DeleteRecoveryCopy(path);  // nothing left: no harm
}

// A copy where earlier builds kept it moves to the new place, unless one
// waits there already; it leaves its old place only once it is written.
TEST(RecoveryCopy, AdoptedFromWhereEarlierBuildsKeptIt) {
  test::ScratchFolder folder;
  std::filesystem::create_directories(folder.path() / "old");
  std::filesystem::create_directories(folder.path() / "new");
  const std::string old_copy = RecoveryFilePath(folder.Text() + "old/");
  const std::string new_copy = RecoveryFilePath(folder.Text() + "new/");
  // Adoption returns false when the old place holds no copy.
  EXPECT_FALSE(AdoptRecoveryCopy(old_copy, new_copy));  // nothing to bring

  RecoveryInfo info{false, "t"};
  info.student_name = "Kis Anna";
  ASSERT_TRUE(WriteRecoveryCopy(old_copy, "{\\rtf1 regi\\par}", info).ok());
  ASSERT_TRUE(WriteRecoveryCopy(new_copy, "{\\rtf1 uj\\par}", {}).ok());
  // A copy already waiting at the new place wins: adoption returns false and both copies stay
  // unchanged.
  EXPECT_FALSE(AdoptRecoveryCopy(old_copy, new_copy));
  EXPECT_EQ(ReadRecoveryCopy(new_copy)->rtf, "{\\rtf1 uj\\par}");
  EXPECT_TRUE(ReadRecoveryCopy(old_copy));

  DeleteRecoveryCopy(new_copy);
  // Once the new place is free, adoption moves both the RTF and the full info, then removes the
  // old copy.
  EXPECT_TRUE(AdoptRecoveryCopy(old_copy, new_copy));
  const auto adopted = ReadRecoveryCopy(new_copy);
  ASSERT_TRUE(adopted);
  EXPECT_EQ(adopted->rtf, "{\\rtf1 regi\\par}");
  EXPECT_EQ(adopted->info, info);
  EXPECT_FALSE(ReadRecoveryCopy(old_copy));
  // Adopting a path onto itself returns false.
  EXPECT_FALSE(AdoptRecoveryCopy(new_copy, new_copy));
}

// A place that cannot be written keeps the copy where it was.
TEST(RecoveryCopy, NotAdoptedIntoAFolderThatIsMissing) {
  test::ScratchFolder folder;
  const std::string old_copy = RecoveryFilePath(folder.Text());
  ASSERT_TRUE(WriteRecoveryCopy(old_copy, "{\\rtf1 regi\\par}", {}).ok());
  // The target folder does not exist, so adoption fails and the old copy stays readable.
  EXPECT_FALSE(AdoptRecoveryCopy(
      old_copy, RecoveryFilePath(folder.Text() + "nincs/ilyen/")));
  EXPECT_TRUE(ReadRecoveryCopy(old_copy));
}

TEST(RecoveryCopy, DoubtfulCopiesAreNotHandedBackAsPractice) {
  test::ScratchFolder folder;
  const std::string path = RecoveryFilePath(folder.Text());
  // Text that is not RTF is not handed back.
  std::ofstream(path, std::ios::binary) << "not rtf";
  EXPECT_FALSE(ReadRecoveryCopy(path));
  std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi x\\par}";
  auto work = ReadRecoveryCopy(path);  // no companion
  ASSERT_TRUE(work);
  // An RTF without its companion is read but marked as competition. An empty folder gives an empty
  // path.
  EXPECT_TRUE(work->info.competition);
  EXPECT_TRUE(RecoveryFilePath("").empty());
}

TEST(RecoveryCopy, KeepsWhatTheWorkNeedsToBeFinished) {
  test::ScratchFolder folder;
  const std::string path = RecoveryFilePath(folder.Text());
  RecoveryInfo info;
  info.saved_at = "2026.12.13. 09:15:00";
  info.student_name = "Kis Anna";
  info.student_class = "9.A";
  info.monogram = "KA";
  info.title = "Kis Anna   9.A";
  // The strings hold CP1250 bytes, and the etalon path contains " = ". All must survive the
  // companion's line format unchanged.
  info.header_lines = {"Gyakorl\xE1s: Az erd\xF5", "", "Id\xF5: 10 perc"};
  info.etalon_path = folder.Text() + "ETALON/erd\xF5 = fa.txt";
  info.timed = true;
  info.correction_keys = true;
  info.online_text = true;
  info.task_series = true;
  info.kept_lines = 2;
  info.elapsed_ms = 123456;
  info.time_limit_minutes = 5;
  info.left_margin_cm = 1.5;
  info.right_margin_cm = 1.0;
  info.keystrokes = 369;
  info.corrections = 4;
  RecoveredOnlineText& online = info.online;
  online.text_path = folder.Text() + "Internet.txt";
  online.text_letter = 'a';
  online.text_number = 7;
  online.language = 1;
  online.category_code = "FELN";
  online.sender_address = "gyakorlas@example.invalid";
  online.writer_name = "Nagy B\xE1lint";
  online.work_code = "1121391507250";
  online.upload_id = "GY-91507250";
  online.download_time_text = "2026.12.13. 9:15:07";
  online.time_digits = "1213091507";
  online.download_milliseconds = 250;
  online.practice_title = "A reggeli piac";
  ASSERT_TRUE(WriteRecoveryCopy(path, "{\\rtf1 x\\par}", info).ok());
  const auto work = ReadRecoveryCopy(path);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->info, info);
  // competition stays false as written, unlike the copy without a companion above.
  EXPECT_FALSE(work->info.competition);
}

// The program runs under a Hungarian locale, whose decimal separator is the
// comma, and another build or tool may read the copy under another one.
TEST(RecoveryCopy, MarginsSurviveAChangeOfLocale) {
  // The current numeric locale is saved so it can be restored. When the Hungarian locale is
  // missing, the test is skipped instead of failing.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "hu_HU.UTF-8") == nullptr) {
    GTEST_SKIP() << "hu_HU.UTF-8 is not generated on this machine";
  }
  test::ScratchFolder folder;
  const std::string path = RecoveryFilePath(folder.Text());
  RecoveryInfo info;
  info.left_margin_cm = 1.75;
  info.right_margin_cm = 3.5;
  // Written under a comma decimal separator and read under "C", so the margins must not depend on
  // the locale's separator.
  const bool written = WriteRecoveryCopy(path, "{\\rtf1 x\\par}", info).ok();
  std::setlocale(LC_NUMERIC, "C");
  const auto work = ReadRecoveryCopy(path);
  // The locale is restored before any ASSERT, because a failing ASSERT returns at once and would
  // leave it changed for later tests.
  std::setlocale(LC_NUMERIC, before.c_str());
  ASSERT_TRUE(written);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->info.left_margin_cm, 1.75);
  EXPECT_EQ(work->info.right_margin_cm, 3.5);
}

TEST(RecoveryCopy, OlderCompanionsAndUnknownLinesStillRead) {
  const RecoveryInfo old =
      ParseRecoveryInfo("gyakorlas\r\n2026.12.13. 3:00:00\r\n");
  EXPECT_EQ(old, (RecoveryInfo{false, "2026.12.13. 3:00:00"}));
  const RecoveryInfo odd = ParseRecoveryInfo(
      "gyakorlas\r\nt\r\nszin=kek\r\nsor nelkul\r\neltelt_ms=-5\r\n"
      "margok=x\r\ntanulo=Vas Ida\r\n");
  EXPECT_EQ(odd.student_name, "Vas Ida");
  // Unknown keys and lines without "=" are ignored. A negative elapsed value reads as 0, and
  // unreadable margins keep the defaults 2.5 and 2.0, while the student line is still taken.
  EXPECT_EQ(odd.elapsed_ms, 0);
  EXPECT_EQ(odd.left_margin_cm, 2.5);
  EXPECT_EQ(odd.right_margin_cm, 2.0);
}

TEST(RecoveryCopy, BelongsToItsWriter) {
  RecoveryInfo info;
  info.student_name = "Kis Anna";
  info.student_class = "9.A";
  // True only when both name and class match. An info naming nobody counts as written by anyone.
  EXPECT_TRUE(WrittenBy(info, "Kis Anna", "9.A"));
  EXPECT_FALSE(WrittenBy(info, "Kis Anna", "9.B"));
  EXPECT_FALSE(WrittenBy(info, "Vas Ida", "9.A"));
  EXPECT_TRUE(WrittenBy(RecoveryInfo{}, "Vas Ida", "9.A"));  // names nobody
  // The monogram's slash becomes an underscore in the file name, and an empty folder gives an
  // empty path.
  EXPECT_EQ(OwnRecoveryFilePath("/t/", "V/I"),
            "/t/Billora_folyamatban_V_I.RTF");
  EXPECT_TRUE(OwnRecoveryFilePath("", "VI").empty());
}

}  // namespace
}  // namespace billora
