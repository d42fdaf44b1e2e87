/*
 * Creates a starting content folder: a path that is a file or a non-empty folder is refused, a
 * missing one is made, then the fixed subfolders are created and each starting file is written
 * with its secrecy through ReplaceFile. The two tables kFolders and kFiles drive the two loops,
 * folders first. When run as root, the subfolders are handed to the top folder's owner and group.
 * Any failure stops at once with kPackError and leaves in place what was already made.
 */
#include "tools/billora_pack/new_content_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/text/cp1250.h"
#include "tools/billora_pack/file_replacement.h"
#include "tools/billora_pack/pack_commands.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// One file written by new-content: its name inside the content folder, its full starting text, and
// whether ReplaceFile writes it public or private.
struct StartingFile {
  std::string_view name;
  std::string_view text;
  FileSecrecy secrecy;
};

// Written in this order, so a failure on one file leaves the earlier ones written; the two secret
// files come last.
constexpr StartingFile kFiles[] = {
    {"settings.txt",
     "# Online settings of the clients; {base} is this server's public "
     "address.\n"
     "# Every key is optional; the defaults:\n"
     "# practice_upload_page = {base}/feltoltes/gyakorlas\n"
     "# competition_upload_page = {base}/feltoltes/verseny\n"
     "# test_upload_page = {base}/feltoltes/teszt\n"
     "# setting_4 = -\n"
     "# test_upload_switch = +\n"
     "# directory_address = {base}/bq/nevsor\n"
     "#\n"
     "# The contestant list (the password verifiers) is published from the\n"
     "# competition's opening time; before it the list is answered 404.\n"
     "# Date, time and offset from UTC (Hungary: +01:00, in summer +02:00):\n"
     "# competition_opens = 2026-03-14 09:00 +01:00\n",
     FileSecrecy::kPublic},
    {"categories.txt",
     "# Categories: minutes;code;label (1 to 17 lines, code and label at most\n"
     "# 50 characters)\n"
     "10;ALT1;Általános iskola 5-6. osztály\n"
     "10;ALT2;Általános iskola 7-8. osztály\n"
     "15;KOZ;Középiskola\n"
     "15;FELN;Felnőtt\n",
     FileSecrecy::kPublic},
    {"version.txt",
     "2.8\nA telepített program verziója:\nA legfrissebb verzió:\n",
     FileSecrecy::kPublic},
    {"schools.txt", "# One school or workplace per line\n",
     FileSecrecy::kPublic},
    {"contestants.txt",
     "# Contestants: 6-character ID, one space, the argon2id verifier of the\n"
     "# password. Published in the contestant list from competition_opens.\n"
     "# billora-pack new-password makes a password; billora-pack\n"
     "# add-contestant FOLDER ID < password-file writes this line and the\n"
     "# upload key in contestant-keys.txt.\n",
     FileSecrecy::kPublic},
    {"contestant-keys.txt",
     "# Contestants' upload keys: ID, one space, 64 hex digits. Only the "
     "server\n"
     "# reads this file; never publish it. Written by billora-pack "
     "add-contestant.\n",
     FileSecrecy::kSecret},
    {"members.txt",
     "# Members: ID;name;Nagykoru or empty;teacher (- for none);school;"
     "category\n"
     "# The ID is the member's sign-in: keep this file private and add\n"
     "# members with billora-pack add-member, which draws a random ID.\n",
     FileSecrecy::kSecret},
};

// Created one by one with create_directory, which makes no parents, so "practice" must stay before
// its three subfolders.
constexpr std::string_view kFolders[] = {"practice", "practice/magyar",
                                         "practice/angol", "practice/nemet",
                                         "competition"};

// Prints the message in UTF-8 on standard error with the tool's prefix and gives the usage or file
// error status.
int Fail(const std::string& message) {
  std::fprintf(stderr, "billora-pack: %s\n", AsUtf8(message).c_str());
  return kPackError;
}

}  // namespace

int NewContentCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("new-content wants FOLDER");
  const fs::path folder = args[0];
  std::error_code error;
  if (fs::exists(folder, error)) {
    // An existing path is taken only when it is a directory with no entries; a file or a folder
    // with anything in it is refused, so nothing already there is overwritten.
    if (!fs::is_directory(folder, error) || !fs::is_empty(folder, error)) {
      return Fail(folder.string() +
                  ": not an empty folder; new-content writes only into an "
                  "empty or new one");
    }
  } else if (!fs::create_directory(folder, error)) {
    // create_directory makes only the last part of the path: a folder whose parent is missing
    // fails here with the system's message.
    return Fail(folder.string() + ": " + error.message());
  }
  // The folders are the content folder's owner's, like the files: root
  // makes them for the server's user.
  struct stat owner {};
  // Ownership is passed on only when running as root and the top folder can be stat'ed; otherwise
  // the subfolders keep the creator's owner and no chown is tried.
  const bool for_owner =
      ::geteuid() == 0 && ::stat(folder.c_str(), &owner) == 0;
  for (const std::string_view name : kFolders) {
    const fs::path made = folder / name;
    // create_directory gives false without setting error when the folder already exists, so only a
    // real error stops here.
    if (!fs::create_directory(made, error) && error) {
      return Fail(made.string() + ": " + error.message());
    }
    ::chmod(made.c_str(), 0755);
    if (for_owner && ::chown(made.c_str(), owner.st_uid, owner.st_gid) != 0) {
      return Fail(made.string() + ": cannot give it to the folder's owner");
    }
  }
  // Each file's text and secrecy come straight from kFiles, the name joined onto the content
  // folder.
  for (const StartingFile& file : kFiles) {
    if (const Expected<void> written =
            ReplaceFile(folder / file.name, file.text, file.secrecy);
        !written) {
      return Fail(written.error());
    }
  }
  std::fprintf(stderr,
               "billora-pack: %s: a content folder without texts, "
               "contestants or members; contestant-keys.txt and members.txt "
               "are private (0600)\n",
               folder.string().c_str());
  return kPackOk;
}

}  // namespace billora
