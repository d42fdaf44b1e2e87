/*
 * Tests students' requests to be put on the class list. Each account writes one request file into
 * KERELMEK, named from its percent-escaped account, and the teacher reads the folder. A file is
 * pending only if it is a regular file that parses and is owned by the account it names; the rest
 * are listed as skipped with a reason. Taking over a pending request appends the student to the
 * class list and makes folders, and refusing removes the file. Both act only if the file still
 * holds the request that was read. The owner lookup is passed in, so any account name can stand
 * for a file's owner.
 */
#include "engine/records/roster_requests.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/records/class_list.h"
#include "engine/shell/config_files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// A valid request whose fixed time appears in the file text as 2024.03.15. 10:42.
RosterRequest Request(std::string account, std::string klass = "9.A",
                      std::string name = "Kiss Anna",
                      std::string monogram = "KA") {
  RosterRequest request;
  request.student_class = std::move(klass);
  request.student_name = std::move(name);
  request.monogram = std::move(monogram);
  request.account = std::move(account);
  request.time = {2024, 3, 15, 10, 42};
  return request;
}

// A system that knows no owner's name.
AccountOfOwner Unknown() {
  // No uid maps to an account, so no file can match the account it names.
  return [](uid_t) -> std::optional<std::string> { return std::nullopt; };
}

// A lab's data folder in a scratch folder: requests, the class list and the
// class folders, all of the running user.
class RosterRequestsTest : public ::testing::Test {
 protected:
  // Each test starts with the requests folder, the work folder, and a class list of one class
  // holding one student.
  void SetUp() override {
    fs::create_directories(root_ / "KERELMEK");
    fs::create_directories(root_ / "DOLGOZAT");
    scratch_.Write("Nevsor.txt", "-9.A-\r\nNagy Bea, NB\r\n");
  }

  // Reads back as if each file's owner were the account "owner".
  RosterRequests Read() {
    // Every file's owner reads as "owner", so only requests of the account "owner" can be pending.
    return ReadRosterRequests(
        place_, [](uid_t) { return std::optional<std::string>("owner"); });
  }

  // In a lab, the take-over sets the lab's mode on the class folder and leaves the student folder
  // alone; outside one it makes a unique student folder.
  RosterTakeOver Station(bool lab = true) const {
    RosterTakeOver station;
    station.class_list_file = scratch_.Text() + "Nevsor.txt";
    station.data_root = scratch_.Text();
    station.lab = lab;
    return station;
  }

  test::ScratchFolder scratch_{"billora-requests"};
  const fs::path root_ = scratch_.path();
  // place_.folder ends in a separator, since file paths are formed by appending a bare name to it.
  const RosterRequestPlace place_ = RosterRequestPlaceOf(scratch_.Text());
};

TEST(RosterRequestFileName, KeepsEveryAccountInsideTheFolder) {
  struct Row {
    const char* account;
    const char* file;
  };
  // Letters, digits, '_' and '-' stay as they are. Every other byte, including '.', '/', space,
  // '%' and bytes above 127, becomes %XX in upper-case hex before ".txt". Escaping '%' keeps "a b"
  // and "a%20b" in different files.
  for (const Row& row : {
           Row{"diak1", "diak1.txt"},
           Row{"Kiss_Anna-2", "Kiss_Anna-2.txt"},
           Row{"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.txt"},
           Row{".hidden", "%2Ehidden.txt"},
           Row{"a b", "a%20b.txt"},
           Row{"a%20b", "a%2520b.txt"},  // no two accounts share a file
           Row{"\xE1rp\xE1"
               "d",
               "%E1rp%E1d.txt"},
       }) {
    const Expected<std::string> name = RosterRequestFileName(row.account);
    ASSERT_TRUE(name.ok()) << row.account;
    EXPECT_EQ(*name, row.file);
  }
  EXPECT_EQ(RosterRequestFileName("").error_kind(), ErrorKind::kInvalid);
  // An empty account gives kInvalid, and a 65-character one is refused.
  EXPECT_FALSE(RosterRequestFileName(std::string(65, 'a')).ok());
}

TEST_F(RosterRequestsTest, WrittenPrivateToTheTeachersAndReadBack) {
  RosterRequest request = Request("owner");
  ASSERT_TRUE(WriteRosterRequest(place_.folder, request).ok());
  const fs::path file = root_ / "KERELMEK" / "owner.txt";
  // Six CRLF-ended CP1250 lines in a fixed order, with the time written as year.month.day.
  // hour:minute.
  EXPECT_EQ(test::ReadWholeFile(file),
            "BILLORA N\xC9VSOR-K\xC9RELEM\r\n"
            "Oszt\xE1ly: 9.A\r\n"
            "N\xE9v: Kiss Anna\r\n"
            "Monogram: KA\r\n"
            "Felhaszn\xE1l\xF3: owner\r\n"
            "Id\xF5pont: 2024.03.15. 10:42\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Mode 0640: the owner reads and writes, the group reads, others get nothing.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "KERELMEK"),
                          fs::directory_iterator()),
            1);

  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  EXPECT_TRUE(read.skipped.empty());
  const RosterRequest& back = read.pending[0];
  EXPECT_EQ(back.student_class, "9.A");
  EXPECT_EQ(back.student_name, "Kiss Anna");
  EXPECT_EQ(back.monogram, "KA");
  EXPECT_EQ(back.account, "owner");
  EXPECT_EQ(back.time, (RosterRequestTime{2024, 3, 15, 10, 42}));
  // The path the request was read from is kept, so a later decision acts on that file.
  EXPECT_EQ(back.file.path, place_.folder + "owner.txt");
}

// The same account gives the same file name, so the second write overwrites the first.
TEST_F(RosterRequestsTest, ASecondRequestOfTheAccountReplacesTheFirst) {
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner")).ok());
  ASSERT_TRUE(
      WriteRosterRequest(place_.folder, Request("owner", "9.B", "Kiss Anna"))
          .ok());
  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  EXPECT_EQ(read.pending[0].student_class, "9.B");
}

TEST_F(RosterRequestsTest, AHostileAccountNameStaysInTheFolder) {
  // The "../" in the account is escaped, so the class list two levels up is not touched and the
  // request lands inside KERELMEK.
  RosterRequest request = Request("../../Nevsor.txt");
  ASSERT_TRUE(WriteRosterRequest(place_.folder, request).ok());
  EXPECT_EQ(test::ReadWholeFile(root_ / "Nevsor.txt"),
            "-9.A-\r\nNagy Bea, NB\r\n");
  EXPECT_TRUE(
      fs::exists(root_ / "KERELMEK" / "%2E%2E%2F%2E%2E%2FNevsor%2Etxt.txt"));
  // When the owner maps to that same name, the account read back is the name as typed, not its
  // escaped file name.
  const RosterRequests read = ReadRosterRequests(place_, [](uid_t) {
    return std::optional<std::string>("../../Nevsor.txt");
  });
  ASSERT_EQ(read.pending.size(), 1u);
  EXPECT_EQ(read.pending[0].account, "../../Nevsor.txt");
}

TEST_F(RosterRequestsTest, FieldsThatWouldSpoilTheClassListAreRefused) {
  // Each of these would break a class-list line; each is refused with kInvalid, and no file is
  // written.
  for (const RosterRequest& request : {
           Request("owner", ""),                       // no class
           Request("owner", "9.A", "-X-"),             // a class line
           Request("owner", "9.A", "Kis, Pista"),      // a second comma
           Request("owner", "9.A", " Kiss Anna"),      // a leading space
           Request("owner", "9.A", "Kiss\tAnna"),      // a control character
           Request("owner", "9.A", "Kiss Anna", "K"),  // monogram too short
           Request("owner", "9.A", "Kiss Anna", "KAMN"),
       }) {
    EXPECT_EQ(WriteRosterRequest(place_.folder, request).error_kind(),
              ErrorKind::kInvalid)
        << request.student_name << "/" << request.monogram;
  }
  EXPECT_TRUE(fs::is_empty(root_ / "KERELMEK"));
}

TEST_F(RosterRequestsTest, MalformedFilesAreSkippedWithTheirReason) {
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner")).ok());
  // The text of a valid request, from which the broken variants are built.
  const std::string good = RosterRequestText(Request("owner"));
  struct Row {
    const char* file;
    std::string bytes;
  };
  // The broken files: empty, unrelated text, cut by 9 bytes, a 25:00 time, an oversized file, and
  // an empty class.
  const std::vector<Row> rows = {
      {"empty.txt", ""},
      {"letter.txt", "Kedves Tan\xE1rn\xF5!\r\n"},
      {"cut.txt", good.substr(0, good.size() - 9)},
      {"time.txt", RosterRequestText(Request("owner"))
                       .replace(good.find("10:42"), 5, "25:00")},
      {"big.txt", good + std::string(kMaxRosterRequestSize, 'x')},
      {"class.txt",
       "BILLORA N\xC9VSOR-K\xC9RELEM\r\nOszt\xE1ly: \r\n"
       "N\xE9v: Kiss Anna\r\nMonogram: KA\r\n"
       "Felhaszn\xE1l\xF3: owner\r\n"
       "Id\xF5pont: 2024.03.15. 10:42\r\n"},
  };
  for (const Row& row : rows)
    scratch_.Write(std::string("KERELMEK/") + row.file, row.bytes);
  // A symlink and a directory are skipped because they are not regular files, whatever they point
  // to or hold.
  fs::create_symlink(root_ / "Nevsor.txt", root_ / "KERELMEK" / "link.txt");
  fs::create_directory(root_ / "KERELMEK" / "folder.txt");
  // A write in progress is passed over without a word.
  scratch_.Write("KERELMEK/.owner.txt.ab12cd", "BILLORA");

  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  EXPECT_EQ(read.pending[0].account, "owner");
  std::vector<std::string> skipped;
  for (const SkippedRosterRequest& file : read.skipped) {
    EXPECT_FALSE(file.reason.empty()) << file.file;
    skipped.push_back(file.file);
  }
  // Skipped files come back sorted by file name.
  EXPECT_EQ(skipped, (std::vector<std::string>{
                         "big.txt", "class.txt", "cut.txt", "empty.txt",
                         "folder.txt", "letter.txt", "link.txt", "time.txt"}));
}

TEST_F(RosterRequestsTest, ARequestInAnotherAccountsNameIsSkipped) {
  // Written by one account under another's name, or renamed to it.
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("diak1")).ok());
  // The copy still names diak1 inside. With every owner read as diak2, diak1.txt has the wrong
  // owner and diak2.txt names the wrong account, so both are skipped.
  fs::copy_file(root_ / "KERELMEK" / "diak1.txt",
                root_ / "KERELMEK" / "diak2.txt");
  const RosterRequests read = ReadRosterRequests(
      place_, [](uid_t) { return std::optional<std::string>("diak2"); });
  EXPECT_TRUE(read.pending.empty());
  ASSERT_EQ(read.skipped.size(), 2u);
  EXPECT_EQ(read.skipped[0].file, "diak1.txt");
  EXPECT_EQ(read.skipped[1].file, "diak2.txt");
  EXPECT_TRUE(ReadRosterRequests(place_, Unknown()).pending.empty());
}

TEST_F(RosterRequestsTest, TakenOverTheStudentIsListedAndTheRequestGone) {
  ASSERT_TRUE(
      WriteRosterRequest(place_.folder, Request("owner", "10.C", "Kiss Anna"))
          .ok());
  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  // 10.C is not on the list, so its header and the student's line are appended after the existing
  // class.
  ASSERT_TRUE(TakeOverRosterRequest(read.pending[0], place_, Station()).ok());
  EXPECT_EQ(test::ReadWholeFile(root_ / "Nevsor.txt"),
            "-9.A-\r\nNagy Bea, NB\r\n-10.C-\r\nKiss Anna, KA\r\n\r\n");
  // The class folder with the lab's mode; the student's own folder is left
  // to the student.
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "DOLGOZAT" / "10.C").c_str(), &info), 0);
  // 03773 is setgid and sticky, with full access for owner and group and write and search for
  // others.
  EXPECT_EQ(info.st_mode & 07777, 03773u);
  EXPECT_TRUE(fs::is_empty(root_ / "DOLGOZAT" / "10.C"));
  EXPECT_TRUE(fs::is_empty(root_ / "KERELMEK"));
  EXPECT_TRUE(Read().pending.empty());
}

TEST_F(RosterRequestsTest, OutsideALabTheStudentFolderIsMadeUnique) {
  // The list already holds "Kiss Anna" in 9.A, whose folder name the new student would repeat.
  scratch_.Write("Nevsor.txt", "-9.A-\r\nKiss Anna, KA\r\n");
  ASSERT_TRUE(
      WriteRosterRequest(place_.folder,
                         Request("owner", "9.A", "Kiss Annam\xE1ria", "KAM"))
          .ok());
  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  ASSERT_TRUE(
      TakeOverRosterRequest(read.pending[0], place_, Station(false)).ok());
  // Outside a lab the student folder is made, under the counter name "KissAnn2" that the editor
  // would give.
  EXPECT_TRUE(fs::is_directory(root_ / "DOLGOZAT" / "9.A" / "KissAnn2"));
  EXPECT_EQ(test::ReadWholeFile(root_ / "Nevsor.txt"),
            "-9.A-\r\nKiss Anna, KA\r\nKiss Annam\xE1ria, KAM\r\n");
}

TEST_F(RosterRequestsTest, RefusedTheRequestGoesAndTheListStays) {
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner")).ok());
  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  // Refusing removes the request and leaves the class list unchanged.
  ASSERT_TRUE(RefuseRosterRequest(read.pending[0], place_).ok());
  EXPECT_TRUE(fs::is_empty(root_ / "KERELMEK"));
  EXPECT_EQ(test::ReadWholeFile(root_ / "Nevsor.txt"),
            "-9.A-\r\nNagy Bea, NB\r\n");
}

TEST_F(RosterRequestsTest, ARequestReplacedSinceItWasListedIsNotDecided) {
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner")).ok());
  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  // The file is rewritten after it was read, so the listed request no longer matches it.
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner", "9.B")).ok());
  // Neither decision goes ahead: both give kInvalid, the list is unchanged, and the newer request
  // stays pending.
  EXPECT_EQ(
      TakeOverRosterRequest(read.pending[0], place_, Station()).error_kind(),
      ErrorKind::kInvalid);
  EXPECT_EQ(RefuseRosterRequest(read.pending[0], place_).error_kind(),
            ErrorKind::kInvalid);
  EXPECT_EQ(test::ReadWholeFile(root_ / "Nevsor.txt"),
            "-9.A-\r\nNagy Bea, NB\r\n");
  ASSERT_EQ(Read().pending.size(), 1u);
  EXPECT_EQ(Read().pending[0].student_class, "9.B");
}

TEST_F(RosterRequestsTest, AFullListRefusesTheTakeOverAndKeepsTheRequest) {
  struct Row {
    const char* what;
    std::string list;
    const char* klass;
    bool taken;
  };
  // The header plus 440 students make 441 lines.
  std::string lines_441 = "-9.A-\r\n";
  for (int i = 0; i < 440; ++i)
    lines_441 += "Tanul\xF3 " + std::to_string(i) + ", TA\r\n";
  std::string classes_100;
  for (int i = 0; i < 100; ++i)
    classes_100 += "-" + std::to_string(i) + "-\r\n";
  // Adding one student line to a 441-line list is taken (442 lines). A new class adds two lines
  // and is refused, and so is a student for a 442-line list. A hundred classes take a student in a
  // listed class but refuse a hundred-and-first class.
  const std::vector<Row> rows = {
      {"441 lines, a listed class", lines_441, "9.A", true},
      {"441 lines, a new class", lines_441, "9.B", false},
      {"442 lines", lines_441 + "Utols\xF3, UT\r\n", "9.A", false},
      {"100 classes, a listed one", classes_100, "7", true},
      {"100 classes, a new one", classes_100, "9.A", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    scratch_.Write("Nevsor.txt", row.list);
    ASSERT_TRUE(
        WriteRosterRequest(place_.folder, Request("owner", row.klass)).ok());
    const RosterRequests read = Read();
    ASSERT_EQ(read.pending.size(), 1u);
    const Expected<void> taken =
        TakeOverRosterRequest(read.pending[0], place_, Station());
    EXPECT_EQ(taken.ok(), row.taken);
    if (row.taken) {
      const std::vector<std::string> lines =
          ClassListLines(ReadConfigLines(scratch_.Text() + "Nevsor.txt").lines);
      EXPECT_EQ(StudentsOfClass(lines, row.klass).front().name, "Kiss Anna");
    } else {
      // A full list gives kFull with the shared text, leaves the file byte for byte as it was, and
      // keeps the request pending.
      EXPECT_EQ(taken.error_kind(), ErrorKind::kFull);
      EXPECT_EQ(taken.error(), kClassListFullText);
      EXPECT_EQ(test::ReadWholeFile(root_ / "Nevsor.txt"), row.list);
      EXPECT_EQ(Read().pending.size(), 1u);
    }
  }
}

TEST_F(RosterRequestsTest, ARequestThatCannotBeRemovedIsListedAsHandled) {
  // Root could still remove from the read-only folder, so the case could not occur.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root removes from any folder; the real-accounts test "
                    "has a teacher who is not root";
  }
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner")).ok());
  const RosterRequests read = Read();
  ASSERT_EQ(read.pending.size(), 1u);
  // A folder this account cannot remove from stands in for the sticky
  // folder of a lab, whose requests a teacher cannot remove.
  fs::permissions(root_ / "KERELMEK",
                  fs::perms::owner_read | fs::perms::owner_exec);
  // The removal fails, yet refusing reports success; the file stays, and later reads no longer
  // list it, neither as pending nor as skipped.
  const Expected<void> refused = RefuseRosterRequest(read.pending[0], place_);
  const RosterRequests after = Read();
  // Restored before the assertions, so the scratch folder can still be emptied even when one
  // fails.
  fs::permissions(root_ / "KERELMEK", fs::perms::owner_all);
  ASSERT_TRUE(refused.ok()) << refused.error();
  EXPECT_TRUE(fs::exists(root_ / "KERELMEK" / "owner.txt"));
  EXPECT_TRUE(after.pending.empty());
  EXPECT_TRUE(after.skipped.empty());
  // The student asks again: a new request, shown again.
  ASSERT_TRUE(WriteRosterRequest(place_.folder, Request("owner", "9.B")).ok());
  ASSERT_EQ(Read().pending.size(), 1u);
  EXPECT_EQ(Read().pending[0].student_class, "9.B");
}

}  // namespace
}  // namespace billora
