#pragma once
// A change of student during the run: the per-user and the shared student
// folder are built again for the new identity, made when they are missing
// (a folder removed during the lesson comes back), and today's work file
// paths follow the new monogram.

#include <string_view>

#include "engine/shell/shell_messages.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_student.h"

namespace billora {

// Error (D) and the same fallback folder as at start-up for a folder that
// cannot be made; false when that happened. "TANULO.DAT" is not read again:
// it belongs to the start of the run.
bool SwitchStudentFolders(const StudentFolderNames& names,
                          std::string_view monogram, const StorageDate& today,
                          const ShellDialogs& dialogs, StorageLayout& layout);

}  // namespace billora
