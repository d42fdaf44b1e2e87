/*
 * Checks how the shell chooses its folders at startup and when it accepts the station's setup
 * file. ChooseTempFolder picks the temp folder, falling back to the application-data folder, and
 * ChooseDataRoot picks the data root, falling back to that temp folder. Any message either one
 * shows goes to the ShellDialogs passed in, which RecordedDialogs collects in order for
 * comparison. SelectStartupFolders combines both choices, builds the layout and identity, and
 * reads the setup file only from the station folder when its owner, its folder mode, the user's
 * groups and the user namespace all pass. ScratchEnvironment points every folder into a per-test
 * scratch folder so the tests touch no real home or system folder.
 */
#include "engine/shell/storage_startup.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/config_files.h"
#include "engine/shell/lab_layout.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/station_config.h"
#include "engine/shell/station_setup.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// The lambda captures this, so a copy or move would still append to the original object's vector;
// each test keeps one in place. Only the first handler is given, and it appends every shown
// message in order. The second is left null.
struct RecordedDialogs {
  std::vector<ShellMessage> shown;
  ShellDialogs dialogs{[this](const ShellMessage& m) { shown.push_back(m); },
                       nullptr};
};

// An environment whose application-data folder lies in the scratch folder.
StorageEnvironment ScratchEnvironment(const test::ScratchFolder& scratch) {
  // The fields not set stay empty, and tmp is left for each test to set.
  StorageEnvironment environment;
  environment.home = scratch.Text() + "home";
  environment.program_folder = scratch.Text() + "program";
  environment.login_name = "kovacs";
  environment.station_config_folder = scratch.Text() + "etc";
  // The program and station folders exist beforehand. Home does not, so a test can tell whether
  // the fallback under it was made.
  fs::create_directories(scratch.path() / "program");
  fs::create_directories(scratch.path() / "etc");
  return environment;
}

// A trailing separator is added. No dialog is shown, and home is never created because the
// fallback is not needed.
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

// With tmp unset the application-data folder under home is used, and it is created on disk.
TEST(ChooseTempFolder, UnsetTmpGivesThePersistentAppDataFolder) {
  test::ScratchFolder scratch;
  const StorageEnvironment environment = ScratchEnvironment(scratch);
  RecordedDialogs recorded;
  const std::string app_data = scratch.Text() + "home/.local/share/billora/";
  EXPECT_EQ(ChooseTempFolder(environment, recorded.dialogs), app_data);
  EXPECT_TRUE(recorded.shown.empty());
  EXPECT_TRUE(fs::is_directory(NativePath(app_data)));
}

// The unreachable tmp draws one access error naming it, then the application-data fallback is
// returned.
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

// Home also lies under the blocked path, so the fallback fails as well. Both errors are shown in
// order, and the fallback path is still returned.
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

// With no home there is no fallback: the failing tmp comes back after one error. An empty tmp with
// nothing else gives "" with no message.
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

// kept is exactly 127 characters, and the "lost" tail beyond it is cut before the folder is made.
// The assertion keeps the padding length, 127 minus the base length, positive.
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

// Only a drive letter A or B, in either case, followed by a colon is skipped. "Alma/" starts with
// A but is no drive, and an empty root creates subfolders.
TEST(CreatesDataSubfolders, OnlyFloppyDrivesAreSkipped) {
  EXPECT_FALSE(CreatesDataSubfolders("A:/"));
  EXPECT_FALSE(CreatesDataSubfolders("b:/billora/"));
  EXPECT_TRUE(CreatesDataSubfolders("C:/billora/"));
  EXPECT_TRUE(CreatesDataSubfolders("/opt/billora/"));
  EXPECT_TRUE(CreatesDataSubfolders("Alma/"));
  EXPECT_TRUE(CreatesDataSubfolders(""));
}

// The root comes back with one separator added, its three subfolders are made, and the write probe
// is removed.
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

// A blocked program folder draws one warning naming it. The root moves to the temp folder, where
// the three subfolders are made.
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

// A file named EXPORT stops that subfolder from being made, which moves the root just as a failed
// write does.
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

// ETALON is found in the program folder afterwards, so subfolders are made there even though the
// failed write test then moves the root.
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

// With no temp folder the warning is followed by a permission error, and the program folder is
// returned exactly as given.
TEST(ChooseDataRoot, WithoutTempFolderShowsCAndStays) {
  test::ScratchFolder scratch;
  const std::string program = scratch.BlockedFolder();
  RecordedDialogs recorded;
  EXPECT_EQ(ChooseDataRoot(program, "", recorded.dialogs), program);
  EXPECT_EQ(recorded.shown,
            (std::vector<ShellMessage>{DataRootAccessWarning(program),
                                       DataRootPermissionError(program)}));
}

// Only tmp and an odd login are set. Every path is then checked against the folders chosen: the
// work files in temp, the class list and last paths in the data root, and the export name from
// November 3, 2024. The monogram from the login is "ab_cd_ef".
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
  // A missing setup file leaves the error empty, so absence is not reported as a fault.
  EXPECT_EQ(startup.setup_file.error(), "");
}

// The setup file holds the classroom start and the teacher password's hash:
// it is read from the station's system folder only, never from a data
// folder a student may write.
TEST(SelectStartupFolders, SetupFileIsReadFromTheStationFolderOnly) {
  // A setup file in the program folder, which is a data folder, is ignored, and the defaults
  // remain.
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

  // The same kind of file in the station folder is read, which gives 5 repeats and long names.
  scratch.Write("etc/BQSETUP.DAT",
                Cp1250ToUtf8(std::string(kShortTaskRepeatsLabel) + "5") +
                    "\r\n" + Cp1250ToUtf8(kLongNamesLabel) + "igen\r\n");
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup.short_task_repeats, 5);
  EXPECT_TRUE(startup.setup.long_names_enabled);
}

// A file the user could have written is not used at all.
TEST(SelectStartupFolders, ASetupFileInTheUsersReachIsNotUsed) {
  // Changing a file's owner needs root. The file is first owned by root in a folder not open to
  // everyone, so it is read with its value of 5.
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
  // The checks are made for this user, not for the one running the test.
  environment.station_config_user = student;
  RecordedDialogs recorded;
  StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup.short_task_repeats, 5) << startup.setup_file.error();

  // Owned by the checked user, the file is refused and the error says why.
  ASSERT_EQ(::chown((scratch.path() / "etc/BQSETUP.DAT").c_str(), student, 0),
            0);
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_NE(startup.setup_file.error().find("belongs to this user"),
            std::string::npos);

  // Back to the administrator, but in a folder everyone may write.
  ASSERT_EQ(::chown((scratch.path() / "etc/BQSETUP.DAT").c_str(), 0, 0), 0);
  // fs::perms::all opens the folder to writes by everyone with no sticky bit, which is refused
  // even though root owns the file.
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
  // A user id with no database entry has groups that cannot be found, so the file is refused.
  environment.station_config_user = 4242;  // in no user database
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_NE(startup.setup_file.error().find("cannot be told"),
            std::string::npos);
}

// Only the single-line full map, with whitespace padding allowed, passes, and only together with
// the initial namespace's inode. A map of one id, a second line, a foreign or zero inode, or an
// empty map fail. The row named for a kernel without user namespaces passes with no map and no
// inode.
TEST(IsInitialUserNamespace, OnlyTheFullMapAndTheInitialNamespaceFile) {
  struct Case {
    const char* name;
    UserNamespaceView view;
    bool initial;
  };
  // The inode the initial user namespace always has, which the view is compared with.
  const unsigned long long init = kInitialUserNamespaceInode;
  const Case cases[] = {
      {"the initial namespace",
       {"         0          0 4294967295\n", false, init, false},
       true},
      {"unshare -Ur",
       {"         0       1000          1\n", false, 4026532174, false},
       false},
      {"root mapped to itself only", {"0 0 1\n", false, init, false}, false},
      {"the full map with a second line",
       {"0 0 4294967295\n1 1 1\n", false, init, false},
       false},
      {"a forged map in a namespace",
       {"0 0 4294967295\n", false, 4026532174, false},
       false},
      {"a map but no namespace file",
       {"0 0 4294967295\n", false, 0, false},
       false},
      {"unreadable map", {"", false, init, false}, false},
      {"a kernel without user namespaces", {"", true, 0, true}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInitialUserNamespace(c.view), c.initial) << c.name;
  }
  // The test's own process runs in a namespace one of the two kinds.
  const UserNamespaceView own = ReadUserNamespaceView();
  EXPECT_FALSE(own.uid_map.empty());
  EXPECT_NE(own.namespace_inode, 0u);
}

// In a user namespace of its own even uid 0 is nobody the station trusts.
TEST(SelectStartupFolders, RootOfAnotherUserNamespaceIsNotTheAdministrator) {
  // The file holds a classroom start. The checked user is 0, but that is root mapped from uid 1000
  // in a namespace with a foreign inode, so nothing from the file is used and the error names the
  // namespace.
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  scratch.Write("etc/BQSETUP.DAT",
                JoinCrLf(WithStationSetup(
                    {}, StationSetup{true, SaltedPasswordHash("diak")})) +
                    "\r\n");
  environment.station_config_user = 0;
  environment.user_namespace =
      UserNamespaceView{"0 1000 1\n", false, 4026532174, false};
  RecordedDialogs recorded;
  StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.station, StationSetup{});
  EXPECT_NE(startup.setup_file.error().find("user namespace"),
            std::string::npos);

  // With the view of the initial namespace, the same file is read and its classroom start is
  // taken.
  environment.user_namespace = UserNamespaceView{
      "0 0 4294967295\n", false, kInitialUserNamespaceInode, false};
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_TRUE(startup.station.classroom_start) << startup.setup_file.error();
}

// Run by the next test inside "unshare -Urm", after a folder of the
// student's own was mounted over the station's folder (and, in one run, a
// forged uid map over the process's own): the student's setup is there and
// owned by "uid 0", yet not used.
TEST(SelectStartupFolders, DISABLED_InsideAUserNamespace) {
  // This test is disabled so that only the next test runs it, inside the namespace. The variable
  // gives the station folder with a trailing separator.
  const char* folder = std::getenv("BILLORA_NAMESPACE_STATION_FOLDER");
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(::getuid(), 0u);
  const std::string setup_path = std::string(folder) + "BQSETUP.DAT";
  struct stat info {};
  ASSERT_EQ(::stat(setup_path.c_str(), &info), 0);
  // Inside the namespace the student's file looks owned by uid 0, so any refusal must come from
  // the namespace check.
  EXPECT_EQ(info.st_uid, 0u);
  // Read directly, the file is valid. Only SelectStartupFolders' checks refuse it.
  ASSERT_TRUE(ReadSetupFile(setup_path).station.classroom_start);

  test::ScratchFolder scratch;
  // The environment is read from the running process rather than built by hand as in the tests
  // above.
  StorageEnvironment environment = ReadStorageEnvironment(scratch.Text());
  environment.station_config_folder = folder;
  RecordedDialogs recorded;
  const StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.station, StationSetup{});
  EXPECT_NE(startup.setup_file.error().find("user namespace"),
            std::string::npos);
}

TEST(SelectStartupFolders, AStudentsOwnMountInAUserNamespaceIsNotTrusted) {
  test::ScratchFolder scratch;
  // The probe run skips the test where user namespaces or mounts cannot be made.
  if (test::RunProcess("/usr/bin/unshare", {"-Urm", "true"}, scratch.path())
          .exit_code != 0) {
    GTEST_SKIP() << "user namespaces cannot be made here (unshare -Urm)";
  }
  // The station's folder, and the student's own with their own password.
  fs::create_directories(scratch.path() / "etc");
  scratch.Write("mine/BQSETUP.DAT",
                JoinCrLf(WithStationSetup(
                    {}, StationSetup{true, SaltedPasswordHash("diak")})) +
                    "\r\n");
  // The forged map looks like the initial full map, so only the inode can still tell the namespace
  // apart.
  scratch.Write("forged_uid_map", "         0          0 4294967295\n");
  // The test binary re-runs itself, filtered to the one disabled test.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string run =
      "BILLORA_NAMESPACE_STATION_FOLDER=" + scratch.Text() + "etc/ exec " +
      self +
      " --gtest_also_run_disabled_tests"
      " --gtest_filter=SelectStartupFolders.DISABLED_InsideAUserNamespace";
  const std::string mount =
      "mount --bind " + scratch.Text() + "mine " + scratch.Text() + "etc && ";
  // exec keeps the shell's process id, so the map mounted over /proc/$$/uid_map is the one the
  // test binary reads.
  const std::string forge =
      "mount --bind " + scratch.Text() + "forged_uid_map /proc/$$/uid_map && ";
  // One run mounts only the student's folder, and the other also forges the uid map. Both must
  // refuse the file.
  for (const std::string& script : {mount + run, mount + forge + run}) {
    SCOPED_TRACE(script);
    const test::ProcessResult result = test::RunProcess(
        "/usr/bin/unshare", {"-Urm", "sh", "-c", script}, scratch.path());
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    // The passed count is checked as well as the exit code, because a filter that matches no test
    // also exits with 0.
    EXPECT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos)
        << result.out;
  }
}

// The program folder is blocked, so the data root, and with it the class list, moves to temp. The
// user's own setup file there is not read.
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
  // The warning names the program folder with its separator added.
  EXPECT_EQ(recorded.shown,
            std::vector<ShellMessage>{DataRootAccessWarning(
                WithTrailingSeparator(environment.program_folder))});
  EXPECT_EQ(startup.layout.data_root, temp);
  EXPECT_EQ(startup.layout.class_list_file, temp + "Nevsor.txt");
  EXPECT_EQ(startup.setup, SetupSettings{});
  EXPECT_TRUE(fs::is_directory(scratch.path() / "tmp/DOLGOZAT"));
}

// A folder with the setup file's name cannot be read. The defaults stay, the error names the file,
// and no dialog is shown.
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

// The setup file's first two lines, which the station's lines follow.
const std::string kInstallationLines =
    std::string("x\r\n") + kLongNamesLabel + "nem\r\n";

// A lab set up in the scratch folder, for the running user and group: the
// station file names it, and the layout itself is made as the set-up makes
// it (owned by the user instead of root when the test is not root).
struct ScratchLab {
  // The lab is owned by the effective user and group, and the setup file names the lab root and
  // that group after the two installation lines.
  explicit ScratchLab(const test::ScratchFolder& scratch)
      : root(scratch.Text() + "lab") {
    const group* own = ::getgrgid(::getegid());
    // If the group cannot be looked up, an empty group name is written.
    group_name = own != nullptr ? own->gr_name : "";
    made = SetUpLabLayout(root, LabOwners{::geteuid(), ::getegid()});
    scratch.Write("etc/BQSETUP.DAT",
                  kInstallationLines + kLabDataRootLabel + root + "\r\n" +
                      kLabTeachersGroupLabel + group_name + "\r\n");
  }
  std::string root;
  std::string group_name;
  // The outcome of setting up the layout, checked by each test before it relies on the lab.
  Expected<void> made;
};

// The lab's folder is the data folder even when the user cannot write it
// (a student never can): no write test sends the class's works elsewhere.
TEST(SelectStartupFolders, ALabsDataFolderIsTakenAsItIs) {
  // No write test is made on the lab root, so it stays the data root and the class list is read
  // there. No mode complaint or access warning may appear. Messages are allowed only when the lab
  // is not owned by root, which happens when the test does not run as root.
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  const ScratchLab lab(scratch);
  ASSERT_TRUE(lab.made.ok()) << lab.made.error();
  RecordedDialogs recorded;
  const StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_TRUE(startup.layout.lab);
  EXPECT_EQ(startup.layout.data_root, lab.root + "/");
  EXPECT_EQ(startup.layout.class_list_file, lab.root + "/Nevsor.txt");
  // The owner is root's to be only when the test runs as root.
  for (const ShellMessage& message : recorded.shown) {
    EXPECT_EQ(message.text.find("jogosults"), std::string::npos)
        << message.text;
    EXPECT_NE(message, DataRootAccessWarning(lab.root + "/"));
  }
  if (::geteuid() == 0) {
    EXPECT_TRUE(recorded.shown.empty());
  }
}

// A wrong mode is said with the folder, the mode found and the one wanted.
TEST(SelectStartupFolders, ALabFolderWithAWrongModeIsSaid) {
  // The root is opened to 0777 and DOLGOZAT loses its sticky bit. A single error then lists each
  // folder with the mode found and the one wanted: 2775, setgid on the root, and 3775, setgid and
  // sticky on DOLGOZAT. The data root is kept anyway.
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  const ScratchLab lab(scratch);
  ASSERT_TRUE(lab.made.ok()) << lab.made.error();
  fs::permissions(lab.root, fs::perms::all);
  fs::permissions(lab.root + "/DOLGOZAT", fs::perms::sticky_bit,
                  fs::perm_options::remove);
  RecordedDialogs recorded;
  const StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(startup.layout.data_root, lab.root + "/");
  ASSERT_EQ(recorded.shown.size(), 1u);
  const ShellMessage& shown = recorded.shown.front();
  EXPECT_EQ(shown.kind, MessageKind::kError);
  EXPECT_EQ(shown.text.rfind("\r\nA tantermi adatmappa be\xE1ll\xEDt\xE1sa "
                             "hib\xE1s:\r\n\r\n" +
                                 lab.root + "/\r\n",
                             0),
            0u)
      << shown.text;
  EXPECT_NE(
      shown.text.find(lab.root + "/: jogosults\xE1gai 0777, helyesen 2775"),
      std::string::npos)
      << shown.text;
  EXPECT_NE(shown.text.find(lab.root +
                            "/DOLGOZAT: jogosults\xE1gai 2775, helyesen 3775"),
            std::string::npos)
      << shown.text;
  // The message also names the command that sets the lab up again.
  EXPECT_NE(shown.text.find("billora-station lab"), std::string::npos);
}

TEST(SelectStartupFolders, ALabWithoutItsFolderOrGroupIsSaid) {
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  environment.tmp = scratch.Text() + "tmp";
  const std::string root = scratch.Text() + "nowhere";
  scratch.Write("etc/BQSETUP.DAT", kInstallationLines + kLabDataRootLabel +
                                       root + "\r\n" + kLabTeachersGroupLabel +
                                       "root\r\n");
  RecordedDialogs recorded;
  StartupStorage startup =
      SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  // A missing lab folder is still taken as the data root. The single message says it does not
  // exist.
  EXPECT_EQ(startup.layout.data_root, root + "/");
  ASSERT_EQ(recorded.shown.size(), 1u);
  EXPECT_NE(recorded.shown[0].text.find(root + "/: nem l\xE9tezik"),
            std::string::npos);

  scratch.Write("etc/BQSETUP.DAT", kInstallationLines + kLabDataRootLabel +
                                       root + "\r\n" + kLabTeachersGroupLabel +
                                       "no-such-billora-group\r\n");
  recorded.shown.clear();
  // An unknown teachers' group draws exactly the group error, and nothing else.
  startup = SelectStartupFolders(environment, StorageDate{}, recorded.dialogs);
  EXPECT_EQ(recorded.shown,
            std::vector<ShellMessage>{LabGroupError("no-such-billora-group")});
}

// An installed program's folder is the system's: without a lab every user's
// data goes to their own folder, which is said once, at the first start.
TEST(SelectStartupFolders, InstalledProgramSaysOnceWhereTheDataGoes) {
  // The starts run in a forked child, so the change of user does not reach the main test process.
  // _Exit ends the child without running destructors or exit handlers.
  test::ScratchFolder scratch;
  StorageEnvironment environment = ScratchEnvironment(scratch);
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() == 0 && nobody == nullptr)
    GTEST_SKIP() << "needs the user nobody to start as";
  // The program folder is set to /usr/bin, where the program is installed.
  environment.program_folder = "/usr/bin";
  // As root every folder is writable: the starts run as nobody then.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0) {
          // Others need search rights on the scratch folder so that nobody can reach the home
          // inside it.
          fs::permissions(scratch.path(), fs::perms::others_exec,
                          fs::perm_options::add);
          fs::create_directories(scratch.path() / "home");
          // Exit code 2 marks a failed change of user, kept apart from 1, a failed expectation.
          if (::chown((scratch.path() / "home").c_str(), nobody->pw_uid,
                      nobody->pw_gid) != 0 ||
              ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            std::_Exit(2);
        }
        RecordedDialogs first;
        const StartupStorage startup =
            SelectStartupFolders(environment, StorageDate{}, first.dialogs);
        const std::string own = scratch.Text() + "home/.local/share/billora/";
        RecordedDialogs second;
        SelectStartupFolders(environment, StorageDate{}, second.dialogs);
        std::_Exit(
            startup.layout.data_root == own &&
                    first.shown ==
                        std::vector<ShellMessage>{PrivateDataNotice(own)} &&
                    second.shown.empty() &&
                    fs::status(own).permissions() == fs::perms::owner_all
                ? 0
                : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace billora
