/*
 * Tests when the program closes while a student is writing and which temporary files an online
 * text leaves behind. ClosesWhileWriting reads a WritingState of flags, and OnlineTemporaryFiles
 * builds paths from an OnlineTemporaries record, listing nothing for folders that are not set.
 */
#include "engine/shell/closing_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

// Starting from the one state that closes, each of the five required flags is cleared in turn
// through a pointer to member; evaluation_view must instead stay false.
TEST(ClosesWhileWriting, OnlyATimedOnlineWorkWithText) {
  const WritingState writing{false, true, true, true, true, true};
  EXPECT_TRUE(ClosesWhileWriting(writing));
  for (bool WritingState::*flag :
       {&WritingState::timing_running, &WritingState::etalon_chosen,
        &WritingState::online_text, &WritingState::editor_has_text,
        &WritingState::idle_end_mode}) {
    WritingState state = writing;
    state.*flag = false;
    EXPECT_FALSE(ClosesWhileWriting(state));
  }
  WritingState evaluated = writing;
  evaluated.evaluation_view = true;
  EXPECT_FALSE(ClosesWhileWriting(evaluated));
}

// The order is the evaluation copy with the highest number, the daily file in the user and shared
// folders, the copy placed beside the shared daily file, then the work file, three files sharing
// its stem and the work text file.
TEST(OnlineTemporaryFiles, ListsEveryTraceOfTheOnlineText) {
  OnlineTemporaries files;
  files.user_work_folder = "/tmp/Billora/9A/KissAnna/";
  files.monogram = "KA";
  files.evaluation_copy_count = 2;
  files.daily_file = "/tmp/Billora/9A/KissAnna/0315KA.RTF";
  files.shared_daily_file = "/d/DOLGOZAT/9A/KissAnna/0315KA.RTF";
  files.work_file = "/tmp/Temp.RTF";
  files.temp_folder = "/tmp/";
  files.work_text_file = "/tmp/Temp.txt";
  const std::vector<std::string> expected = {
      "/tmp/Billora/9A/KissAnna/KA_2.rtf",
      "/tmp/Billora/9A/KissAnna/0315KA.RTF",
      "/d/DOLGOZAT/9A/KissAnna/0315KA.RTF",
      "/d/DOLGOZAT/9A/KissAnna/KA_2.rtf",
      "/tmp/Temp.RTF",
      "/tmp/Temp.dat",
      "/tmp/Temp.dt",
      "/tmp/Temp.bak",
      "/tmp/Temp.txt"};
  EXPECT_EQ(OnlineTemporaryFiles(files), expected);
}

// With no folders or files set nothing is listed, though a monogram and a copy count are given.
TEST(OnlineTemporaryFiles, NeverNamesAFileOutsideAKnownFolder) {
  OnlineTemporaries files;
  files.monogram = "KA";
  files.evaluation_copy_count = 1;
  EXPECT_TRUE(OnlineTemporaryFiles(files).empty());
}

}  // namespace
}  // namespace billora
