// billora-pack as an organiser runs it: the real executable on real files.

#include <gtest/gtest.h>
#include <sodium.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/online/address_scrambling.h"
#include "engine/online/contestant_list.h"
#include "engine/online/package_codec.h"
#include "engine/online/upload_proof.h"
#include "engine/text/cp1250.h"
#include "server/lib/content/content_loader.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Runs the real billora-pack executable, given as BILLORA_PACK_BIN, on files in a scratch folder
// of its own.
class BilloraPack : public testing::Test {
 protected:
  // Runs the tool with no standard input from a run subfolder and returns its exit code together
  // with its standard output and error text.
  test::ProcessResult Run(const std::vector<std::string>& args) {
    const fs::path scratch = temp_.path() / "run";
    fs::create_directories(scratch);
    return test::RunProcess(BILLORA_PACK_BIN, args, scratch);
  }
  // The full path of a file of that name in the scratch folder.
  std::string Path(const char* name) { return (temp_.path() / name).string(); }

  test::ScratchFolder temp_{"billora-server-test"};
};

// The text mixes CRLF and LF line ends. The decoded package holds four lines, the empty one
// included, and the third is the CP1250 form of the accented line. unpack prints the lines back in
// UTF-8 with LF ends and reports on standard error that the check line matches.
TEST_F(BilloraPack, PackThenUnpackGivesTheLinesBackAndTheCheckMatches) {
  test::WriteWholeFile(Path("text.txt"),
                       "Cím\r\n\r\n*Árvíztűrő tükörfúrógép\nabc\n");
  ASSERT_EQ(Run({"pack", Path("text.txt"), Path("text.bin")}).exit_code, 0);

  const Expected<PackageContent> decoded =
      DecodePackage(test::ReadWholeFile(Path("text.bin")));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->check_matches);
  EXPECT_EQ(decoded->payload.size(), 4u);
  EXPECT_EQ(decoded->payload[2], Utf8ToCp1250("*Árvíztűrő tükörfúrógép"));

  const test::ProcessResult unpacked = Run({"unpack", Path("text.bin")});
  EXPECT_EQ(unpacked.exit_code, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out, "Cím\n\n*Árvíztűrő tükörfúrógép\nabc\n");
  EXPECT_NE(unpacked.err.find("check line matches"), std::string::npos);
}

TEST_F(BilloraPack, VerifyJudgesEachKindByItsOwnRule) {
  // A package whose check line is not a number: only the lenient kinds
  // take it; a wrong number fails all but the directory.
  const std::string not_number =
      DeflateZlib(ScrambleLine("abc") + "\r\nxyz\r\n");
  const std::string wrong_number =
      DeflateZlib(ScrambleLine("abc") + "\r\n591\r\n");
  test::WriteWholeFile(Path("nan.bin"), not_number);
  test::WriteWholeFile(Path("wrong.bin"), wrong_number);
  test::WriteWholeFile(Path("broken.bin"), "not zlib at all");
  struct Case {
    const char* file;
    const char* kind;
    int exit_code;
  };
  // Exit code 0 accepts the package and 1 rejects it; 2 is given for a file that is not zlib, a
  // missing file and an unknown kind.
  const Case cases[] = {
      {"nan.bin", "settings", 1},     {"nan.bin", "directory", 1},
      {"nan.bin", "contestants", 0},  {"nan.bin", "copytext", 0},
      {"wrong.bin", "settings", 1},   {"wrong.bin", "directory", 0},
      {"wrong.bin", "copytext", 1},   {"broken.bin", "copytext", 2},
      {"missing.bin", "settings", 2}, {"nan.bin", "unknown", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"verify", Path(c.file), "--kind", c.kind}).exit_code,
              c.exit_code)
        << c.file << " " << c.kind;
  }
}

TEST_F(BilloraPack, AddressesScrambleAndDescrambleAsTheClientDoes) {
  const std::string address = "http://127.0.0.1:8077/bq/lista.txt";
  const test::ProcessResult scrambled = Run({"scramble-address", address});
  ASSERT_EQ(scrambled.exit_code, 0);
  // The tool ends its output with one newline, which is cut off here.
  const std::string stored = scrambled.out.substr(0, scrambled.out.size() - 1);
  // The escaped form read back is the engine's scrambled form.
  const test::ProcessResult plain = Run({"descramble-address", stored});
  EXPECT_EQ(plain.out, address + "\n");
  EXPECT_EQ(DescrambleAddress(ScrambleAddress(address)), address);
  // An escape cut short cannot be read back and ends the tool with exit code 2.
  EXPECT_EQ(Run({"descramble-address", "\\x4"}).exit_code, 2);
}

TEST_F(BilloraPack, HashPasswordGivesAnArgon2idStringTheClientVerifies) {
  test::WriteWholeFile(Path("password.txt"), "körte\n");
  // The command goes through the shell, so that password.txt is read as standard input and the
  // hash is written to hash.txt.
  const std::string command = std::string(BILLORA_PACK_BIN) +
                              " hash-password < " + Path("password.txt") +
                              " > " + Path("hash.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string hash = test::ReadWholeFile(Path("hash.txt"));
  ASSERT_FALSE(hash.empty());
  // Drops the newline that ends the tool's output.
  hash.pop_back();
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  ASSERT_GE(sodium_init(), 0);
  // The hash must verify against the CP1250 bytes of the typed password, not against the UTF-8
  // read from the file, while the spelling without accents must fail.
  const std::string cp1250 = Utf8ToCp1250("körte");
  EXPECT_EQ(
      crypto_pwhash_str_verify(hash.c_str(), cp1250.data(), cp1250.size()), 0);
  EXPECT_NE(crypto_pwhash_str_verify(hash.c_str(), "korte", 5), 0);
}

TEST_F(BilloraPack, AddContestantWritesTheVerifierAndTheKeyTheClientDerives) {
  const fs::path content =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
  test::WriteWholeFile(Path("password.txt"), "b\xC3\xBAza5\n");  // búza5
  const std::string command = std::string(BILLORA_PACK_BIN) +
                              " add-contestant " + content.string() +
                              " VA1234 < " + Path("password.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);

  // VA1234's lines are replaced in place; the others and the comments stay.
  const std::string list = test::ReadWholeFile(content / "contestants.txt");
  const std::string keys = test::ReadWholeFile(content / "contestant-keys.txt");
  EXPECT_EQ(list.rfind("# Contestants", 0), 0u);
  EXPECT_EQ(keys.rfind("# Contestants' upload keys", 0), 0u);
  // Each of the three IDs must start a line exactly once in both files: the first search finds it,
  // and a second search after that point finds nothing.
  for (const std::string* file : {&list, &keys}) {
    for (const char* id : {"VA1234 ", "VB2025 ", "VC0007 "}) {
      const std::size_t first = file->find(std::string("\n") + id);
      EXPECT_NE(first, std::string::npos) << id;
      EXPECT_EQ(file->find(std::string("\n") + id, first + 1),
                std::string::npos)
          << id;
    }
  }
  const std::string typed = Utf8ToCp1250("búza5");
  // The key is derived by the engine from the ID and the CP1250 password, and its hex form must
  // make up the whole rest of VA1234's line.
  const std::string key = DeriveUploadKey("VA1234", typed);
  EXPECT_NE(keys.find("\nVA1234 " + HexBytes(key) + "\n"), std::string::npos);

  const Expected<Content> loaded = LoadContent(content, "http://x");
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_EQ(loaded->contestants.size(), 3u);
  // VA1234 is the first contestant the loader returns, and its key matches the one derived above.
  EXPECT_EQ(loaded->contestants[0].upload_key, key);
  const std::vector<std::string> line = {"VA1234 " +
                                         loaded->contestants[0].password_hash};
  // value_or(false) counts an empty result as a mismatch, and value_or(true) below counts an empty
  // result as a match, so in both checks an empty result fails.
  EXPECT_TRUE(ContestantPasswordMatches(line, "VA1234", typed).value_or(false));
  EXPECT_FALSE(
      ContestantPasswordMatches(line, "VA1234", "alma5").value_or(true));

  // A password that is not 5 characters long is refused, files untouched.
  test::WriteWholeFile(Path("long.txt"), "alma55\n");
  const std::string refused = std::string(BILLORA_PACK_BIN) +
                              " add-contestant " + content.string() +
                              " VB2025 < " + Path("long.txt") + " 2>/dev/null";
  // Standard error is discarded; the exit code must be nonzero and the key file byte for byte as
  // before.
  EXPECT_NE(std::system(refused.c_str()), 0);
  EXPECT_EQ(test::ReadWholeFile(content / "contestant-keys.txt"), keys);
}

TEST_F(BilloraPack, AddContestantRefusesWordsAndSimplePasswordsUnlessForced) {
  const fs::path content =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
  const std::string list = test::ReadWholeFile(content / "contestants.txt");
  const std::string keys = test::ReadWholeFile(content / "contestant-keys.txt");
  const fs::path scratch = temp_.path() / "run";
  fs::create_directories(scratch);
  // The walkthrough's own passwords, which fell to a list of fruit, and
  // two made up without a word.
  for (const char* weak :
       {"alma5\n", "korte\n", "szilv\n", "aaaa1\n", "12345\n"}) {
    // Each weak password ends the tool with exit code 2 and an error that points to new-password.
    // Both files are then compared byte for byte with their earlier text.
    const test::ProcessResult refused = test::RunProcessWithInput(
        BILLORA_PACK_BIN, {"add-contestant", content.string(), "VB2025"},
        scratch, weak);
    EXPECT_EQ(refused.exit_code, 2) << weak;
    EXPECT_NE(refused.err.find("new-password"), std::string::npos)
        << refused.err;
  }
  EXPECT_EQ(test::ReadWholeFile(content / "contestants.txt"), list);
  EXPECT_EQ(test::ReadWholeFile(content / "contestant-keys.txt"), keys);

  // Forced, the organiser's word stands, and the contestant signs in with it.
  const test::ProcessResult forced = test::RunProcessWithInput(
      BILLORA_PACK_BIN,
      {"add-contestant", content.string(), "VB2025", "--force"}, scratch,
      "korte\n");
  // With --force the weak password is taken, standard error names the run as forced, and VB2025,
  // the second contestant, gets the key derived from "korte". That password is plain ASCII, so its
  // bytes are the same in CP1250.
  ASSERT_EQ(forced.exit_code, 0) << forced.err;
  EXPECT_NE(forced.err.find("forced"), std::string::npos) << forced.err;
  const Expected<Content> loaded = LoadContent(content, "http://x");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->contestants[1].upload_key,
            DeriveUploadKey("VB2025", "korte"));
}

TEST_F(BilloraPack, NewPasswordsAreRandomAndAddContestantTakesThem) {
  // The 50 lines must each be valid UTF-8 and five CP1250 characters long, and a set of 50 shows
  // that no two are alike.
  const test::ProcessResult made = Run({"new-password", "50"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  std::istringstream in(made.out);
  std::set<std::string> passwords;
  for (std::string password; std::getline(in, password);) {
    ASSERT_TRUE(IsValidUtf8(password)) << password;
    EXPECT_EQ(Utf8ToCp1250(password).size(), 5u) << password;
    passwords.insert(password);
  }
  EXPECT_EQ(passwords.size(), 50u);

  const fs::path content =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
  const fs::path scratch = temp_.path() / "run";
  // The password that sorts first in byte order is the one added.
  const std::string password = *passwords.begin();
  const test::ProcessResult added = test::RunProcessWithInput(
      BILLORA_PACK_BIN, {"add-contestant", content.string(), "VD4242"}, scratch,
      password + "\n");
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const Expected<Content> loaded = LoadContent(content, "http://x");
  ASSERT_TRUE(loaded) << loaded.error();
  // VD4242 comes after the three sample contestants, so it is the fourth entry.
  ASSERT_EQ(loaded->contestants.size(), 4u);
  const std::vector<std::string> line = {"VD4242 " +
                                         loaded->contestants[3].password_hash};
  EXPECT_TRUE(ContestantPasswordMatches(line, "VD4242", Utf8ToCp1250(password))
                  .value_or(false));

  // A count of zero, a count that is not a number and a count of 1000001 all end the tool with
  // exit code 2.
  for (const char* wrong : {"0", "x", "1000001"}) {
    EXPECT_EQ(Run({"new-password", wrong}).exit_code, 2) << wrong;
  }
}

// The key lines of member-keys.txt by ID (the ID, one space and the rest).
std::map<std::string, std::string> KeyLines(const fs::path& file) {
  // Blank lines, comments and the limits line are skipped, and each line is stored under the text
  // before its first space. A later line with the same ID replaces an earlier one.
  std::map<std::string, std::string> lines;
  std::istringstream in(test::ReadWholeFile(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("limits ", 0) == 0) {
      continue;
    }
    lines[line.substr(0, line.find(' '))] = line;
  }
  return lines;
}

TEST_F(BilloraPack, SealMembersKeepsKeysAddsNewOnesAndDropsTheGone) {
  const fs::path content =
      test::CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
  const fs::path keys = content / "member-keys.txt";
  // With the key file removed, seal-members derives every key anew, and the report counts 3
  // derived, none kept and none dropped.
  fs::remove(keys);
  test::ProcessResult sealed = Run({"seal-members", content.string()});
  ASSERT_EQ(sealed.exit_code, 0) << sealed.err;
  EXPECT_NE(sealed.err.find("3 keys derived, 0 kept, 0 dropped"),
            std::string::npos)
      << sealed.err;
  // The new key file is readable and writable by its owner only.
  EXPECT_EQ(fs::status(keys).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const std::map<std::string, std::string> before = KeyLines(keys);
  ASSERT_EQ(before.size(), 3u);
  // The file also carries a limits line with two numbers, which KeyLines leaves out.
  EXPECT_NE(test::ReadWholeFile(keys).find("\nlimits 3 268435456\n"),
            std::string::npos);

  // PK00000003 leaves, one member joins under a random ID.
  std::string members = test::ReadWholeFile(content / "members.txt");
  // Erasing from the first occurrence of PK00000003 to the end also drops everything that follows
  // that ID in the file.
  members.erase(members.find("PK00000003"));
  test::WriteWholeFile(content / "members.txt", members);
  const test::ProcessResult added = Run(
      {"add-member", content.string(), "Kiss Anna;;Varga Ildikó;Bolyai;KOZ"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  // add-member prints the new ten-character ID and a newline, 11 bytes in all.
  ASSERT_EQ(added.out.size(), 11u) << added.out;
  const std::string id = added.out.substr(0, 10);
  // The new member is sealed in the same run: one key derived, the two remaining members kept, and
  // the removed one dropped.
  EXPECT_NE(added.err.find("1 keys derived, 2 kept, 1 dropped"),
            std::string::npos)
      << added.err;
  EXPECT_NE(test::ReadWholeFile(content / "members.txt")
                .find("\n" + id + ";Kiss Anna;;Varga Ildikó;Bolyai;KOZ\n"),
            std::string::npos);

  const std::map<std::string, std::string> after = KeyLines(keys);
  ASSERT_EQ(after.size(), 3u);
  // Kept members' lines must be byte for byte the same as before the reseal.
  EXPECT_EQ(after.at("PK00000001"), before.at("PK00000001"));
  EXPECT_EQ(after.at("PK00000002"), before.at("PK00000002"));
  EXPECT_FALSE(after.contains("PK00000003"));
  ASSERT_TRUE(after.contains(id));

  // The server's loader takes the file and its keys open the new line.
  const Expected<Content> loaded = LoadContent(content, "http://x");
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_TRUE(loaded->member_keys);
  EXPECT_EQ(loaded->member_keys->keys.size(), 3u);

  // A member line that would not load is refused and nothing changes.
  const std::string members_now = test::ReadWholeFile(content / "members.txt");
  const std::string keys_now = test::ReadWholeFile(keys);
  // A member line with too few fields is refused with exit code 2, and members.txt stays as it
  // was.
  const test::ProcessResult bad =
      Run({"add-member", content.string(), "Csak Nev;;-"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(test::ReadWholeFile(content / "members.txt"), members_now);

  // A damaged key file is named with its line and left as it is.
  test::WriteWholeFile(keys, keys_now + "PK00000001 abc\n");
  const test::ProcessResult damaged = Run({"seal-members", content.string()});
  EXPECT_EQ(damaged.exit_code, 2);
  EXPECT_NE(damaged.err.find("member-keys.txt, line 7: expected the member"),
            std::string::npos)
      << damaged.err;
  EXPECT_EQ(test::ReadWholeFile(keys), keys_now + "PK00000001 abc\n");
}

TEST_F(BilloraPack, NewMemberIdsAreRandomAndUnique) {
  const test::ProcessResult made = Run({"new-member-id", "300"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  std::istringstream in(made.out);
  std::set<std::string> ids;
  for (std::string id; std::getline(in, id);) {
    ASSERT_EQ(id.size(), 10u) << id;
    EXPECT_EQ(id.find_first_not_of("23456789ABCDEFGHJKLMNPQRSTUVWXYZ"),
              std::string::npos)
        << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 300u);
  // With --prefix PK and no count, a single ID is printed: it starts with PK and is still ten
  // characters plus a newline.
  const test::ProcessResult prefixed = Run({"new-member-id", "--prefix", "PK"});
  ASSERT_EQ(prefixed.exit_code, 0);
  EXPECT_EQ(prefixed.out.rfind("PK", 0), 0u);
  EXPECT_EQ(prefixed.out.size(), 11u);
  // A count of zero, a count that is not a number and a three-letter prefix all end the tool with
  // exit code 2.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{
           {"new-member-id", "0"},
           {"new-member-id", "x"},
           {"new-member-id", "--prefix", "ABC"}}) {
    EXPECT_EQ(Run(wrong).exit_code, 2) << wrong.back();
  }
}

}  // namespace
}  // namespace billora
