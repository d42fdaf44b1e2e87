#pragma once
// The student folder set-up after the user's consent: the per-user and the
// shared student folder for the current identity, their write tests, the
// access question, "TANULO.DAT" and today's daily file paths.

#include <string>
#include <string_view>

#include "engine/shell/config_files.h"
#include "engine/shell/shell_messages.h"
#include "engine/shell/storage_layout.h"

namespace billora {

// The identity's folder names as derived from its class and student name.
struct StudentFolderNames {
  std::string class_folder;
  std::string student_folder;
};

struct StudentFolderSetup {
  bool access_error = false;  // the status bar then shows kAccessErrorStatus
  bool quit = false;  // the user answered Yes to (E): the program ends now
};

// Builds and creates UserWorkFolder and StudentFolder (error (D) and a
// fallback folder on failure), write-tests both when both were created
// (error (A) per failure), asks (E) after any access error, then reads
// "TANULO.DAT" and sets the daily file paths. After Yes to (E) nothing more
// is done.
StudentFolderSetup SetUpStudentFolders(const StudentFolderNames& names,
                                       std::string_view monogram,
                                       const StorageDate& today,
                                       const ShellDialogs& dialogs,
                                       StorageLayout& layout,
                                       StudentSettings& settings);

// Reads "TANULO.DAT" from the layout's student folder into the last paths,
// the dialog folders and the settings. Without the file the dialogs start
// in the data folder's "ETALON" and "DOLGOZAT". A file that cannot be read to
// its end shows (F): the paths read so far stay set, the dialog folders and
// the settings keep their values.
void ReadStudentSettings(const ShellDialogs& dialogs, StorageLayout& layout,
                         StudentSettings& settings);

}  // namespace billora
