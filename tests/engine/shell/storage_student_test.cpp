/*
 * Tests that setting up a student's folders creates a private work folder under the temp folder
 * and a shared folder under the data root. The tests then check the fallbacks, the messages and
 * the one question asked when a folder cannot be made or written. They also check how the optional
 * settings file in the shared folder fills the dialog folders and the key sound and mark options.
 * Each test builds a layout inside a fresh scratch folder, calls the setup once, and inspects the
 * layout and settings it changed in place, together with the dialogs it recorded.
 */
#include "engine/shell/storage_student.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Test double for the shell dialogs: it records every shown message and every question, and
// answers each question with `answer`. Both lambdas capture `this`, so an instance must stay where
// it was built, because a copy would still record into the original.
struct RecordedDialogs {
  std::vector<ShellMessage> shown;
  std::vector<ShellMessage> asked;
  bool answer = false;
  ShellDialogs dialogs{[this](const ShellMessage& m) { shown.push_back(m); },
                       [this](const ShellMessage& m) {
                         asked.push_back(m);
                         return answer;
                       }};
};

// The layout points every folder into the scratch folder, so tests never touch real paths and a
// test can block one tree by replacing its root.
class StudentFolderSetupTest : public ::testing::Test {
 protected:
  StudentFolderSetupTest() {
    layout_.temp_folder = scratch_.Text() + "tmp/";
    layout_.data_root = scratch_.Text() + "data/";
    // The last-file paths start as the default name directly under the data root, so a test can
    // tell whether setup rewrote them into the DOLGOZAT and ETALON subtrees.
    layout_.last_work_path = layout_.data_root + "N\xE9vtelen";
    layout_.last_etalon_path = layout_.data_root + "N\xE9vtelen";
    // This preset dialog folder shows which cases replace it (no settings file) and which keep it
    // (an unreadable settings file).
    layout_.work_dialog_folder = scratch_.Text() + "program/";
  }

  // Runs the setup with the initials "KP" and the fixed date, changing `layout_` and `settings_`
  // in place. Tests may adjust the layout or the answer before calling it.
  StudentFolderSetup SetUp(const StudentFolderNames& names) {
    return SetUpStudentFolders(names, "KP", today_, recorded_.dialogs, layout_,
                               settings_);
  }

  // Path of the settings file relative to the scratch folder, inside the shared folder for class
  // 9A and student KovaPete.
  std::string StudentFile() const {
    return "data/DOLGOZAT/9A/KovaPete/TANULO.DAT";
  }

  test::ScratchFolder scratch_;
  StorageLayout layout_;
  StudentSettings settings_;
  StorageDate today_{2024, 11, 3};
  RecordedDialogs recorded_;
};

TEST_F(StudentFolderSetupTest, CreatesBothFoldersAndSetsTheDailyFiles) {
  const StudentFolderSetup setup = SetUp({"9A", "KovaPete"});
  EXPECT_FALSE(setup.access_error);
  EXPECT_FALSE(setup.quit);
  EXPECT_TRUE(recorded_.shown.empty());
  EXPECT_TRUE(recorded_.asked.empty());
  const std::string user = scratch_.Text() + "tmp/Billora/9A/KovaPete/";
  const std::string shared = scratch_.Text() + "data/DOLGOZAT/9A/KovaPete/";
  EXPECT_EQ(layout_.user_work_folder, user);
  EXPECT_EQ(layout_.student_folder, shared);
  EXPECT_TRUE(fs::is_directory(NativePath(user)));
  EXPECT_TRUE(fs::is_directory(NativePath(shared)));
  // The write-test probe that setup creates must not be left behind in the work folder.
  EXPECT_FALSE(fs::exists(NativePath(user + "tmptmp")));
  // The daily file name is month and day followed by the initials: 11/3 gives "1103", and with
  // "KP" it becomes "1103KP.RTF".
  EXPECT_EQ(layout_.daily_file, user + "1103KP.RTF");
  EXPECT_EQ(layout_.shared_daily_file, shared + "1103KP.RTF");
  EXPECT_EQ(AccessStatusText(setup.access_error),
            Utf8ToCp1250("Hozzáférési jogosultságok rendben"));
}

TEST_F(StudentFolderSetupTest, WithoutSettingsFileDialogsStartInTheDataTree) {
  SetUp({"9A", "KovaPete"});
  const std::string data = layout_.data_root;
  EXPECT_EQ(layout_.etalon_dialog_folder, data + "ETALON");
  EXPECT_EQ(layout_.work_dialog_folder, data + "DOLGOZAT");
  EXPECT_EQ(layout_.last_etalon_path, data + Utf8ToCp1250("ETALON/Névtelen"));
  EXPECT_EQ(layout_.last_work_path, data + Utf8ToCp1250("DOLGOZAT/Névtelen"));
  EXPECT_EQ(settings_, StudentSettings{});
  EXPECT_TRUE(settings_.plain_beep);
  EXPECT_TRUE(settings_.show_all_marks);
}

TEST_F(StudentFolderSetupTest, FolderNamesCannotClimbOutOfTheTrees) {
  // A name that is exactly ".." becomes "__", and slashes in other names become "_", so "../../x"
  // maps to ".._.._x". Either way each name stays one folder level.
  SetUp({"..", "../../x"});
  EXPECT_EQ(layout_.user_work_folder,
            scratch_.Text() + "tmp/Billora/__/.._.._x/");
  EXPECT_EQ(layout_.student_folder,
            scratch_.Text() + "data/DOLGOZAT/__/.._.._x/");
  EXPECT_FALSE(scratch_.Exists("x"));
  EXPECT_FALSE(scratch_.Exists("tmp/x"));
}

TEST_F(StudentFolderSetupTest, FolderThatCannotBeMadeFallsBackAndAsks) {
  // The temp root cannot hold folders, so making the work folder fails while the shared folder
  // still succeeds.
  layout_.temp_folder = scratch_.BlockedFolder();
  const StudentFolderSetup setup = SetUp({"9A", "KovaPete"});
  EXPECT_TRUE(setup.access_error);
  EXPECT_FALSE(setup.quit);
  EXPECT_EQ(recorded_.shown, std::vector<ShellMessage>{FolderMissingError(
                                 layout_.temp_folder + "Billora/9A/KovaPete")});
  EXPECT_EQ(recorded_.asked,
            std::vector<ShellMessage>{SevereAccessErrorsQuestion()});
  // On failure the work folder falls back to the temp root itself.
  EXPECT_EQ(layout_.user_work_folder, layout_.temp_folder);
  EXPECT_EQ(layout_.student_folder,
            scratch_.Text() + "data/DOLGOZAT/9A/KovaPete/");
  // The answer No goes on: the daily files are set in the fallback folder.
  EXPECT_EQ(layout_.daily_file, layout_.temp_folder + "1103KP.RTF");
  EXPECT_EQ(
      AccessStatusText(setup.access_error),
      Utf8ToCp1250("Hiba történt! Nics hozzáférése a Billora mappákhoz!"));
}

TEST_F(StudentFolderSetupTest, SharedFolderFailureFallsBackToTheWorkTree) {
  layout_.data_root = scratch_.BlockedFolder();
  const StudentFolderSetup setup = SetUp({"9A", "KovaPete"});
  EXPECT_TRUE(setup.access_error);
  EXPECT_EQ(recorded_.shown, std::vector<ShellMessage>{FolderMissingError(
                                 layout_.data_root + "DOLGOZAT/9A/KovaPete")});
  // A failed shared folder falls back to the root of the DOLGOZAT tree, not to the data root.
  EXPECT_EQ(layout_.student_folder, layout_.data_root + "DOLGOZAT/");
}

TEST_F(StudentFolderSetupTest, FailedWriteTestShowsAForThatFolder) {
  // A probe that cannot be removed fails the write test even for root.
  scratch_.Write("data/DOLGOZAT/9A/KovaPete/tmptmp/keep", "x");
  const StudentFolderSetup setup = SetUp({"9A", "KovaPete"});
  EXPECT_TRUE(setup.access_error);
  // A folder that exists but fails the write test gets the access error (with a trailing slash)
  // rather than the missing-folder error.
  EXPECT_EQ(recorded_.shown,
            std::vector<ShellMessage>{FolderAccessError(
                scratch_.Text() + "data/DOLGOZAT/9A/KovaPete/")});
  EXPECT_EQ(recorded_.asked.size(), 1u);
}

TEST_F(StudentFolderSetupTest, YesToTheAccessQuestionStopsAtOnce) {
  layout_.temp_folder = scratch_.BlockedFolder();
  scratch_.Write(StudentFile(), "/w/a.rtf\r\n/e/b.txt\r\n");
  // Answering yes to the severe-access question sets `quit`. The settings file is then never
  // applied and no daily file is set.
  recorded_.answer = true;
  const StudentFolderSetup setup = SetUp({"9A", "KovaPete"});
  EXPECT_TRUE(setup.quit);
  EXPECT_EQ(layout_.last_work_path, layout_.data_root + "N\xE9vtelen");
  EXPECT_EQ(layout_.daily_file, "");
}

TEST_F(StudentFolderSetupTest, TwoLineSettingsFileSetsBothDialogFolders) {
  scratch_.Write(StudentFile(), "/w/munka/a.rtf\r\n/e/etalon/b.txt\r\n");
  SetUp({"9A", "KovaPete"});
  // The first line is the last work file and the second the last etalon file. Each dialog folder
  // is the parent of its file, with no trailing slash.
  EXPECT_EQ(layout_.last_work_path, "/w/munka/a.rtf");
  EXPECT_EQ(layout_.last_etalon_path, "/e/etalon/b.txt");
  EXPECT_EQ(layout_.work_dialog_folder, "/w/munka");
  EXPECT_EQ(layout_.etalon_dialog_folder, "/e/etalon");
  // The missing third line names no existing file.
  EXPECT_TRUE(settings_.plain_beep);
  EXPECT_TRUE(settings_.show_all_marks);
}

TEST_F(StudentFolderSetupTest, FourLineSettingsFileSetsSoundAndMarks) {
  scratch_.Write("sounds/kopp.wav", "RIFF");
  const std::string wave = scratch_.Text() + "sounds/kopp.wav";
  // The third line names the key sound, used only if that file exists. The fourth line "Rejt"
  // turns off showing all marks, and the fifth line is ignored.
  scratch_.Write(StudentFile(),
                 "/w/a.rtf\r\n/e/b.txt\r\n" + wave + "\r\nRejt\r\nmore\r\n");
  SetUp({"9A", "KovaPete"});
  EXPECT_EQ(settings_.key_sound_file, wave);
  EXPECT_FALSE(settings_.plain_beep);
  EXPECT_FALSE(settings_.show_all_marks);
}

TEST_F(StudentFolderSetupTest, SoundFileNamedInAnotherCaseIsFound) {
  scratch_.Write("sounds/katt.wav", "RIFF");
  // The sound path is written in another letter case than the file on disk. The setup stores the
  // on-disk name, so the lookup ignores case.
  scratch_.Write(StudentFile(), "/w/a.rtf\r\n/e/b.txt\r\n" + scratch_.Text() +
                                    "sounds/KATT.WAV\r\nMutat\r\n");
  SetUp({"9A", "KovaPete"});
  EXPECT_EQ(settings_.key_sound_file, scratch_.Text() + "sounds/katt.wav");
  EXPECT_FALSE(settings_.plain_beep);
}

TEST_F(StudentFolderSetupTest, UnreadableSettingsFileShowsFAndKeepsValues) {
  // A folder in place of the file cannot be read, even by root.
  fs::create_directories(scratch_.path() / StudentFile());
  settings_.plain_beep = false;
  settings_.show_all_marks = false;
  const std::string work_dialog = layout_.work_dialog_folder;
  const StudentFolderSetup setup = SetUp({"9A", "KovaPete"});
  // An unreadable settings file is reported but is not an access error. Dialog folders, last paths
  // and earlier settings stay unchanged, and the daily files are still set.
  EXPECT_FALSE(setup.access_error);
  EXPECT_EQ(recorded_.shown,
            std::vector<ShellMessage>{
                SettingsFileNotAccessible(scratch_.Text() + StudentFile())});
  EXPECT_EQ(recorded_.shown[0].text,
            scratch_.Text() + StudentFile() +
                Utf8ToCp1250(" fájl nem hozzáférhető!"));
  EXPECT_EQ(layout_.work_dialog_folder, work_dialog);
  EXPECT_EQ(layout_.etalon_dialog_folder, "");
  EXPECT_EQ(layout_.last_work_path, layout_.data_root + "N\xE9vtelen");
  EXPECT_FALSE(settings_.plain_beep);
  EXPECT_FALSE(settings_.show_all_marks);
  EXPECT_EQ(layout_.daily_file,
            scratch_.Text() + "tmp/Billora/9A/KovaPete/1103KP.RTF");
}

}  // namespace
}  // namespace billora
