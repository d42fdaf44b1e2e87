/*
 * Fills a StorageEnvironment from environment variables and the user database, and derives the two
 * user folders from that value alone, so tests can pass any environment.
 */
#include "engine/shell/storage_environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/shell/station_config.h"
#include "engine/shell/storage_paths.h"

namespace billora {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

StorageEnvironment ReadStorageEnvironment(std::string_view executable_folder) {
  StorageEnvironment environment;
  environment.program_folder = PathText(executable_folder);
  environment.tmp = PathText(Variable("tmp"));
  environment.data_home = PathText(Variable("XDG_DATA_HOME"));
  std::string home = Variable("HOME");
  // The effective user's database entry supplies the home folder only when HOME is unset or empty;
  // for the login name it comes first, and LOGNAME then USER are tried only when it gives none.
  const passwd* user = ::getpwuid(::geteuid());
  if (home.empty() && user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  }
  environment.home = PathText(home);
  std::string login =
      user != nullptr && user->pw_name != nullptr ? user->pw_name : "";
  if (login.empty()) login = Variable("LOGNAME");
  if (login.empty()) login = Variable("USER");
  environment.login_name = PathText(login);
  environment.station_config_folder = DefaultStationConfigFolder();
  // The real uid, not the effective one used above, is the user the setup file is checked against.
  environment.station_config_user = ::getuid();
  environment.user_namespace = ReadUserNamespaceView();
  return environment;
}

std::string AppDataFolder(const StorageEnvironment& environment) {
  // XDG asks to ignore a relative XDG_DATA_HOME.
  if (!environment.data_home.empty() &&
      environment.data_home.front() == kFolderSeparator) {
    return WithTrailingSeparator(environment.data_home) + "billora/";
  }
  if (!environment.home.empty()) {
    return WithTrailingSeparator(environment.home) + ".local/share/billora/";
  }
  // No further fallback such as /tmp: callers get an empty text.
  return "";
}

std::string PersonalFolderOf(const StorageEnvironment& environment) {
  return WithTrailingSeparator(environment.home);
}

}  // namespace billora
