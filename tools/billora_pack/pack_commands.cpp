#include "billora_pack/pack_commands.h"

#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "billora_pack/escaped_bytes.h"
#include "online/member_sealing.h"
#include "online/address_scrambling.h"
#include "online/package_codec.h"
#include "online/package_soundness.h"
#include "text/cp1250.h"

namespace billora {
namespace {

// Packages and their texts are small; this only keeps a wrong argument
// (a disk image, a device) from being read whole.
constexpr std::streamsize kMaxFileBytes = 32 * 1024 * 1024;

int Fail(const std::string& message) {
  std::fprintf(stderr, "billora-pack: %s\n", message.c_str());
  return kPackError;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad() || in.gcount() > kMaxFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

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

}  // namespace

int PackCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail("pack wants TEXT-FILE PACKAGE-FILE");
  std::string bytes;
  if (!ReadFile(args[0], bytes)) return Fail(args[0] + ": cannot be read");
  const std::vector<std::string> lines =
      SplitPackageLines(DecodeTextFile(bytes));
  const Expected<std::string> package = BuildPackage(lines);
  if (!package) return Fail(args[0] + ": " + package.error());
  std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
  out << *package;
  if (!out.flush()) return Fail(args[1] + ": cannot be written");
  std::fprintf(stderr, "billora-pack: %zu payload lines, checksum %d\n",
               lines.size(), PackageChecksum(lines));
  return kPackOk;
}

int UnpackCommand(const std::vector<std::string>& args, bool print_payload) {
  PackageKind kind = PackageKind::kSettings;
  if (args.size() == 3 && args[1] == "--kind") {
    if (!ParseKind(args[2], kind)) return Fail("unknown kind " + args[2]);
  } else if (args.size() != 1) {
    return Fail(
        "wants PACKAGE-FILE [--kind settings|directory|contestants|"
        "copytext]");
  }
  const Expected<PackageContent> content = ReadPackage(args[0]);
  if (!content) return Fail(content.error());
  if (print_payload) {
    for (const std::string& line : content->payload) {
      std::cout << Cp1250ToUtf8(line) << '\n';
    }
    std::cout.flush();
  }
  std::fprintf(stderr, "billora-pack: %zu payload lines, checksum %d, ",
               content->payload.size(), content->checksum);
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
  std::cout << EscapeBytes(ScrambleAddress(args[0])) << '\n';
  return kPackOk;
}

int DescrambleAddressCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("descramble-address wants STORED");
  const std::optional<std::string> stored = UnescapeBytes(args[0]);
  if (!stored) return Fail("STORED is not a valid escaped string");
  std::cout << EscapeBytes(DescrambleAddress(*stored)) << '\n';
  return kPackOk;
}

int HashPasswordCommand(const std::vector<std::string>& args) {
  if (!args.empty()) return Fail("hash-password reads the password from stdin");
  std::string password;
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) return Fail("no password on standard input");
  // The client hashes what the user typed, in its own code page.
  if (IsValidUtf8(password)) password = Utf8ToCp1250(password);
  if (sodium_init() < 0) return Fail("libsodium cannot start");
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    sodium_memzero(password.data(), password.size());
    return Fail("out of memory while hashing");
  }
  sodium_memzero(password.data(), password.size());
  std::cout << hash << '\n';
  return kPackOk;
}

int OpenMemberCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail("open-member wants DIRECTORY-PACKAGE ID");
  const Expected<PackageContent> content = ReadPackage(args[0]);
  if (!content) return Fail(content.error());
  const std::vector<std::string> lines =
      UsablePayload(PackageKind::kDirectory, *content);
  std::size_t marker = 0;
  while (marker < lines.size() && lines[marker] != "***") ++marker;
  if (marker + 1 >= lines.size()) return Fail("the package has no members");
  const std::optional<MemberSealing> sealing =
      ParseMemberHeaderLine(lines[marker + 1]);
  if (!sealing) return Fail("the member header line is not readable");
  const std::string id = IsValidUtf8(args[1]) ? Utf8ToCp1250(args[1]) : args[1];
  const Expected<MemberKey> key = DeriveMemberKey(*sealing, id);
  if (!key) return Fail(key.error());
  for (std::size_t i = marker + 2; i < lines.size(); ++i) {
    if (const auto fields = OpenMemberLine(*key, lines[i])) {
      std::cout << Cp1250ToUtf8(id + ";" + *fields) << '\n';
      return kPackOk;
    }
  }
  std::fprintf(stderr, "billora-pack: no member with this ID\n");
  return kPackNotSound;
}

}  // namespace billora
