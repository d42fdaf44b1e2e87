/*
 * Tests the folder switch run for each new student during a lesson. It must create the shared and
 * work folders again and point the daily files at them. Names must stay inside their trees. A
 * folder that cannot be made must fall back, report one message and return false.
 */
#include "engine/shell/storage_switch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

class StorageSwitchTest : public ::testing::Test {
 protected:
  StorageSwitchTest() {
    layout_.temp_folder = scratch_.Text() + "tmp/";
    layout_.data_root = scratch_.Text() + "data/";
  }
  test::ScratchFolder scratch_;
  StorageLayout layout_;
  StorageDate today_{2024, 11, 3};
  std::vector<ShellMessage> shown_;
  // Questions are always answered yes. The tests expect no question that would stop the switch,
  // only shown messages.
  ShellDialogs dialogs_{[this](const ShellMessage& m) { shown_.push_back(m); },
                        [](const ShellMessage&) { return true; }};
};

TEST_F(StorageSwitchTest, EachStudentGetsFoldersAndTodaysFiles) {
  ASSERT_TRUE(SwitchStudentFolders({"9A", "KovaPete"}, "KP", today_, dialogs_,
                                   layout_));
  EXPECT_EQ(layout_.student_folder,
            scratch_.Text() + "data/DOLGOZAT/9A/KovaPete/");
  EXPECT_EQ(layout_.user_work_folder,
            scratch_.Text() + "tmp/Billora/9A/KovaPete/");
  EXPECT_EQ(layout_.daily_file, layout_.user_work_folder + "1103KP.RTF");
  EXPECT_EQ(layout_.shared_daily_file, layout_.student_folder + "1103KP.RTF");
  EXPECT_TRUE(scratch_.Exists("data/DOLGOZAT/9A/KovaPete"));
  EXPECT_TRUE(scratch_.Exists("tmp/Billora/9A/KovaPete"));

  // A folder removed during the lesson comes back at the next switch.
  std::filesystem::remove_all(scratch_.path() / "data/DOLGOZAT/9A");
  ASSERT_TRUE(SwitchStudentFolders({"9A", "NagyAnna"}, "NA", today_, dialogs_,
                                   layout_));
  EXPECT_EQ(layout_.shared_daily_file,
            scratch_.Text() + "data/DOLGOZAT/9A/NagyAnna/1103NA.RTF");
  EXPECT_TRUE(scratch_.Exists("data/DOLGOZAT/9A/NagyAnna"));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(StorageSwitchTest, NamesStayInsideTheirTrees) {
  ASSERT_TRUE(
      SwitchStudentFolders({"..", "../x"}, "../", today_, dialogs_, layout_));
  EXPECT_EQ(layout_.student_folder, scratch_.Text() + "data/DOLGOZAT/__/.._x/");
  EXPECT_EQ(layout_.shared_daily_file, layout_.student_folder + "1103.._.RTF");
  EXPECT_FALSE(scratch_.Exists("data/x"));
}

TEST_F(StorageSwitchTest, AFolderThatCannotBeMadeFallsBackWithErrorD) {
  layout_.data_root = scratch_.BlockedFolder();
  EXPECT_FALSE(SwitchStudentFolders({"9A", "KovaPete"}, "KP", today_, dialogs_,
                                    layout_));
  ASSERT_EQ(shown_.size(), 1u);
  // Only the message kind is compared, because the full text holds the blocked path, which the
  // next check matches by substring.
  EXPECT_EQ(shown_[0].kind, FolderMissingError("").kind);
  EXPECT_NE(shown_[0].text.find("blocker/sub/DOLGOZAT/9A/KovaPete"),
            std::string::npos);
  // The shared folder falls back to the DOLGOZAT root, while the work folder in the temp tree is
  // still set normally.
  EXPECT_EQ(layout_.student_folder, layout_.data_root + "DOLGOZAT/");
  EXPECT_EQ(layout_.shared_daily_file,
            layout_.data_root + "DOLGOZAT/1103KP.RTF");
  EXPECT_EQ(layout_.user_work_folder,
            scratch_.Text() + "tmp/Billora/9A/KovaPete/");
}

}  // namespace
}  // namespace billora
