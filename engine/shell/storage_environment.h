#pragma once
// What the storage set-up needs to know about the machine and the user, in
// one value so that tests can set it. Texts are CP1250 path texts.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/shell/station_config.h"

namespace billora {

struct StorageEnvironment {
  std::string program_folder;  // the running executable's folder
  std::string tmp;             // environment variable "tmp"; empty when unset
  std::string data_home;       // $XDG_DATA_HOME; empty when unset
  std::string home;            // the user's home folder; empty when unknown
  std::string login_name;
  // The folder of "BQSETUP.DAT"; empty: DefaultStationConfigFolder().
  std::string station_config_folder;
  // The user the file must be out of the reach of; nothing: not checked.
  std::optional<uid_t> station_config_user;
  // Where that user stands; nothing: not looked at.
  std::optional<UserNamespaceView> user_namespace;
};

// Reads the process environment and the user database. `executable_folder`
// is the folder of the running executable as the file system spells it.
StorageEnvironment ReadStorageEnvironment(std::string_view executable_folder);

// The user's own application-data folder, ending with "/":
// $XDG_DATA_HOME/billora/ (when that is an absolute path), else
// ~/.local/share/billora/; "" when neither is known. It stands in for the
// system's common documents folder and for an unset "tmp": a student's day
// of work kept there survives a restart, unlike one kept in /tmp.
std::string AppDataFolder(const StorageEnvironment& environment);

// The user's personal documents folder (the home folder), ending with "/";
// "/" when the system gives none.
std::string PersonalFolderOf(const StorageEnvironment& environment);

}  // namespace billora
