#pragma once
// The start-up folder choice: the temporary folder, the data folder, the
// program-wide paths, the identity defaults and the setup file. Runs before
// any other file access; every failure is reported and start-up goes on.

#include <string>
#include <string_view>

#include "engine/shell/config_files.h"
#include "engine/shell/shell_messages.h"
#include "engine/shell/storage_environment.h"
#include "engine/shell/storage_layout.h"

namespace billora {

// The value of "tmp" is read into a 128-byte buffer.
inline constexpr size_t kMaxTmpVariableLength = 127;

struct StartupStorage {
  StorageLayout layout;
  StudentIdentity identity;
  SetupSettings setup;
  StationSetup station;
  // An error (UTF-8): "BQSETUP.DAT" exists but is unreadable, or is not used
  // as others than the administrator could have written it.
  Expected<void> setup_file;
};

// "tmp" (at most 127 characters, "/" appended) when it passes the write test;
// otherwise, after error (A), the application-data folder, tested once more
// (a second failure shows (A) and keeps it). An unset "tmp" goes straight to
// the application-data folder. Without one, the failing value stays.
std::string ChooseTempFolder(const StorageEnvironment& environment,
                             const ShellDialogs& dialogs);

// False for a folder on drive A: or B:, where nothing is created at start.
bool CreatesDataSubfolders(std::string_view folder);

// Creates "ETALON", "DOLGOZAT" and "EXPORT" in `folder`; true when all three
// exist afterwards.
bool CreateDataSubfolders(std::string_view folder);

// The program folder when its sub-folders can be made and it passes the
// write test; otherwise, after warning (B), the temporary folder (with the
// sub-folders created there), or, without one, error (C) and the program
// folder all the same. The result ends with "/".
std::string ChooseDataRoot(std::string_view program_folder,
                           std::string_view temp_folder,
                           const ShellDialogs& dialogs);

// The whole start-up selection: folders, the paths derived from them, the
// identity defaults and "BQSETUP.DAT" from the station's system folder
// (never from a data folder, which a student may own).
StartupStorage SelectStartupFolders(const StorageEnvironment& environment,
                                    const StorageDate& today,
                                    const ShellDialogs& dialogs);

}  // namespace billora
