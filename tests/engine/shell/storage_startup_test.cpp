#include "engine/shell/storage_startup.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

struct RecordedDialogs {
  std::vector<ShellMessage> shown;
  ShellDialogs dialogs{[this](const ShellMessage& m) { shown.push_back(m); },
                       nullptr};
};

// An environment whose application-data folder lies in the scratch folder.
StorageEnvironment ScratchEnvironment(const test::ScratchFolder& scratch) {
  StorageEnvironment environment;
  environment.home = scratch.Text() + "home";
  environment.program_folder = scratch.Text() + "program";
  environment.login_name = "kovacs";
  environment.station_config_folder = scratch.Text() + "etc";
  fs::create_directories(scratch.path() / "program");
  fs::create_directories(scratch.path() / "etc");
  return environment;
}

TEST(ChooseTempFolder, WritableTmpIsTakenWithASeparator) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs),
            scratch.Text() + "tmp/");
  EXPECT_TRUE(recorded.shown.empty());
  EXPECT_FALSE(scratch.Exists("home"));
}

TEST(ChooseTempFolder, UnsetTmpGivesThePersistentAppDataFolder) {
  test::ScratchFolder scratch;
  const StorageEnvironment environment = ScratchEnvironment(scratch);
  RecordedDialogs recorded;
  const std::string app_data = scratch.Text() + "home/.local/share/billora/";
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs), app_data);
  EXPECT_TRUE(recorded.shown.empty());
  EXPECT_TRUE(fs::is_directory(NativePath(app_data)));
}

TEST(ChooseTempFolder, UnwritableTmpFallsBackAfterErrorA) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.BlockedFolder();
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs),
            scratch.Text() + "home/.local/share/billora/");
  EXPECT_EQ(recorded.shown,
            std::vector<ShellMessage>{FolderAccessError(environment.tmp)});
}

TEST(ChooseTempFolder, SecondFailureShowsAgainAndKeepsTheFallback) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.BlockedFolder();
  environment.home = environment.tmp + "home";
  const std::string fallback = environment.home + "/.local/share/billora/";
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs), fallback);
  EXPECT_EQ(recorded.shown,
            (std::vector<ShellMessage>{FolderAccessError(environment.tmp),
                                       FolderAccessError(fallback)}));
}

TEST(ChooseTempFolder, WithoutAnyFallbackTheFailingValueStays) {
  test::ScratchFolder scratch;
  StorageEnvironment environment;
  environment.tmp = scratch.BlockedFolder();
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs), environment.tmp);
  EXPECT_EQ(recorded.shown.size(), 1u);

  environment.tmp.clear();
  recorded.shown.clear();
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs), "");
  EXPECT_TRUE(recorded.shown.empty());
}

TEST(ChooseTempFolder, TmpIsCutTo127Characters) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  const std::string base = scratch.Text();
  ASSERT_LT(base.size(), 100u);
  const std::string kept = base + std::string(127 - base.size(), 'k');
  environment.tmp = kept + "lost";
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs), kept + "/");
  EXPECT_TRUE(fs::is_directory(NativePath(kept)));
}

TEST(CreatesDataSubfolders, OnlyFloppyDrivesAreSkipped) {
  EXPECT_FALSE(CreatesDataSubfolders("A:/"));
  EXPECT_FALSE(CreatesDataSubfolders("b:/billora/"));
  EXPECT_TRUE(CreatesDataSubfolders("C:/billora/"));
  EXPECT_TRUE(CreatesDataSubfolders("/opt/billora/"));
  EXPECT_TRUE(CreatesDataSubfolders("Alma/"));
  EXPECT_TRUE(CreatesDataSubfolders(""));
}

TEST(ChooseDataRoot, WritableProgramFolderGetsItsSubfolders) {
  test::ScratchFolder scratch;
  RecordedDialogs recorded;
  const std::string program = scratch.Text() + "program";
  EXPECT_EQ(ChooseDataRoot(program, scratch.Text() + "tmp/", recorded.dialogs),
            program + "/");
  EXPECT_TRUE(recorded.shown.empty());
  for (const char* sub :
       {"program/ETALON", "program/DOLGOZAT", "program/EXPORT"}) {
    EXPECT_TRUE(fs::is_directory(scratch.path() / sub)) << sub;
  }
  EXPECT_FALSE(scratch.Exists("program/tmptmp"));
}

TEST(ChooseDataRoot, ReadOnlyProgramFolderMovesToTheTempFolder) {
  test::ScratchFolder scratch;
  const std::string program = scratch.BlockedFolder();
  const std::string temp = scratch.Text() + "tmp/";
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseDataRoot(program, temp, recorded.dialogs), temp);
  EXPECT_EQ(recorded.shown,
            std::vector<ShellMessage>{DataRootAccessWarning(program)});
  for (const char* sub : {"tmp/ETALON", "tmp/DOLGOZAT", "tmp/EXPORT"}) {
    EXPECT_TRUE(fs::is_directory(scratch.path() / sub)) << sub;
  }
}

TEST(ChooseDataRoot, SubfolderThatCannotBeMadeAlsoMoves) {
  test::ScratchFolder scratch;
  scratch.Write("program/EXPORT", "a file where the folder should be");
  const std::string temp = scratch.Text() + "tmp/";
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseDataRoot(scratch.Text() + "program/", temp, recorded.dialogs),
            temp);
  EXPECT_EQ(recorded.shown.size(), 1u);
  EXPECT_EQ(recorded.shown[0].kind, MessageKind::kWarning);
}

TEST(ChooseDataRoot, FailedWriteTestAloneAlsoMoves) {
  test::ScratchFolder scratch;
  // A probe that cannot be removed fails the write test even for root.
  scratch.Write("program/tmptmp/keep", "x");
  const std::string program = scratch.Text() + "program/";
  const std::string temp = scratch.Text() + "tmp/";
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseDataRoot(program, temp, recorded.dialogs), temp);
  EXPECT_EQ(recorded.shown,
            std::vector<ShellMessage>{DataRootAccessWarning(program)});
  EXPECT_TRUE(fs::is_directory(scratch.path() / "program/ETALON"));
}

TEST(ChooseDataRoot, WithoutTempFolderShowsCAndStays) {
  test::ScratchFolder scratch;
  const std::string program = scratch.BlockedFolder();
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseDataRoot(program, "", recorded.dialogs), program);
  EXPECT_EQ(recorded.shown,
            (std::vector<ShellMessage>{DataRootAccessWarning(program),
                                       DataRootPermissionError(program)}));
}

TEST(SelectStartupFolders, DerivesEveryPathFromTheChosenFolders) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  environment.login_name = "ab.cd ef/gh";
  RecordedDialogs recorded;
  const StartupStorage startup = SelectStartupFolders(
      environment, StorageDate{2024, 11, 3}, recorded.dialogs);
  const StorageLayout& layout = startup.layout;
  const std::string program = scratch.Text() + "program/";
  const std::string temp = scratch.Text() + "tmp/";
  EXPECT_TRUE(recorded.shown.empty());
  EXPECT_EQ(layout.program_folder, program);
  EXPECT_EQ(layout.temp_folder, temp);
  EXPECT_EQ(layout.data_root, program);
  EXPECT_EQ(layout.personal_folder, scratch.Text() + "home/");
  EXPECT_EQ(layout.work_file, temp + "Temp.RTF");
  EXPECT_EQ(layout.work_text_file, temp + "Temp.txt");
  EXPECT_EQ(layout.class_list_file, program + "Nevsor.txt");
  EXPECT_EQ(layout.last_work_path, program + Utf8ToCp1250("Névtelen"));
  EXPECT_EQ(layout.last_etalon_path, program + Utf8ToCp1250("Névtelen"));
  EXPECT_EQ(layout.export_file, program + "EXPORT/2024. 11. 03_E.TXT");
  EXPECT_EQ(layout.work_dialog_folder, program);
  EXPECT_EQ(startup.identity.default_monogram, "ab_cd_ef");
  EXPECT_EQ(startup.identity.monogram, "ab_cd_ef");
  EXPECT_EQ(startup.identity.student_class, "Noname");
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_EQ(startup.setup_file.error(), "");
}

// The setup file holds the classroom start and the teacher password's hash:
// it is read from the station's system folder only, never from a data
// folder a student may write.
TEST(SelectStartupFolders, SetupFileIsReadFromTheStationFolderOnly) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  scratch.Write(
      "program/BQSETUP.DAT",
      Cp1250ToUtf8(std::string(kShortTaskRepeatsLabel) + "2") + "\r\n");
  RecordedDialogs recorded;
  StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});

  scratch.Write("etc/BQSETUP.DAT",
                Cp1250ToUtf8(std::string(kShortTaskRepeatsLabel) + "5") +
                    "\r\n" + Cp1250ToUtf8(kLongNamesLabel) + "igen\r\n");
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup.short_task_repeats, 5);
  EXPECT_TRUE(startup.setup.long_names_enabled);
}

// A file the user could have written is not used at all.
TEST(SelectStartupFolders, ASetupFileInTheUsersReachIsNotUsed) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs to hand the file to another user";
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  scratch.Write(
      "etc/BQSETUP.DAT",
      Cp1250ToUtf8(std::string(kShortTaskRepeatsLabel) + "5") + "\r\n");
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "needs the user nobody";
  const uid_t student = nobody->pw_uid;
  environment.station_config_user = student;
  RecordedDialogs recorded;
  StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup.short_task_repeats, 5) << startup.setup_file.error();

  ASSERT_EQ(::chown((scratch.path() / "etc/BQSETUP.DAT").c_str(), student, 0),
            0);
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_NE(startup.setup_file.error().find("belongs to this user"),
            std::string::npos);

  // Back to the administrator, but in a folder everyone may write.
  ASSERT_EQ(::chown((scratch.path() / "etc/BQSETUP.DAT").c_str(), 0, 0), 0);
  fs::permissions(scratch.path() / "etc", fs::perms::all);
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_NE(startup.setup_file.error().find("written by everyone"),
            std::string::npos);

  // A user the system cannot tell the groups of is not trusted either.
  fs::permissions(scratch.path() / "etc",
                  fs::perms::owner_all | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec);
  environment.station_config_user = 4242;  // in no user database
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_NE(startup.setup_file.error().find("cannot be told"),
            std::string::npos);
}

TEST(SelectStartupFolders, ReadOnlyProgramFolderMovesEverythingToTemp) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.program_folder = scratch.BlockedFolder();
  environment.tmp = scratch.Text() + "tmp";
  // The class list is then looked for in the temp folder; the setup file
  // there, which the user owns, is not read.
  scratch.Write("tmp/BQSETUP.DAT",
                std::string(kShortTaskRepeatsLabel) + "2\r\n");
  RecordedDialogs recorded;
  const StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  const std::string temp = scratch.Text() + "tmp/";
  EXPECT_EQ(recorded.shown,
            std::vector<ShellMessage>{DataRootAccessWarning(
                WithTrailingSeparator(environment.program_folder))});
  EXPECT_EQ(startup.layout.data_root, temp);
  EXPECT_EQ(startup.layout.class_list_file, temp + "Nevsor.txt");
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_TRUE(fs::is_directory(scratch.path() / "tmp/DOLGOZAT"));
}

TEST(SelectStartupFolders, UnreadableSetupFileKeepsDefaultsAndSaysWhy) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  fs::create_directories(scratch.path() / "etc/BQSETUP.DAT");
  RecordedDialogs recorded;
  const StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_NE(startup.setup_file.error().find("BQSETUP.DAT"), std::string::npos);
  EXPECT_TRUE(recorded.shown.empty());
}

}  // namespace
}  // namespace billora
