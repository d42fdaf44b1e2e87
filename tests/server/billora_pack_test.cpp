// billora-pack as an organiser runs it: the real executable on real files.

#include <gtest/gtest.h>
#include <sodium.h>

#include "content/content_loader.h"
#include "online/address_scrambling.h"
#include "online/contestant_list.h"
#include "online/package_codec.h"
#include "online/upload_proof.h"
#include "server_process.h"
#include "text/cp1250.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

class BilloraPack : public testing::Test {
 protected:
  test::ProcessResult Run(const std::vector<std::string>& args) {
    const fs::path scratch = temp_.path() / "run";
    fs::create_directories(scratch);
    return test::RunProcess(BILLORA_PACK_BIN, args, scratch);
  }
  std::string Path(const char* name) { return (temp_.path() / name).string(); }

  test::TempFolder temp_;
};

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
  const std::string stored = scrambled.out.substr(0, scrambled.out.size() - 1);
  // The escaped form read back is the engine's scrambled form.
  const test::ProcessResult plain = Run({"descramble-address", stored});
  EXPECT_EQ(plain.out, address + "\n");
  EXPECT_EQ(DescrambleAddress(ScrambleAddress(address)), address);
  EXPECT_EQ(Run({"descramble-address", "\\x4"}).exit_code, 2);
}

TEST_F(BilloraPack, HashPasswordGivesAnArgon2idStringTheClientVerifies) {
  test::WriteWholeFile(Path("password.txt"), "körte\n");
  const std::string command = std::string(BILLORA_PACK_BIN) +
                              " hash-password < " + Path("password.txt") +
                              " > " + Path("hash.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string hash = test::ReadWholeFile(Path("hash.txt"));
  ASSERT_FALSE(hash.empty());
  hash.pop_back();
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  ASSERT_GE(sodium_init(), 0);
  const std::string cp1250 = Utf8ToCp1250("körte");
  EXPECT_EQ(
      crypto_pwhash_str_verify(hash.c_str(), cp1250.data(), cp1250.size()), 0);
  EXPECT_NE(crypto_pwhash_str_verify(hash.c_str(), "korte", 5), 0);
}

TEST_F(BilloraPack, AddContestantWritesTheVerifierAndTheKeyTheClientDerives) {
  const fs::path content = test::CopySampleContent(temp_.path());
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
  const std::string key = DeriveUploadKey("VA1234", typed);
  EXPECT_NE(keys.find("\nVA1234 " + HexBytes(key) + "\n"), std::string::npos);

  const Expected<Content> loaded = LoadContent(content, "http://x");
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_EQ(loaded->contestants.size(), 3u);
  EXPECT_EQ(loaded->contestants[0].upload_key, key);
  const std::vector<std::string> line = {"VA1234 " +
                                         loaded->contestants[0].password_hash};
  EXPECT_TRUE(ContestantAdmitted(line, "VA1234", typed));
  EXPECT_FALSE(ContestantAdmitted(line, "VA1234", "alma5"));

  // A password that is not 5 characters long is refused, files untouched.
  test::WriteWholeFile(Path("long.txt"), "alma55\n");
  const std::string refused = std::string(BILLORA_PACK_BIN) +
                              " add-contestant " + content.string() +
                              " VB2025 < " + Path("long.txt") + " 2>/dev/null";
  EXPECT_NE(std::system(refused.c_str()), 0);
  EXPECT_EQ(test::ReadWholeFile(content / "contestant-keys.txt"), keys);
}

}  // namespace
}  // namespace billora
