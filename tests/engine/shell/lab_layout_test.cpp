#include "engine/shell/lab_layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/storage_student.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The umask of a careless login, for the length of one test.
class OpenUmask {
 public:
  OpenUmask() : saved_(::umask(0)) {}
  ~OpenUmask() { ::umask(saved_); }
  OpenUmask(const OpenUmask&) = delete;
  OpenUmask& operator=(const OpenUmask&) = delete;

 private:
  mode_t saved_;
};

const LabOwners kOwnOwners{::geteuid(), ::getegid()};

TEST(LabLayout, SetUpGivesEveryFolderItsModeAndTheCheckFindsNothing) {
  test::ScratchFolder scratch;
  const OpenUmask umask;
  const std::string root = scratch.Text() + "lab";
  ASSERT_TRUE(SetUpLabLayout(root, kOwnOwners).ok());
  struct Row {
    const char* folder;
    mode_t mode;
  };
  for (const Row& row : {Row{"", 02775}, Row{"ETALON", 02775},
                         Row{"EXPORT", 02770}, Row{"KERELMEK", 03773},
                         Row{"DOLGOZAT", 03775}, Row{"DOLGOZAT/Noname", 03773}}) {
    EXPECT_EQ(ModeOf(fs::path(root) / row.folder), row.mode) << row.folder;
  }
  EXPECT_TRUE(LabLayoutProblems(root, kOwnOwners).empty());
  // Another owner or group is a problem of its own.
  EXPECT_EQ(LabLayoutProblems(root, LabOwners{kOwnOwners.owner + 1,
                                              kOwnOwners.teachers})
                .size(),
            6u);
}

// A data folder from before the lab: its class folders become the lab's, its
// student folders and files are closed to others; the set-up can run again.
TEST(LabLayout, SetUpBringsAnEarlierDataFolderInLine) {
  test::ScratchFolder scratch;
  const OpenUmask umask;
  scratch.Write("lab/DOLGOZAT/9A/KovaPete/0315KP.RTF", "{\\rtf1 x}");
  fs::permissions(scratch.path() / "lab/DOLGOZAT/9A/KovaPete/0315KP.RTF",
                  fs::perms::all);
  const std::string root = scratch.Text() + "lab";
  ASSERT_TRUE(SetUpLabLayout(root, kOwnOwners).ok());
  ASSERT_TRUE(SetUpLabLayout(root, kOwnOwners).ok());
  const fs::path student = scratch.path() / "lab/DOLGOZAT/9A/KovaPete";
  EXPECT_EQ(ModeOf(scratch.path() / "lab/DOLGOZAT/9A"), kLabClassFolderMode);
  EXPECT_EQ(ModeOf(student), kLabStudentFolderMode);
  EXPECT_EQ(ModeOf(student / "0315KP.RTF"), 0640u);
}

// The program makes the student's folder with the lab's mode, whatever the
// umask; outside a lab the folder is left as the umask made it.
TEST(LabLayout, StudentFolderGetsItsModeUnderAnyUmask) {
  for (const bool lab : {true, false}) {
    test::ScratchFolder scratch;
    const OpenUmask umask;
    ASSERT_TRUE(SetUpLabLayout(scratch.Text() + "lab", kOwnOwners).ok());
    StorageLayout layout;
    layout.lab = lab;
    layout.temp_folder = scratch.Text() + "tmp/";
    layout.data_root = scratch.Text() + "lab/";
    StudentSettings settings;
    const ShellDialogs dialogs{nullptr, nullptr};
    const StudentFolderSetup setup =
        SetUpStudentFolders({"Noname", "KovaPete"}, "KP", StorageDate{2024, 3, 15},
                            dialogs, layout, settings);
    EXPECT_FALSE(setup.access_error);
    const fs::path student = scratch.path() / "lab/DOLGOZAT/Noname/KovaPete";
    EXPECT_EQ(ModeOf(student) & 07777, lab ? kLabStudentFolderMode : 02777)
        << "lab " << lab;
    // The per-user copies of the works are the user's alone in both cases.
    EXPECT_EQ(ModeOf(scratch.path() / "tmp/Billora"), 0700u);
  }
}

TEST(LabLayout, InstalledProgramFolderIsOneOfAnotherUserThatCannotBeWritten) {
  test::ScratchFolder scratch;
  EXPECT_FALSE(IsInstalledProgramFolder(scratch.Text()));
  EXPECT_FALSE(IsInstalledProgramFolder(scratch.BlockedFolder()));
  if (::geteuid() != 0) {
    EXPECT_TRUE(IsInstalledProgramFolder("/usr/bin/"));
  }
}

}  // namespace
}  // namespace billora
