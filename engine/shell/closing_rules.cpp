/*
 * Decides, when the main window closes, whether a timed online work is being abandoned and which
 * leftover files of an online text are listed for removal. ClosesWhileWriting is a plain
 * conjunction of six flags. OnlineTemporaryFiles builds every path from the string views it is
 * given, drops empty ones and returns them in removal order.
 */
#include "engine/shell/closing_rules.h"

#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"

namespace billora {

// All six flags must hold, so the evaluation view alone rules the case out and a work already
// being corrected is never counted as abandoned.
bool ClosesWhileWriting(const WritingState& state) {
  return !state.evaluation_view && state.timing_running &&
         state.etalon_chosen && state.online_text && state.editor_has_text &&
         state.idle_end_mode;
}

std::vector<std::string> OnlineTemporaryFiles(const OnlineTemporaries& files) {
  // One name serves both numbered copies; for example, monogram "AB" and count 3 give "AB_3.rtf".
  const std::string copy_name = std::string(files.monogram) + "_" +
                                std::to_string(files.evaluation_copy_count) +
                                ".rtf";
  std::vector<std::string> paths;
  // Empty paths are dropped here, so an unset setting shortens the list instead of adding an empty
  // entry.
  auto add = [&paths](std::string path) {
    if (!path.empty()) paths.push_back(std::move(path));
  };
  // A copy name without its folder would point into the current folder.
  if (!files.user_work_folder.empty()) {
    add(std::string(files.user_work_folder) + copy_name);
  }
  add(std::string(files.daily_file));
  add(std::string(files.shared_daily_file));
  // An empty folder skips the second numbered copy, for the same reason as the working-folder copy
  // above.
  const std::string shared_folder = FolderOf(files.shared_daily_file);
  if (!shared_folder.empty()) {
    add(WithTrailingSeparator(shared_folder) + copy_name);
  }
  // The ".dat" and ".dt" companions are derived from the work file, so they are listed only when
  // it is set.
  if (!files.work_file.empty()) {
    add(std::string(files.work_file));
    add(WorkCompanion(files.work_file, kWorkDatExtension));
    add(WorkCompanion(files.work_file, kWorkDtExtension));
  }
  if (!files.temp_folder.empty()) {
    add(std::string(files.temp_folder) + kWorkBackupFileName);
  }
  add(std::string(files.work_text_file));
  return paths;
}

}  // namespace billora
