// billora-pack: builds, unpacks and checks server packages, scrambles the
// compiled-in addresses, makes the contestants' verifiers and upload keys,
// and the members' random IDs and sealing keys.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/billora_pack/member_commands.h"
#include "tools/billora_pack/new_content_command.h"
#include "tools/billora_pack/pack_commands.h"

namespace {

// The one help text. --help or -h prints it to standard output with status 0; a missing or unknown
// command prints it to standard error and returns kPackError. Each command's return value becomes
// the exit status unchanged, so every command has to keep to the three outcomes in the last line.
constexpr const char* kUsage =
    "usage: billora-pack COMMAND ...\n"
    "       billora-pack --help\n"
    "  pack TEXT-FILE PACKAGE-FILE      build a package of the text's lines\n"
    "  unpack PACKAGE-FILE [--kind K]   print the payload lines, check them\n"
    "  verify PACKAGE-FILE [--kind K]   check only\n"
    "      K: settings (default), directory, contestants, copytext\n"
    "  scramble-address ADDRESS         the stored form (\\xNN escapes)\n"
    "  descramble-address STORED        the plain address\n"
    "  new-content FOLDER               an empty content folder to start\n"
    "                                   from, its secrets private\n"
    "  add-contestant FOLDER ID [--force]\n"
    "                                   the ID's verifier line in\n"
    "                                   FOLDER/contestants.txt and its upload\n"
    "                                   key in FOLDER/contestant-keys.txt, "
    "from\n"
    "                                   the password on standard input; a\n"
    "                                   word or a simple password is refused\n"
    "                                   unless forced\n"
    "  new-password [COUNT]             COUNT random contestant passwords:\n"
    "                                   5 of 64 characters, 30 bits\n"
    "  hash-password                    argon2id verifier of the password on\n"
    "                                   standard input\n"
    "  bench-password                   time one verifier check, one\n"
    "                                   upload-key and one member-key\n"
    "                                   derivation\n"
    "  open-member DIRECTORY-PACKAGE ID the member line of ID\n"
    "  new-member-id [COUNT] [--prefix P]\n"
    "                                   COUNT random member IDs (P: at most\n"
    "                                   2 fixed leading characters)\n"
    "  add-member FOLDER \"name;Nagykoru or empty;teacher;school;category\"\n"
    "             [--prefix P]          appends the member to\n"
    "                                   FOLDER/members.txt under a new random\n"
    "                                   ID, prints the ID and seals the keys\n"
    "  seal-members FOLDER              derives the keys of the members of\n"
    "                                   FOLDER/members.txt into\n"
    "                                   FOLDER/member-keys.txt (server only)\n"
    "exit status: 0 done and sound, 1 not sound or not found, 2 error\n";

}  // namespace

// Dispatches on the first argument by exact, case-sensitive comparison; only the first argument is
// read as the command.
int main(int argc, char** argv) {
  // With no command at all there is nothing to run, so this counts as an error, not a request for
  // help.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return billora::kPackError;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The program name and the command are left out, so "billora-pack verify p.pkg --kind directory"
  // hands VerifyCommand's shared function {"p.pkg", "--kind", "directory"}, and each command
  // checks only its own operands.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "pack") return billora::PackCommand(args);
  // unpack and verify share one function; the flag says whether the payload lines are printed as
  // well as checked.
  if (command == "unpack") return billora::UnpackCommand(args, true);
  if (command == "verify") return billora::UnpackCommand(args, false);
  if (command == "scramble-address") {
    return billora::ScrambleAddressCommand(args);
  }
  if (command == "descramble-address") {
    return billora::DescrambleAddressCommand(args);
  }
  if (command == "hash-password") return billora::HashPasswordCommand(args);
  if (command == "open-member") return billora::OpenMemberCommand(args);
  if (command == "new-member-id") return billora::NewMemberIdCommand(args);
  if (command == "add-member") return billora::AddMemberCommand(args);
  if (command == "seal-members") return billora::SealMembersCommand(args);
  if (command == "add-contestant") return billora::AddContestantCommand(args);
  if (command == "new-password") return billora::NewPasswordCommand(args);
  if (command == "new-content") return billora::NewContentCommand(args);
  if (command == "bench-password") return billora::BenchPasswordCommand(args);
  // An unknown command is an error, not a silent no-op, so a typo in a script shows up in its exit
  // status.
  std::fputs(kUsage, stderr);
  return billora::kPackError;
}
