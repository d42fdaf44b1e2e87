// Which scripts the program agrees to run: real files and folders in a
// scratch folder, their modes and owners set as a careless or hostile
// classroom would leave them.

#include "engine/shell/program_file_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

// scratch/outer/inner/worker.py, with the given modes; `outer` is what a
// shared class folder would be on the way to the script.
struct Layout {
  mode_t outer = 0755;
  mode_t inner = 0755;
  mode_t file = 0644;
};

std::string MakeLayout(const ScratchFolder& scratch, const Layout& layout) {
  scratch.Write("outer/inner/worker.py", "print('hi')\n");
  const fs::path outer = scratch.path() / "outer";
  EXPECT_EQ(::chmod((outer / "inner/worker.py").c_str(), layout.file), 0);
  EXPECT_EQ(::chmod((outer / "inner").c_str(), layout.inner), 0);
  EXPECT_EQ(::chmod(outer.c_str(), layout.outer), 0);
  return (outer / "inner/worker.py").string();
}

TEST(ProgramFileExposure, ModesOfTheFileAndItsFolders) {
  struct Case {
    const char* name;
    Layout layout;
    const char* fault;  // part of the reason; "" when trusted
  };
  const Case cases[] = {
      {"own file, own folders", {}, ""},
      {"a read-only script", {0755, 0755, 0444}, ""},
      {"file written by the group", {0755, 0755, 0664}, "csoportja"},
      {"file written by everyone", {0755, 0755, 0646}, "b\xE1rki"},
      {"folder written by the group", {0755, 0775, 0644}, "csoportja"},
      {"folder written by everyone", {0755, 0777, 0644}, "b\xE1rki"},
      {"sticky folder written by everyone", {0755, 01777, 0644}, ""},
      {"sticky folder written by the group", {0755, 01770, 0644}, ""},
      {"a folder further up written by everyone",
       {0777, 0755, 0644},
       "b\xE1rki"},
      {"a sticky folder further up", {01777, 0755, 0644}, ""},
      {"a sticky folder does not make a file safe",
       {0755, 01777, 0666},
       "b\xE1rki"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch("billora-trust");
    const std::string file = MakeLayout(scratch, c.layout);
    const std::string why = ProgramFileExposure(file, ::geteuid());
    if (*c.fault == '\0') {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
  }
}

// A link is as safe as the folder that holds it and the place it leads to.
TEST(ProgramFileExposure, LinksAreJudgedOnBothSides) {
  ScratchFolder scratch("billora-trust");
  const std::string safe = MakeLayout(scratch, {});
  fs::create_directories(scratch.path() / "open");
  fs::create_directories(scratch.path() / "closed");
  ::chmod((scratch.path() / "open").c_str(), 0777);
  scratch.Write("open/worker.py", "print('student')\n");

  // A link in a safe folder leading into a folder everyone writes.
  fs::create_symlink(scratch.path() / "open/worker.py",
                     scratch.path() / "closed/to-open.py");
  EXPECT_NE(ProgramFileExposure((scratch.path() / "closed/to-open.py").string(),
                                ::geteuid()),
            "");
  // A link in a folder everyone writes leading to a safe script.
  fs::create_symlink(safe, scratch.path() / "open/to-safe.py");
  EXPECT_NE(ProgramFileExposure((scratch.path() / "open/to-safe.py").string(),
                                ::geteuid()),
            "");
  // A link in a safe folder leading to a safe script.
  fs::create_symlink(safe, scratch.path() / "closed/to-safe.py");
  EXPECT_EQ(ProgramFileExposure((scratch.path() / "closed/to-safe.py").string(),
                                ::geteuid()),
            "");
  // A name the program cannot look at is not run either.
  EXPECT_NE(ProgramFileExposure((scratch.path() / "missing.py").string(),
                                ::geteuid()),
            "");
}

// Owners other than the running user need root to arrange.
TEST(ProgramFileExposure, OwnersOfTheFileAndItsFolders) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand files to others";
  constexpr uid_t kStudent = 4242;
  constexpr uid_t kTeacher = 4343;
  struct Case {
    const char* name;
    uid_t file_owner;
    uid_t folder_owner;
    uid_t user;
    bool trusted;
  };
  const Case cases[] = {
      {"installed by root, run by root", 0, 0, 0, true},
      {"installed by root, run by a teacher", 0, 0, kTeacher, true},
      {"a student's script, run by root", kStudent, 0, 0, false},
      {"a student's script, run by a teacher", kStudent, 0, kTeacher, false},
      {"a root script in a student's folder", 0, kStudent, kTeacher, false},
      {"the teacher's own build tree", kTeacher, kTeacher, kTeacher, true},
      {"the teacher's build tree, run by root", kTeacher, kTeacher, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch("billora-trust");
    const std::string file = MakeLayout(scratch, {});
    const fs::path inner = scratch.path() / "outer/inner";
    ASSERT_EQ(::chown(file.c_str(), c.file_owner, 0), 0);
    ASSERT_EQ(::chown(inner.c_str(), c.folder_owner, 0), 0);
    // The scratch folder itself is root's here; outer stays root's too.
    const std::string why = ProgramFileExposure(file, c.user);
    EXPECT_EQ(why.empty(), c.trusted) << why;
    if (!c.trusted) {
      EXPECT_NE(why.find("tulajdona"), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace billora
