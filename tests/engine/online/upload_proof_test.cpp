/*
 * Checks the upload proof: a hex HMAC over the length-prefixed name and message, made only under a
 * key of the exact size and compared strictly. The file also covers the salt derived from an id,
 * the hex helpers, and the Argon2id verifier that ties a typed password to a contestant. With
 * sample content built in, it also checks that a typed password derives the key listed for that
 * id.
 */
#include "engine/online/upload_proof.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/online/contestant_list.h"

namespace billora {
namespace {

// Bytes 0 to 31; the known proof was computed under this key.
std::string CountingKey() {
  std::string key;
  for (int i = 0; i < 32; ++i) key += static_cast<char>(i);
  return key;
}

// HMAC-SHA256 under bytes 0..31 of "BQP1" | u32be 31 | the name | u32be 9 |
// "Őr\r\nb\r\n" (UTF-8), computed apart from this code.
constexpr char kKnownProof[] =
    "fcd524cb7fae0edd7f66f5360afb7760afc2db40398ecbf43fee171e7461639f";
constexpr char kName[] = "Kiss Anna (VA1234)-v-magyar-KOZ";

TEST(UploadProof, IsTheHmacOfTheLengthPrefixedFieldsWithCrLfLines) {
  // CR LF, bare LF and bare CR messages all give the same proof, so line ends are made CR LF
  // before hashing.
  for (const char* message :
       {"\xC5\x90r\r\nb\r\n", "\xC5\x90r\nb\n", "\xC5\x90r\rb\r"}) {
    EXPECT_EQ(UploadProof(CountingKey(), kName, message), kKnownProof)
        << message;
  }
}

TEST(UploadProof, ChangesWhenBytesMoveBetweenFieldsOrTheKeyDiffers) {
  const std::string key = CountingKey();
  // Moving a byte between name and message changes the proof, since each field carries its own
  // length.
  const std::string proof = UploadProof(key, "ab", "c");
  EXPECT_NE(UploadProof(key, "a", "bc"), proof);
  EXPECT_NE(UploadProof(key, "abc", ""), proof);
  std::string other_key = key;
  other_key[31] ^= 1;
  EXPECT_NE(UploadProof(other_key, "ab", "c"), proof);
  // A key one byte short, or an empty key, yields an empty proof instead of a digest.
  EXPECT_EQ(UploadProof(key.substr(1), "ab", "c"), "");
  EXPECT_EQ(UploadProof("", "ab", "c"), "");
}

TEST(UploadProof, MatchesOnlyTheExactProof) {
  const std::string key = CountingKey();
  std::string wrong_digit = kKnownProof;
  wrong_digit[63] = 'e';
  std::string upper = kKnownProof;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  struct Case {
    std::string proof;
    bool matches;
  };
  // Only the exact 64-digit lower-case text matches; a changed last digit, upper case, one digit
  // short and one digit extra all fail.
  for (const Case& c :
       {Case{kKnownProof, true}, Case{wrong_digit, false}, Case{upper, false},
        Case{std::string(kKnownProof).substr(0, 63), false},
        Case{std::string(kKnownProof) + "0", false}, Case{"", false}}) {
    EXPECT_EQ(UploadProofMatches(key, kName, "\xC5\x90r\nb\n", c.proof),
              c.matches)
        << c.proof;
  }
  // An empty key never matches, not even the empty proof it produces.
  EXPECT_FALSE(UploadProofMatches("", kName, "x", UploadProof("", kName, "x")));
}

TEST(UploadProof, SaltIsBlake2bOfTheContextAndTheId) {
  EXPECT_EQ(HexBytes(UploadKeySalt("VA1234")),
            "6175210c70f1faa97cf4cc3736e6de9e");
  // Ids that differ by one character give different salts.
  EXPECT_NE(UploadKeySalt("VA1234"), UploadKeySalt("VA1235"));
}

TEST(UploadProof, HexRoundTripsAndRefusesOddOrForeignDigits) {
  // HexBytes writes lower case. BytesFromHex accepts either case but returns empty for an odd
  // length or a non-hex digit.
  EXPECT_EQ(HexBytes(std::string("\x00\xff\x10", 3)), "00ff10");
  EXPECT_EQ(BytesFromHex("00Ff10"), std::string("\x00\xff\x10", 3));
  EXPECT_EQ(BytesFromHex("abc"), "");
  EXPECT_EQ(BytesFromHex("zz"), "");
}

#ifdef BILLORA_SAMPLE_CONTENT
// Returns the rest of the first line that starts with the id and a space, or an empty string if
// there is no such line or no file.
std::string SampleKeyHex(const std::string& id) {
  std::ifstream in(std::string(BILLORA_SAMPLE_CONTENT) +
                   "/contestant-keys.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(id + " ", 0) == 0) return line.substr(id.size() + 1);
  }
  return {};
}

// Keeps the non-empty lines that do not start with #.
std::vector<std::string> SampleListLines() {
  std::ifstream in(std::string(BILLORA_SAMPLE_CONTENT) + "/contestants.txt");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The client's derivation gives the key billora-pack made for the server,
// and the published verifier (at the stated limits) admits the password.
TEST(UploadProof, TypedPasswordGivesTheServersKeyForThatIdOnly) {
  const std::string key = DeriveUploadKey("VA1234", "alma5");
  ASSERT_EQ(key.size(), kUploadKeyBytes);
  EXPECT_EQ(HexBytes(key), SampleKeyHex("VA1234"));
  // The same password under another id, or another password under this id, does not give the
  // listed key.
  EXPECT_NE(HexBytes(DeriveUploadKey("VB2025", "alma5")),
            SampleKeyHex("VB2025"));
  EXPECT_NE(HexBytes(DeriveUploadKey("VA1234", "alma6")),
            SampleKeyHex("VA1234"));

  const std::vector<std::string> list = SampleListLines();
  ASSERT_EQ(list.size(), 3u);
  // A PHC-style Argon2id string: version 19, m=524288, t=3 and p=1.
  EXPECT_NE(list[0].find("$argon2id$v=19$m=524288,t=3,p=1$"),
            std::string::npos);
  // value_or(false) treats a missing result as no match.
  EXPECT_TRUE(
      ContestantPasswordMatches(list, "VA1234", "alma5").value_or(false));
}
#endif

TEST(UploadProof, VerifierAdmitsOnlyItsPassword) {
  const std::string verifier = ContestantVerifier("k\xF6rte");
  // A newly made verifier carries the same parameters.
  ASSERT_EQ(verifier.rfind("$argon2id$v=19$m=524288,t=3,p=1$", 0), 0u);
  EXPECT_TRUE(
      ContestantPasswordMatches({"VB2025 " + verifier}, "VB2025", "k\xF6rte")
          .value_or(false));
  // Only the exact password matches; the plain-letter spelling fails, and value_or(true) makes a
  // missing result fail too.
  EXPECT_FALSE(
      ContestantPasswordMatches({"VB2025 " + verifier}, "VB2025", "korte")
          .value_or(true));
}

}  // namespace
}  // namespace billora
