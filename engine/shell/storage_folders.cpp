/*
 * Creates folders on disk and checks whether a folder can be written by making and removing a
 * sub-folder, all through NativePath.
 */
#include "engine/shell/storage_folders.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/shell/storage_paths.h"

namespace billora {

bool CreateFolders(std::string_view folder) {
  if (folder.empty()) return false;
  const std::filesystem::path path = NativePath(folder);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return false;
  // A folder that already existed gives no error, so success is judged by whether a folder is
  // there afterwards.
  return std::filesystem::is_directory(path, error);
}

bool WriteTest(std::string_view folder) {
  const std::string probe = std::string(folder) + kWriteTestFolderName;
  if (!CreateFolders(probe)) return false;
  std::error_code error;
  return std::filesystem::remove(NativePath(probe), error) && !error;
}

}  // namespace billora
