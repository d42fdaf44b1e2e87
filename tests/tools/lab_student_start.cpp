// What the program does with its folders at start, run by the lab accounts
// test as a student or a teacher account (the test drops to that account
// before this runs, with the umask it wants):
//
//   lab_student_start start CONFIG_DIR CLASS NAME MONOGRAM TEXT
//     the start-up folder choice and the student folder set-up, then
//     today's shared day file written with TEXT as an evaluation writes it;
//   lab_student_start class CONFIG_DIR CLASS
//     the class folder made as the teacher's roster editor makes it;
//   lab_student_start request CONFIG_DIR CLASS NAME MONOGRAM
//     a student not on the class list asks to be put on it, as the
//     identification does in a lab;
//   lab_student_start requests CONFIG_DIR [ACCOUNT]
//     the requests the roster editor lists, one line "pending=" + account
//     + " " + class + " " + name each; with ACCOUNT, that account's request
//     is then taken over.
//
// Every message the start-up shows goes to standard output as a line
// "message: " + text (UTF-8). Exit 0 when the step succeeded.

#include <cstdio>
#include <string>

#include "engine/records/durable_file.h"
#include "engine/records/roster_requests.h"
#include "engine/records/work_names.h"
#include "engine/shell/lab_layout.h"
#include "engine/shell/storage_environment.h"
#include "engine/shell/storage_paths.h"
#include "engine/shell/storage_startup.h"
#include "engine/shell/storage_student.h"
#include "engine/text/cp1250.h"

namespace {

using namespace billora;

StartupStorage Start(const std::string& config_dir,
                     const ShellDialogs& dialogs) {
  StorageEnvironment environment = ReadStorageEnvironment("/usr/bin");
  environment.station_config_folder = Utf8ToCp1250(config_dir);
  return SelectStartupFolders(environment, StorageDate{2024, 3, 15}, dialogs);
}

}  // namespace

int main(int argc, char** argv) {
  const ShellDialogs dialogs{[](const ShellMessage& message) {
                               std::printf("message: %s\n",
                                           Cp1250ToUtf8(message.text).c_str());
                             },
                             nullptr};
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "class" && argc == 4) {
    const StartupStorage startup = Start(argv[2], dialogs);
    return CreateLabClassFolder(
               ClassFolderFor(startup.layout.data_root,
                              ClassFolderName(Utf8ToCp1250(argv[3]))))
               ? 0
               : 1;
  }
  if (command == "request" && argc == 6) {
    const StorageEnvironment environment = ReadStorageEnvironment("/usr/bin");
    const StartupStorage startup = Start(argv[2], dialogs);
    RosterRequest request;
    request.student_class = Utf8ToCp1250(argv[3]);
    request.student_name = Utf8ToCp1250(argv[4]);
    request.monogram = Utf8ToCp1250(argv[5]);
    request.account = environment.login_name;
    request.time = {2024, 3, 15, 7, 55};
    const Expected<void> sent = WriteRosterRequest(
        RosterRequestPlaceOf(startup.layout.data_root).folder, request);
    if (!sent) std::printf("error: %s\n", Cp1250ToUtf8(sent.error()).c_str());
    return sent ? 0 : 1;
  }
  if (command == "requests" && (argc == 3 || argc == 4)) {
    const StartupStorage startup = Start(argv[2], dialogs);
    const RosterRequestPlace place =
        RosterRequestPlaceOf(startup.layout.data_root);
    const RosterRequests requests =
        ReadRosterRequests(place, SystemAccountOfOwner());
    for (const RosterRequest& request : requests.pending) {
      std::printf("pending=%s %s %s\n", Cp1250ToUtf8(request.account).c_str(),
                  Cp1250ToUtf8(request.student_class).c_str(),
                  Cp1250ToUtf8(request.student_name).c_str());
    }
    for (const SkippedRosterRequest& skipped : requests.skipped) {
      std::printf("skipped=%s %s\n", Cp1250ToUtf8(skipped.file).c_str(),
                  Cp1250ToUtf8(skipped.reason).c_str());
    }
    if (argc == 3) return 0;
    for (const RosterRequest& request : requests.pending) {
      if (request.account != Utf8ToCp1250(argv[3])) continue;
      RosterTakeOver station;
      station.class_list_file = startup.layout.class_list_file;
      station.data_root = startup.layout.data_root;
      station.lab = startup.layout.lab;
      const Expected<void> taken =
          TakeOverRosterRequest(request, place, station);
      if (!taken) {
        std::printf("error: %s\n", Cp1250ToUtf8(taken.error()).c_str());
      }
      return taken ? 0 : 1;
    }
    return 5;
  }
  if (command != "start" || argc != 7) {
    std::fprintf(stderr, "usage: see the head of lab_student_start.cpp\n");
    return 2;
  }
  StartupStorage startup = Start(argv[2], dialogs);
  StudentFolderNames names;
  names.class_folder = ClassFolderName(Utf8ToCp1250(argv[3]));
  names.student_folder = StudentFolderName(Utf8ToCp1250(argv[4]),
                                           startup.setup.long_names_enabled);
  StudentSettings settings;
  const StudentFolderSetup setup = SetUpStudentFolders(
      names, Utf8ToCp1250(argv[5]), StorageDate{2024, 3, 15}, dialogs,
      startup.layout, settings);
  const StorageLayout& layout = startup.layout;
  std::printf("data_root=%s\nstudent_folder=%s\nshared_daily_file=%s\n",
              Cp1250ToUtf8(layout.data_root).c_str(),
              Cp1250ToUtf8(layout.student_folder).c_str(),
              Cp1250ToUtf8(layout.shared_daily_file).c_str());
  if (setup.access_error) return 3;
  return ReplaceFileDurably(NativePath(layout.shared_daily_file), argv[6]).ok()
             ? 0
             : 4;
}
