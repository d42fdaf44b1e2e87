// A classroom lab with real accounts: a teacher and two students, the lab set
// up by billora-station as root, each account running the program's start-up
// folder steps with a careless umask. Needs root to make the accounts.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Accounts and a group made for one test and removed with the object, also
// when the test fails half-way.
class TestAccounts {
 public:
  explicit TestAccounts(std::string group) : group_(std::move(group)) {}
  ~TestAccounts() {
    for (const std::string& user : users_) Quiet("userdel " + user);
    Quiet("groupdel " + group_);
  }
  TestAccounts(const TestAccounts&) = delete;
  TestAccounts& operator=(const TestAccounts&) = delete;

  bool Add(const std::string& user) {
    users_.push_back(user);
    return Quiet("useradd -M -s /usr/sbin/nologin " + user) == 0;
  }

 private:
  static int Quiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }

  std::string group_;
  std::vector<std::string> users_;
};

struct Mode {
  uid_t owner;
  gid_t group;
  mode_t mode;
  friend bool operator==(const Mode&, const Mode&) = default;
};

Mode ModeOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

void PrintTo(const Mode& mode, std::ostream* out) {
  *out << mode.owner << ":" << mode.group << " " << std::oct << mode.mode
       << std::dec;
}

class LabAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "makes real accounts with useradd: run as root";
    // A 0755 folder of root's, so that every account reaches what is in it.
    fs::permissions(scratch_.path(),
                    fs::perms::owner_all | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec);
    fs::create_directories(etc_);
    // The accounts run the helper from here: the build tree may lie in a
    // folder only its owner can enter (a CI checkout under /root).
    fs::copy_file(BILLORA_LAB_START_BIN, lab_start_);
    fs::permissions(lab_start_, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec |
                                    fs::perms::others_read |
                                    fs::perms::others_exec);
  }

  // `command` run by /bin/sh as `user`, with the user's groups, a home of
  // its own and umask 000; the exit code and the output.
  test::ProcessResult RunAs(const std::string& user,
                            const std::string& command) {
    const passwd* entry = ::getpwnam(user.c_str());
    if (entry == nullptr) return {};
    const fs::path home = scratch_.path() / ("home-" + user);
    if (!fs::exists(home)) {
      fs::create_directories(home);
      ::chown(home.c_str(), entry->pw_uid, entry->pw_gid);
    }
    const fs::path out = scratch_.path() / ("out-" + user);
    fs::create_directories(out);
    return test::RunProcess(
        "/usr/bin/setpriv",
        {"--reuid=" + std::to_string(entry->pw_uid),
         "--regid=" + std::to_string(entry->pw_gid), "--init-groups", "/bin/sh",
         "-c",
         "umask 000; HOME=" + home.string() + "; export HOME; " + command},
        out);
  }

  // The program's start-up as `user`: the student folder for `name` in the
  // anonymous class, and today's day file holding `text`.
  test::ProcessResult StartAs(const std::string& user, const std::string& klass,
                              const std::string& name,
                              const std::string& text) {
    return RunAs(user, lab_start_.string() + " start " + etc_.string() + " '" +
                           klass + "' '" + name + "' KP '" + text + "'");
  }

  // This run's group and accounts: the teacher and the students A and B.
  struct AccountSet {
    std::string group, teacher, a, b;
  };
  static AccountSet AccountNames() {
    const std::string tag = "bl" + std::to_string(::getpid());
    return {tag + "g", tag + "t", tag + "a", tag + "b"};
  }

  // The lab as an administrator sets it up: `billora-station lab` makes the
  // group, then the teacher is put in it. The group's id goes to `teachers`.
  void SetUpLab(const std::string& group, const std::string& teacher,
                gid_t* teachers) {
    const test::ProcessResult station =
        test::RunProcess(BILLORA_STATION_BIN,
                         {"--config-dir", etc_.string(), "lab", "--data-root",
                          data_.string(), "--teachers-group", group},
                         scratch_.path());
    ASSERT_EQ(station.exit_code, 0) << station.err;
    const struct group* entry = ::getgrnam(group.c_str());
    ASSERT_NE(entry, nullptr);
    *teachers = entry->gr_gid;
    ASSERT_EQ(std::system(("usermod -aG " + group + " " + teacher).c_str()), 0);
  }

  // The line "key=value" of the helper's output.
  static std::string Value(const std::string& out, const std::string& key) {
    const size_t at = out.find(key + "=");
    if (at == std::string::npos) return {};
    const size_t start = at + key.size() + 1;
    return out.substr(start, out.find('\n', start) - start);
  }

  test::ScratchFolder scratch_{"billora-lab"};
  const fs::path etc_ = scratch_.path() / "etc";
  const fs::path data_ = scratch_.path() / "data";
  const fs::path lab_start_ = scratch_.path() / "lab_student_start";
};

TEST_F(LabAccounts, EachStudentWritesOnlyTheirOwnAndTheTeacherReadsAll) {
  const auto [group, teacher, a, b] = AccountNames();
  TestAccounts accounts(group);
  ASSERT_TRUE(accounts.Add(teacher) && accounts.Add(a) && accounts.Add(b));
  gid_t t = 0;
  ASSERT_NO_FATAL_FAILURE(SetUpLab(group, teacher, &t));
  EXPECT_EQ(ModeOf(data_), (Mode{0, t, 02775}));
  EXPECT_EQ(ModeOf(data_ / "EXPORT"), (Mode{0, t, 02770}));
  EXPECT_EQ(ModeOf(data_ / "DOLGOZAT"), (Mode{0, t, 03775}));

  // A class the teacher adds, with umask 000 as well.
  ASSERT_EQ(
      RunAs(teacher, lab_start_.string() + " class " + etc_.string() + " 9.A")
          .exit_code,
      0);
  const fs::path klass = data_ / "DOLGOZAT" / "9.A";
  EXPECT_EQ(ModeOf(klass).mode, 03773u);
  EXPECT_EQ(ModeOf(klass).group, t);

  const test::ProcessResult started_a =
      StartAs(a, "9.A", "Diak Egy", "{\\rtf1 Elegtelen (1)}");
  ASSERT_EQ(started_a.exit_code, 0) << started_a.out << started_a.err;
  const test::ProcessResult started_b =
      StartAs(b, "9.A", "Diak Ketto", "{\\rtf1 Jeles (5)}");
  ASSERT_EQ(started_b.exit_code, 0) << started_b.out << started_b.err;
  // No layout problem, no fallback: both in the lab's folder.
  EXPECT_EQ(started_a.out.find("message:"), std::string::npos) << started_a.out;
  EXPECT_EQ(Value(started_a.out, "data_root"), data_.string() + "/");

  const fs::path folder_a = Value(started_a.out, "student_folder");
  const fs::path day_a = Value(started_a.out, "shared_daily_file");
  const fs::path day_b = Value(started_b.out, "shared_daily_file");
  const passwd* user_a = ::getpwnam(a.c_str());
  ASSERT_NE(user_a, nullptr);
  EXPECT_EQ(folder_a.parent_path().parent_path(), klass);
  // Modes of the program's own, not of the umask 000.
  EXPECT_EQ(ModeOf(folder_a), (Mode{user_a->pw_uid, t, 0750}));
  EXPECT_EQ(ModeOf(day_a).owner, user_a->pw_uid);
  EXPECT_EQ(ModeOf(day_a).mode, 0644u);

  // Student B against student A's works: each must fail.
  const std::string forged = scratch_.path() / "forged";
  test::ReadWholeFile(day_a);  // the file is there to be attacked
  ASSERT_EQ(std::system(
                ("echo forged > " + forged + "; chmod 644 " + forged).c_str()),
            0);
  const std::string fa = folder_a.string();
  const std::string da = day_a.string();
  for (const std::string& attack : {
           "cat " + da,
           "ls " + fa,
           "echo x >> " + da,
           "cp " + forged + " " + da,
           "mv -f " + forged + " " + da,
           "rm -f " + da,
           "rm -rf " + fa,
           "mv " + fa + " " + klass.string() + "/moved",
           "mv " + da + " " + klass.string() + "/moved",
           "chmod 777 " + fa,
           // The shared lists and the register.
           "echo x >> " + (data_ / "Nevsor.txt").string(),
           "cp " + forged + " " + (data_ / "Nevsor.txt").string(),
           "mkdir " + (data_ / "x").string(),
           "ls " + (data_ / "EXPORT").string(),
           "echo x > " + (data_ / "EXPORT/x_E.TXT").string(),
           "mv " + (data_ / "DOLGOZAT/9.A").string() + " " +
               (data_ / "DOLGOZAT/9.B").string(),
       }) {
    EXPECT_NE(RunAs(b, attack).exit_code, 0) << "student B could: " << attack;
  }
  EXPECT_EQ(test::ReadWholeFile(day_a), "{\\rtf1 Elegtelen (1)}");

  // The teacher reads both students' works but changes neither.
  const test::ProcessResult read =
      RunAs(teacher, "cat " + da + " " + day_b.string());
  EXPECT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(read.out, "{\\rtf1 Elegtelen (1)}{\\rtf1 Jeles (5)}");
  EXPECT_NE(RunAs(teacher, "echo x >> " + da).exit_code, 0);
}

// A student not on the class list asks the teacher through a request file:
// private to the teachers, out of other students' reach, and taken over by
// a teacher who is not root into the list only teachers write.
TEST_F(LabAccounts, AStudentAsksToBeListedAndTheTeacherTakesItOver) {
  const auto [group, teacher, a, b] = AccountNames();
  TestAccounts accounts(group);
  ASSERT_TRUE(accounts.Add(teacher) && accounts.Add(a) && accounts.Add(b));
  gid_t t = 0;
  ASSERT_NO_FATAL_FAILURE(SetUpLab(group, teacher, &t));
  const std::string helper = lab_start_.string();
  const std::string etc = etc_.string();
  ASSERT_EQ(RunAs(teacher, helper + " class " + etc + " 9.A").exit_code, 0);

  const test::ProcessResult asked =
      RunAs(a, helper + " request " + etc + " 9.A 'Diak Egy' DE");
  ASSERT_EQ(asked.exit_code, 0) << asked.out << asked.err;
  const fs::path request = data_ / "KERELMEK" / (a + ".txt");
  const passwd* user_a = ::getpwnam(a.c_str());
  ASSERT_NE(user_a, nullptr);
  EXPECT_EQ(ModeOf(request), (Mode{user_a->pw_uid, t, 0640}));

  // Student B can neither read, list, replace nor remove it, nor ask in
  // A's name.
  const std::string forged = (scratch_.path() / "forged").string();
  ASSERT_EQ(std::system(
                ("echo forged > " + forged + "; chmod 644 " + forged).c_str()),
            0);
  for (const std::string& attack : {
           "cat " + request.string(),
           "ls " + (data_ / "KERELMEK").string(),
           "rm -f " + request.string(),
           "mv -f " + forged + " " + request.string(),
           "echo x >> " + request.string(),
       }) {
    EXPECT_NE(RunAs(b, attack).exit_code, 0) << "student B could: " << attack;
  }
  ASSERT_EQ(
      RunAs(b, "cp " + forged + " " + (data_ / "KERELMEK").string() + "/x.txt")
          .exit_code,
      0);

  // The teacher lists A's request (B's file is no request) and takes it
  // over; a second look finds nothing left to decide.
  const test::ProcessResult listed =
      RunAs(teacher, helper + " requests " + etc);
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(Value(listed.out, "pending"), a + " 9.A Diak Egy") << listed.out;
  EXPECT_NE(listed.out.find("skipped=x.txt"), std::string::npos) << listed.out;
  const test::ProcessResult taken =
      RunAs(teacher, helper + " requests " + etc + " " + a);
  ASSERT_EQ(taken.exit_code, 0) << taken.out << taken.err;
  EXPECT_EQ(test::ReadWholeFile(data_ / "Nevsor.txt"),
            "-9.A-\r\nDiak Egy, DE\r\n\r\n");
  EXPECT_EQ(Value(RunAs(teacher, helper + " requests " + etc).out, "pending"),
            "");
  // A no longer on the outside: the start makes A's own folder in 9.A.
  const test::ProcessResult started =
      StartAs(a, "9.A", "Diak Egy", "{\\rtf1 Jeles (5)}");
  ASSERT_EQ(started.exit_code, 0) << started.out << started.err;
  EXPECT_EQ(ModeOf(Value(started.out, "student_folder")),
            (Mode{user_a->pw_uid, t, 0750}));
}

}  // namespace
}  // namespace billora
