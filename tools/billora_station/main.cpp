// billora-station: sets up a station's own lines in the setup file
// "BQSETUP.DAT" – the classroom start and the teacher password. The file
// lives in the station's system folder (default /etc/billora/), which only
// the administrator can write, so this is run as the administrator. The
// password is read from standard input (never from the command line, where
// other users could see it) and only its salted hash is written.
//
//   billora-station [--config-dir DIR] [--classroom on|off]
//                   [--teacher-password-stdin | --no-teacher-password]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/records/durable_file.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/station_config.h"
#include "engine/shell/station_setup.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace {

int Usage(const char* error) {
  std::fprintf(
      stderr,
      "billora-station: %s\n"
      "usage: billora-station [--config-dir DIR] [--classroom on|off]\n"
      "                       [--teacher-password-stdin | "
      "--no-teacher-password]\n"
      "  DIR defaults to %s\n",
      error, billora::DefaultStationConfigFolder().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace billora;
  std::string config_dir = DefaultStationConfigFolder();
  std::optional<bool> classroom;
  bool read_password = false;
  bool clear_password = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--config-dir" && i + 1 < argc) {
      config_dir = argv[++i];
    } else if (argument == "--classroom" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (value != "on" && value != "off")
        return Usage("--classroom takes on or off");
      classroom = value == "on";
    } else if (argument == "--teacher-password-stdin") {
      read_password = true;
    } else if (argument == "--no-teacher-password") {
      clear_password = true;
    } else {
      return Usage("unknown or incomplete option");
    }
  }
  if (config_dir.empty()) return Usage("--config-dir needs a folder");
  if (read_password && clear_password)
    return Usage("choose one password option");

  const std::string folder = WithTrailingSeparator(Utf8ToCp1250(config_dir));
  std::error_code made;
  std::filesystem::create_directories(NativePath(folder), made);
  if (made) {
    std::fprintf(
        stderr,
        "billora-station: cannot create %s: %s (run it as the administrator)\n",
        config_dir.c_str(), made.message().c_str());
    return 1;
  }
  const std::string path = folder + kSetupFileName;
  ConfigFileText file = ReadConfigLines(path);
  if (!file.readable && IsExistingFile(path)) {
    std::fprintf(stderr, "billora-station: %s\n",
                 AsUtf8(file.readable.error()).c_str());
    return 1;
  }
  StationSetup setup = ParseStationSetup(file.lines);
  if (classroom) setup.classroom_start = *classroom;
  if (clear_password) setup.teacher_password_hash.clear();
  if (read_password) {
    std::string password;
    if (!std::getline(std::cin, password) || password.empty()) {
      std::fprintf(stderr, "billora-station: no password on standard input\n");
      return 1;
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    const std::string typed =
        IsValidUtf8(password) ? Utf8ToCp1250(password) : password;
    setup.teacher_password_hash = SaltedPasswordHash(typed);
    if (setup.teacher_password_hash.empty()) {
      std::fprintf(stderr,
                   "billora-station: the password could not be hashed\n");
      return 1;
    }
  }
  const std::string content =
      JoinCrLf(WithStationSetup(file.lines, setup)) + "\r\n";
  const Expected<void> written = ReplaceFileDurably(NativePath(path), content);
  if (!written.ok()) {
    std::fprintf(stderr, "billora-station: %s (run it as the administrator)\n",
                 AsUtf8(written.error()).c_str());
    return 1;
  }
  std::printf("%s: classroom start %s, teacher password %s\n",
              Cp1250ToUtf8(path).c_str(), setup.classroom_start ? "on" : "off",
              setup.teacher_password_hash.empty() ? "not set" : "set");
  return 0;
}
