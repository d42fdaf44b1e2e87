/*
 * Implements the pack, unpack, address, password and contestant commands of billora-pack, each
 * taking its arguments after the command name and returning kPackOk, kPackNotSound or kPackError.
 * Files are read through ReadFile with a size cap and written whole through ReplaceFile, with
 * ReplaceIdLine on top of it for the per-ID lines of contestants.txt and contestant-keys.txt.
 * Passwords come from the first line of standard input, are turned into the program's code page
 * when they are valid UTF-8, and are wiped with sodium_memzero once the verifier and key are
 * derived.
 */
#include "tools/billora_pack/pack_commands.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/online/address_scrambling.h"
#include "engine/online/member_sealing.h"
#include "engine/online/package_codec.h"
#include "engine/online/package_soundness.h"
#include "engine/online/upload_proof.h"
#include "engine/text/cp1250.h"
#include "server/lib/content/contestant_passwords.h"
#include "tools/billora_pack/escaped_bytes.h"
#include "tools/billora_pack/file_replacement.h"

namespace billora {
namespace {

// Packages and their texts are small; this only keeps a wrong argument
// (a disk image, a device) from being read whole.
constexpr std::streamsize kMaxFileBytes = 32 * 1024 * 1024;
// Far more than any competition has contestants; keeps a typo from looping
// long.
constexpr unsigned long kMostPasswordsAtOnce = 1000000;

int Fail(const std::string& message) {
  std::fprintf(stderr, "billora-pack: %s\n", AsUtf8(message).c_str());
  return kPackError;
}

// Reserves one byte past the cap and reads up to that many: a count above kMaxFileBytes means the
// file is too large and it is refused. A shorter file only sets eof and fail, not bad, so it is
// accepted and the buffer is cut to what was read; an empty file gives empty bytes.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad() || in.gcount() > kMaxFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// Maps the --kind word to the PackageKind that IsSoundPackage checks; an unknown word leaves kind
// untouched and gives false.
bool ParseKind(const std::string& name, PackageKind& kind) {
  if (name == "settings") {
    kind = PackageKind::kSettings;
  } else if (name == "directory") {
    kind = PackageKind::kDirectory;
  } else if (name == "contestants") {
    kind = PackageKind::kContestantList;
  } else if (name == "copytext") {
    kind = PackageKind::kCopyText;
  } else {
    return false;
  }
  return true;
}

// Any read or decode failure is prefixed with the path, so the caller can print it as it is.
Expected<PackageContent> ReadPackage(const std::string& path) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    return Expected<PackageContent>::Failure(path + ": cannot be read");
  }
  Expected<PackageContent> content = DecodePackage(bytes);
  if (!content) {
    return Expected<PackageContent>::Failure(path + ": " + content.error());
  }
  return content;
}

// The first line of standard input, as the client would have it typed: the
// code page of the program.
bool ReadPassword(std::string& password) {
  std::getline(std::cin, password);
  // A CR left by a CRLF input line is dropped before the emptiness check, so a line of only CR
  // counts as no password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) return false;
  // Input that is not valid UTF-8 is kept byte for byte, taken as already in the code page.
  if (IsValidUtf8(password)) password = Utf8ToCp1250(password);
  return true;
}

// Writes `line` in place of the line of that ID (or at the end), keeping
// every other line; the file is replaced whole, never left half-written.
Expected<void> ReplaceIdLine(const std::filesystem::path& file,
                             const std::string& id, const std::string& line,
                             FileSecrecy secrecy) {
  // A missing file counts as empty, so the new line becomes its only content; an existing but
  // unreadable one stops before anything is written.
  std::string old_text;
  if (std::filesystem::exists(file) && !ReadFile(file.string(), old_text)) {
    return Error{ErrorKind::kCannotRead, file.string() + ": cannot be read"};
  }
  std::string text;
  bool replaced = false;
  std::size_t start = 0;
  while (start < old_text.size()) {
    std::size_t end = old_text.find('\n', start);
    if (end == std::string::npos) end = old_text.size();
    std::string current = old_text.substr(start, end - start);
    // Lines are rebuilt with LF only: a CR ending is stripped from every kept line, and a last
    // line without a newline gets one.
    if (!current.empty() && current.back() == '\r') current.pop_back();
    // A line belongs to the ID when it starts with the ID and a space, so an ID that is only a
    // prefix of another does not match it. The first such line is replaced and any later
    // duplicates are dropped.
    if (current.rfind(id + " ", 0) == 0) {
      if (!replaced) text += line + "\n";
      replaced = true;
    } else {
      text += current + "\n";
    }
    start = end + 1;
  }
  // With no matching line the new one is appended, e.g. after the comment lines of a freshly made
  // file.
  if (!replaced) text += line + "\n";
  return ReplaceFile(file, text, secrecy);
}

}  // namespace

int PackCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail("pack wants TEXT-FILE PACKAGE-FILE");
  std::string bytes;
  if (!ReadFile(args[0], bytes)) return Fail(args[0] + ": cannot be read");
  // The text file is decoded and split into payload lines before BuildPackage; the checksum
  // printed afterwards is computed from these same lines.
  const std::vector<std::string> lines =
      SplitPackageLines(DecodeTextFile(bytes));
  const Expected<std::string> package = BuildPackage(lines);
  if (!package) return Fail(args[0] + ": " + package.error());
  if (const Expected<void> written =
          ReplaceFile(args[1], *package, FileSecrecy::kPublic);
      !written) {
    return Fail(written.error());
  }
  std::fprintf(stderr, "billora-pack: %zu payload lines, checksum %d\n",
               lines.size(), PackageChecksum(lines));
  return kPackOk;
}

int UnpackCommand(const std::vector<std::string>& args, bool print_payload) {
  // Without --kind the package is checked as a settings package.
  PackageKind kind = PackageKind::kSettings;
  // Only the exact form PACKAGE-FILE --kind KIND is taken; the kind must follow the file.
  if (args.size() == 3 && args[1] == "--kind") {
    if (!ParseKind(args[2], kind)) return Fail("unknown kind " + args[2]);
  } else if (args.size() != 1) {
    return Fail(
        "wants PACKAGE-FILE [--kind settings|directory|contestants|"
        "copytext]");
  }
  const Expected<PackageContent> content = ReadPackage(args[0]);
  if (!content) return Fail(content.error());
  // The payload goes to standard output in UTF-8 and the summary to standard error, so the payload
  // can be redirected on its own.
  if (print_payload) {
    for (const std::string& line : content->payload) {
      std::cout << Cp1250ToUtf8(line) << '\n';
    }
    std::cout.flush();
  }
  std::fprintf(stderr, "billora-pack: %zu payload lines, checksum %d, ",
               content->payload.size(), content->checksum);
  // This report is only printed; the exit status is decided by IsSoundPackage alone.
  if (!content->check_is_integer) {
    std::fprintf(stderr, "check line is not an integer");
  } else if (content->check_matches) {
    std::fprintf(stderr, "check line matches");
  } else {
    std::fprintf(stderr, "check line %s does not match",
                 content->check_line.c_str());
  }
  const bool sound = IsSoundPackage(kind, *content);
  std::fprintf(stderr, "; %s\n", sound ? "sound" : "NOT sound");
  return sound ? kPackOk : kPackNotSound;
}

int ScrambleAddressCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("scramble-address wants ADDRESS");
  // The scrambled bytes are printed in EscapeBytes form, the form descramble-address takes back.
  std::cout << EscapeBytes(ScrambleAddress(args[0])) << '\n';
  return kPackOk;
}

int DescrambleAddressCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("descramble-address wants STORED");
  // Input that does not unescape is refused before anything is descrambled.
  const std::optional<std::string> stored = UnescapeBytes(args[0]);
  if (!stored) return Fail("STORED is not a valid escaped string");
  std::cout << EscapeBytes(DescrambleAddress(*stored)) << '\n';
  return kPackOk;
}

int HashPasswordCommand(const std::vector<std::string>& args) {
  if (!args.empty()) return Fail("hash-password reads the password from stdin");
  std::string password;
  if (!ReadPassword(password)) return Fail("no password on standard input");
  const std::string hash = ContestantVerifier(password);
  // The password is wiped right after hashing, before the empty-result check, so both outcomes
  // leave it cleared.
  sodium_memzero(password.data(), password.size());
  if (hash.empty()) return Fail("out of memory while hashing");
  std::cout << hash << '\n';
  return kPackOk;
}

int AddContestantCommand(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  // --force may stand anywhere among the arguments; it is taken out so that the remaining two are
  // the folder and the ID.
  const auto force_at = std::find(args.begin(), args.end(), "--force");
  const bool force = force_at != args.end();
  if (force) args.erase(force_at);
  if (args.size() != 2) {
    return Fail(
        "add-contestant wants CONTENT-FOLDER ID [--force], password on stdin");
  }
  const std::filesystem::path folder = args[0];
  // The length is checked in the code page, so a 6-letter ID with accented letters passes although
  // its UTF-8 form is longer.
  const std::string id = IsValidUtf8(args[1]) ? Utf8ToCp1250(args[1]) : args[1];
  if (id.size() != 6 || id.find_first_of(" \t") != std::string::npos) {
    return Fail("the contestant ID must be 6 characters without blanks");
  }
  std::string password;
  if (!ReadPassword(password)) return Fail("no password on standard input");
  // Five characters in the single-byte code page, so five bytes; a refused password is wiped
  // before returning.
  if (password.size() != 5) {
    sodium_memzero(password.data(), password.size());
    return Fail("the contestant password must be 5 characters");
  }
  if (const PasswordWeakness weakness =
          ContestantPasswordWeakness(password, id);
      weakness != PasswordWeakness::kNone) {
    // A weak password is refused unless --force was given, in which case the weakness is only
    // reported and the password is used.
    const std::string why(PasswordWeaknessText(weakness));
    if (!force) {
      sodium_memzero(password.data(), password.size());
      return Fail("the password is refused: " + why +
                  "; billora-pack new-password makes a strong one, "
                  "--force takes this one as it is");
    }
    std::fprintf(stderr, "billora-pack: taken as forced, although %s\n",
                 why.c_str());
  }
  const std::string verifier = ContestantVerifier(password);
  // The published verifier and the server's upload key both come from the same password, which is
  // wiped once both exist.
  const std::string key = DeriveUploadKey(id, password);
  sodium_memzero(password.data(), password.size());
  if (verifier.empty() || key.empty()) {
    return Fail("out of memory while hashing");
  }
  // Both files are keyed by the UTF-8 form of the ID, the same text that ReplaceIdLine matches.
  const std::string shown_id = Cp1250ToUtf8(id);
  struct Written {
    const char* file;
    std::string value;
    FileSecrecy secrecy;
  };
  // contestants.txt is written first; if contestant-keys.txt then fails, the verifier line has
  // already been replaced.
  for (const Written& written :
       {Written{"contestants.txt", verifier, FileSecrecy::kPublic},
        Written{"contestant-keys.txt", HexBytes(key), FileSecrecy::kSecret}}) {
    const Expected<void> replaced =
        ReplaceIdLine(folder / written.file, shown_id,
                      shown_id + " " + written.value, written.secrecy);
    if (!replaced) return Fail(replaced.error());
  }
  std::fprintf(stderr,
               "billora-pack: %s written to contestants.txt (published) and "
               "contestant-keys.txt (keep it on the server only)\n",
               shown_id.c_str());
  return kPackOk;
}

int NewPasswordCommand(const std::vector<std::string>& args) {
  unsigned long count = 1;
  if (args.size() > 1) return Fail("new-password wants [COUNT]");
  if (args.size() == 1) {
    // from_chars takes only digits here: a sign or blanks give an error, a value beyond unsigned
    // long gives an out-of-range error, and "12x" parses 12 but fails the end check.
    const auto [end, error] =
        std::from_chars(args[0].data(), args[0].data() + args[0].size(), count);
    if (error != std::errc() || end != args[0].data() + args[0].size() ||
        count == 0 || count > kMostPasswordsAtOnce) {
      return Fail("COUNT must be a number from 1 to " +
                  std::to_string(kMostPasswordsAtOnce));
    }
  }
  for (unsigned long i = 0; i < count; ++i) {
    Expected<std::string> password = NewContestantPassword();
    if (!password) return Fail(password.error());
    std::cout << Cp1250ToUtf8(*password) << '\n';
    // Each password is wiped after it is printed.
    sodium_memzero(password->data(), password->size());
  }
  std::cout.flush();
  return kPackOk;
}

int BenchPasswordCommand(const std::vector<std::string>& args) {
  if (!args.empty()) return Fail("bench-password takes no arguments");
  using Clock = std::chrono::steady_clock;
  // A fixed sample password and ID are used; only the timings matter, and they are printed only
  // when every step succeeds.
  const std::string password = "alma5";
  const std::string verifier = ContestantVerifier(password);
  if (verifier.empty()) return Fail("out of memory while hashing");
  // crypto_pwhash_str_verify reads the verifier as a NUL-terminated string, taken from c_str of
  // this copy.
  const std::string terminated = verifier;
  auto seconds = [](Clock::duration d) {
    return std::chrono::duration<double>(d).count();
  };
  // The verifier is made before the clock starts, so its creation is not timed; the three measured
  // intervals follow one another.
  const auto start = Clock::now();
  const bool admitted =
      crypto_pwhash_str_verify(terminated.c_str(), password.data(),
                               password.size()) == 0;
  const auto verified = Clock::now();
  const std::string key = DeriveUploadKey("VA1234", password);
  const auto derived = Clock::now();
  const MemberLimits member_limits = SealingMemberLimits();
  const bool member_derived =
      DeriveMemberKey(NewLineSealing(member_limits), "AB23CD45EF").has_value();
  const auto member_done = Clock::now();
  if (!admitted || key.empty() || !member_derived) {
    return Fail("the check failed");
  }
  // Memory limits are shown in MiB by shifting right by 20, e.g. 67108864 bytes prints as 64.
  std::printf(
      "argon2id opslimit %llu, memlimit %zu MiB\n"
      "verifier check: %.3f s\nupload key derivation: %.3f s\n"
      "member key derivation (opslimit %llu, memlimit %zu MiB, one per line "
      "of the member's bucket at sign-in): %.3f s\n",
      kContestantPasswordOpsLimit, kContestantPasswordMemLimit >> 20,
      seconds(verified - start), seconds(derived - verified),
      member_limits.opslimit, member_limits.memlimit >> 20,
      seconds(member_done - derived));
  return kPackOk;
}

}  // namespace billora
