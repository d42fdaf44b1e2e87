/*
 * Converts between the program's CP1250 path texts and UTF-8 file-system paths. It also splits or
 * rewrites path texts at the last '/' without touching the disk, except in IsExistingFile.
 */
#include "engine/shell/storage_paths.h"

#include <system_error>

#include "engine/text/cp1250.h"

namespace billora {

std::filesystem::path NativePath(std::string_view path_text) {
  // The text is converted before any file-system call, so every caller's CP1250 bytes reach the
  // disk as UTF-8.
  return std::filesystem::path(Cp1250ToUtf8(path_text));
}

std::string PathText(std::string_view native) {
  return IsValidUtf8(native) ? Utf8ToCp1250(native) : std::string(native);
}

std::string WithTrailingSeparator(std::string_view folder) {
  std::string out(folder);
  if (out.empty() || out.back() != kFolderSeparator) out += kFolderSeparator;
  return out;
}

std::string FolderOf(std::string_view path_text) {
  const size_t slash = path_text.rfind(kFolderSeparator);
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return std::string(1, kFolderSeparator);
  return std::string(path_text.substr(0, slash));
}

std::string WithExtension(std::string_view path_text,
                          std::string_view extension) {
  const size_t slash = path_text.rfind(kFolderSeparator);
  const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = path_text.rfind('.');
  // A dot before the last '/' belongs to a folder: "a.b/c" with ".txt" gives "a.b/c.txt", not
  // "a.txt".
  const size_t stem_end = dot != std::string_view::npos && dot >= name_start
                              ? dot
                              : path_text.size();
  return std::string(path_text.substr(0, stem_end)) + std::string(extension);
}

bool IsExistingFile(std::string_view path_text) {
  if (path_text.empty()) return false;
  std::error_code error;
  const auto status = std::filesystem::status(NativePath(path_text), error);
  // A status error, such as a missing path, counts as no file.
  return !error && std::filesystem::exists(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace billora
