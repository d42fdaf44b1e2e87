/*
 * Moves the layout to another identity's folders. Like the student set-up, it creates both folders
 * with the same fallbacks, but it sets no folder mode, runs no write test, asks nothing and reads
 * no settings.
 */
#include "engine/shell/storage_switch.h"

#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_paths.h"

namespace billora {

bool SwitchStudentFolders(const StudentFolderNames& names,
                          std::string_view monogram, const StorageDate& today,
                          const ShellDialogs& dialogs, StorageLayout& layout) {
  // Turns false when either folder falls back, while the fallbacks and the daily files are still
  // set.
  bool made = true;
  const std::string user_work_folder = UserWorkFolderFor(
      layout.temp_folder, names.class_folder, names.student_folder);
  const std::string student_folder = StudentFolderFor(
      layout.data_root, names.class_folder, names.student_folder);
  if (CreateFolders(user_work_folder)) {
    layout.user_work_folder = user_work_folder;
  } else {
    dialogs.Show(FolderMissingError(
        user_work_folder.substr(0, user_work_folder.size() - 1)));
    layout.user_work_folder = layout.temp_folder;
    made = false;
  }
  if (CreateFolders(student_folder)) {
    layout.student_folder = student_folder;
  } else {
    dialogs.Show(FolderMissingError(
        student_folder.substr(0, student_folder.size() - 1)));
    layout.student_folder =
        layout.data_root + kWorkFolderName + kFolderSeparator;
    made = false;
  }
  // Runs even after a fallback, so the daily files always follow whichever folders were chosen.
  SetDailyFiles(monogram, today, layout);
  return made;
}

}  // namespace billora
