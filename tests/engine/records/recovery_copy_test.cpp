#include "records/recovery_copy.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../shell/scratch_folder.h"

namespace billora {
namespace {

TEST(RecoveryCopy, WrittenReadAndDeleted) {
  testing::ScratchFolder folder;
  const std::string path = RecoveryFilePath(folder.Text());
  ASSERT_EQ(path, folder.Text() + kRecoveryFileName);
  EXPECT_FALSE(ReadRecoveryCopy(path));

  const std::string rtf = "{\\rtf1\\ansi Alma\\par}";
  ASSERT_TRUE(WriteRecoveryCopy(path, rtf, {false, "2026.12.13. 3:00:00"}).ok());
  auto work = ReadRecoveryCopy(path);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->rtf, rtf);
  EXPECT_EQ(work->info, (RecoveryInfo{false, "2026.12.13. 3:00:00"}));

  // Rewritten: the new copy replaces the old one, no temporary files stay.
  ASSERT_TRUE(WriteRecoveryCopy(path, "{\\rtf1 K\\par}", {true, "t"}).ok());
  work = ReadRecoveryCopy(path);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->rtf, "{\\rtf1 K\\par}");
  EXPECT_TRUE(work->info.competition);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 2);

  DeleteRecoveryCopy(path);
  EXPECT_FALSE(ReadRecoveryCopy(path));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  DeleteRecoveryCopy(path);  // nothing left: no harm
}

TEST(RecoveryCopy, DoubtfulCopiesAreNotHandedBackAsPractice) {
  testing::ScratchFolder folder;
  const std::string path = RecoveryFilePath(folder.Text());
  std::ofstream(path, std::ios::binary) << "not rtf";
  EXPECT_FALSE(ReadRecoveryCopy(path));
  std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi x\\par}";
  auto work = ReadRecoveryCopy(path);  // no companion
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->info.competition);
  EXPECT_TRUE(RecoveryFilePath("").empty());
}

}  // namespace
}  // namespace billora
