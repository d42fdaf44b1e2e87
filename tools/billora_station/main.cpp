// billora-station: sets up a station's own lines in the setup file
// "BQSETUP.DAT" – the classroom start and the teacher password. The file
// lives in the station's system folder (default /etc/billora/), which only
// the administrator can write, so this is run as the administrator. The
// password is read from standard input (never from the command line, where
// other users could see it) and only its salted hash is written.
//
//   billora-station [--config-dir DIR] [--classroom on|off]
//                   [--teacher-password-stdin | --no-teacher-password]
//   billora-station [--config-dir DIR] lab --data-root DIR
//                   --teachers-group NAME
//   billora-station --help
//
// "lab" makes a classroom lab's shared data folder with its owners and modes
// (engine/shell/lab_layout.h) and names it in the setup file, so that every
// account of the station works in it.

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
#include "tools/billora_station/lab_command.h"
#include "tools/billora_station/password_input.h"

namespace {

void PrintUsage(FILE* stream) {
  std::fprintf(
      stream,
      "usage: billora-station [--config-dir DIR] [--classroom on|off]\n"
      "                       [--teacher-password-stdin | "
      "--no-teacher-password]\n"
      "       billora-station [--config-dir DIR] lab --data-root DIR "
      "--teachers-group NAME\n"
      "       billora-station --help\n"
      "  DIR defaults to %s\n",
      billora::DefaultStationConfigFolder().c_str());
}

int Usage(const char* error) {
  std::fprintf(stderr, "billora-station: %s\n", error);
  PrintUsage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace billora;
  std::string config_dir = DefaultStationConfigFolder();
  std::optional<bool> classroom;
  bool read_password = false;
  bool clear_password = false;
  bool lab = false;
  std::string lab_data_root;
  std::string lab_teachers_group;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (argument == "lab") {
      lab = true;
    } else if (lab && argument == "--data-root" && i + 1 < argc) {
      lab_data_root = argv[++i];
    } else if (lab && argument == "--teachers-group" && i + 1 < argc) {
      lab_teachers_group = argv[++i];
    } else if (argument == "--config-dir" && i + 1 < argc) {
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
  if (lab && (lab_data_root.empty() || lab_teachers_group.empty()))
    return Usage("lab needs --data-root and --teachers-group");
  if (lab) {
    while (lab_data_root.size() > 1 && lab_data_root.back() == '/')
      lab_data_root.pop_back();
    const std::string failed = SetUpLab(lab_data_root, lab_teachers_group);
    if (!failed.empty()) {
      std::fprintf(stderr, "billora-station: %s\n", failed.c_str());
      return 1;
    }
  }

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
  if (lab) {
    setup.lab_data_root = Utf8ToCp1250(lab_data_root);
    setup.lab_teachers_group = lab_teachers_group;
  }
  if (read_password) {
    const PasswordInput input = ReadTeacherPassword();
    if (!input.password) {
      std::fprintf(stderr, "billora-station: %s\n", input.error.c_str());
      return 1;
    }
    const std::string& password = *input.password;
    const std::string typed =
        IsValidUtf8(password) ? Utf8ToCp1250(password) : password;
    setup.teacher_password_hash = TeacherPasswordHash(typed);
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
  if (!setup.lab_data_root.empty()) {
    std::printf("lab data folder %s, teachers' group %s\n",
                Cp1250ToUtf8(setup.lab_data_root).c_str(),
                setup.lab_teachers_group.c_str());
  }
  return 0;
}
