// The files billora-pack writes into a content folder, as the server's
// user must find them: a replaced file keeps its mode and owner, a new
// secret is private, and a new content folder loads.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server/lib/content/content_loader.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Debian's nobody:nogroup, which exists on every machine the tests run on.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// A password no rule of add-contestant refuses.
constexpr const char* kStrongPassword = "Qx7\xC3\xA9K\n";  // Qx7éK

// Holds a file's permission bits, owner and group. The all-zero default is what StateOf returns
// for a path it cannot stat, so a missing file fails the mode checks instead of stopping the test.
struct FileState {
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

FileState StateOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits, so the result compares directly with literals such as 0640.
  return {static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

// Only root can hand files to another user, so the chown steps and the owner checks run only under
// root; elsewhere the mode checks run alone.
bool RunningAsRoot() { return ::geteuid() == 0; }

class ContentFiles : public testing::Test {
 protected:
  // Runs the billora-pack executable from a separate run subfolder of the scratch folder, with
  // input fed on its standard input, so the tool's working folder is never the content folder
  // being checked.
  test::ProcessResult Run(const std::vector<std::string>& args,
                          const std::string& input = "") {
    const fs::path scratch = temp_.path() / "run";
    fs::create_directories(scratch);
    return test::RunProcessWithInput(BILLORA_PACK_BIN, args, scratch, input);
  }

  // The scratch folder that holds each test's content copy, packages and run folder.
  test::ScratchFolder temp_{"billora-server-test"};
};

TEST_F(ContentFiles, EveryReplacedFileKeepsItsModeAndOwner) {
  const fs::path content =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
  const fs::path package = temp_.path() / "text.bin";
  test::WriteWholeFile(temp_.path() / "text.txt", "Cím\n*abc\n");
  test::WriteWholeFile(package, "an older package");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::vector<fs::path> files;
  };
  // Each case pairs a billora-pack command and its standard input with the files that command
  // rewrites. Only add-contestant reads a password from input; the others get none.
  const std::vector<Case> cases = {
      {{"add-contestant", content.string(), "VB2025"},
       kStrongPassword,
       {content / "contestants.txt", content / "contestant-keys.txt"}},
      {{"add-member", content.string(), "Kiss Anna;;-;Bolyai;KOZ"},
       "",
       {content / "members.txt", content / "member-keys.txt"}},
      {{"seal-members", content.string()}, "", {content / "member-keys.txt"}},
      {{"pack", (temp_.path() / "text.txt").string(), package.string()},
       "",
       {package}},
  };
  // Modes the tool would never choose itself, so that a file written anew
  // under the tool's own rule shows.
  for (const mode_t mode : {mode_t{0640}, mode_t{0604}}) {
    // All cases run in order on the same content copy, once for each mode. Before each command
    // every file it writes is set to that mode (and, under root, to the other user and group).
    // Afterwards each file must still carry exactly that mode and owner.
    for (const Case& c : cases) {
      for (const fs::path& file : c.files) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
        if (RunningAsRoot()) {
          ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
        }
      }
      const test::ProcessResult run = Run(c.args, c.input);
      ASSERT_EQ(run.exit_code, 0) << c.args[0] << ": " << run.err;
      for (const fs::path& file : c.files) {
        const FileState state = StateOf(file);
        EXPECT_EQ(state.mode, mode) << c.args[0] << " " << file.filename()
                                    << " " << std::oct << state.mode;
        if (RunningAsRoot()) {
          EXPECT_EQ(state.owner, kOtherUser) << c.args[0] << " " << file;
          EXPECT_EQ(state.group, kOtherGroup) << c.args[0] << " " << file;
        }
      }
    }
  }
  // Nothing of the tool's temporaries is left beside the files.
  for (const auto& entry : fs::directory_iterator(content)) {
    // Only the content folder is scanned; the package written by pack lies in the scratch folder
    // itself.
    EXPECT_NE(entry.path().extension(), ".new") << entry.path();
  }
}

TEST_F(ContentFiles, NewSecretsArePrivateToTheFoldersOwner) {
  const fs::path content = temp_.path() / "fresh";
  fs::create_directories(content);
  // At 0700, nothing in the folder is reachable by others whatever modes the tool picks. Under
  // root the folder then belongs to the other user, so the tool has to create its files for that
  // owner.
  fs::permissions(content, fs::perms::owner_all);
  if (RunningAsRoot()) {
    ASSERT_EQ(::chown(content.c_str(), kOtherUser, kOtherGroup), 0);
  }
  test::ProcessResult run =
      Run({"add-contestant", content.string(), "VD4242"}, kStrongPassword);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run({"add-member", content.string(), "Kiss Anna;;-;Bolyai;KOZ"});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Of the four files, only contestants.txt is readable by others; both key files and members.txt
  // are 0600.
  const std::pair<const char*, mode_t> expected[] = {
      {"contestants.txt", 0644},
      {"contestant-keys.txt", 0600},
      {"members.txt", 0600},
      {"member-keys.txt", 0600},
  };
  for (const auto& [name, mode] : expected) {
    const FileState state = StateOf(content / name);
    EXPECT_EQ(state.mode, mode) << name << " " << std::oct << state.mode;
    // Root writes for the server's user, who owns the folder.
    if (RunningAsRoot()) {
      EXPECT_EQ(state.owner, kOtherUser) << name;
      EXPECT_EQ(state.group, kOtherGroup) << name;
    } else {
      // Without root, the files belong to the user running the test, who also created the folder.
      EXPECT_EQ(state.owner, ::geteuid()) << name;
    }
  }
}

TEST_F(ContentFiles, NewContentIsAnEmptyFolderTheServerLoads) {
  // Made ready for the server's user first, as the guide does.
  const fs::path content = temp_.path() / "content";
  fs::create_directories(content);
  if (RunningAsRoot()) {
    ASSERT_EQ(::chown(content.c_str(), kOtherUser, kOtherGroup), 0);
  }
  const test::ProcessResult made = Run({"new-content", content.string()});
  ASSERT_EQ(made.exit_code, 0) << made.err;

  // Loading must succeed on a folder that holds only what new-content wrote: no contestants and no
  // members, but category lines, and a competition that is not yet open.
  const Expected<Content> loaded = LoadContent(content, "https://x");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->contestants.empty());
  EXPECT_TRUE(loaded->members.empty());
  EXPECT_FALSE(loaded->category_lines.empty());
  EXPECT_FALSE(loaded->competition_opens);
  // Regular files are expected at 0644, or at 0600 for the secret ones, and the two folders,
  // practice/magyar and competition, at 0755.
  const std::pair<const char*, mode_t> expected[] = {
      {"settings.txt", 0644},    {"categories.txt", 0644},
      {"version.txt", 0644},     {"schools.txt", 0644},
      {"contestants.txt", 0644}, {"contestant-keys.txt", 0600},
      {"members.txt", 0600},     {"practice/magyar", 0755},
      {"competition", 0755},
  };
  for (const auto& [name, mode] : expected) {
    const FileState state = StateOf(content / name);
    EXPECT_EQ(state.mode, mode) << name << " " << std::oct << state.mode;
    if (RunningAsRoot()) {
      EXPECT_EQ(state.owner, kOtherUser) << name;
    }
  }

  // Into a folder that holds anything it writes nothing.
  const std::string settings = test::ReadWholeFile(content / "settings.txt");
  test::WriteWholeFile(content / "settings.txt", "# the organiser's\n");
  const test::ProcessResult again = Run({"new-content", content.string()});
  // A non-empty folder ends the tool with exit code 2, and settings.txt keeps the text written
  // just before.
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_EQ(test::ReadWholeFile(content / "settings.txt"),
            "# the organiser's\n");
  // The opening time it describes is one the server takes.
  const std::size_t example = settings.find("# competition_opens = ");
  ASSERT_NE(example, std::string::npos);
  test::WriteWholeFile(
      content / "settings.txt",
      settings.substr(example + 2, settings.find('\n', example) - example - 1));
  const Expected<Content> opening = LoadContent(content, "https://x");
  ASSERT_TRUE(opening) << opening.error();
  EXPECT_TRUE(opening->competition_opens);
}

}  // namespace
}  // namespace billora
