/*
 * Sets up the classroom lab for billora-station: after checking the arguments and that it runs as
 * root, it makes the teachers' group with groupadd when none of that name exists, then has
 * SetUpLabLayout create the folders owned by root and that group. Errors come back as text, empty
 * meaning success.
 */
#include "tools/billora_station/lab_command.h"

#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/shell/lab_layout.h"
#include "engine/text/cp1250.h"

extern char** environ;

namespace billora {
namespace {

// groupadd --system NAME; true when it ran and succeeded.
bool AddSystemGroup(const std::string& name) {
  // posix_spawnp searches PATH for groupadd and passes on this process's environment; a spawn
  // failure, a wait failure, a non-zero exit or a signal all count as failure.
  const char* argv[] = {"groupadd", "--system", name.c_str(), nullptr};
  pid_t child = -1;
  if (::posix_spawnp(&child, "groupadd", nullptr, nullptr,
                     const_cast<char* const*>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string SetUpLab(const std::string& data_root,
                     const std::string& teachers_group) {
  if (data_root.empty() || data_root.front() != '/')
    return "--data-root needs an absolute folder";
  if (teachers_group.empty()) return "--teachers-group needs a group name";
  // Only root can give the folders away to root and the group.
  if (::geteuid() != 0) return "the lab is set up by the administrator (root)";
  if (::getgrnam(teachers_group.c_str()) == nullptr &&
      !AddSystemGroup(teachers_group)) {
    return "cannot create the group " + teachers_group;
  }
  // The group is looked up again so that the gid of a group just made is used.
  const group* teachers = ::getgrnam(teachers_group.c_str());
  if (teachers == nullptr) return "no group " + teachers_group;
  const Expected<void> made =
      SetUpLabLayout(Utf8ToCp1250(data_root), LabOwners{0, teachers->gr_gid});
  return made ? std::string() : made.error();
}

}  // namespace billora
