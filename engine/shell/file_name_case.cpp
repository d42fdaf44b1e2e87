/*
 * Finds an existing file whose name differs from the one asked for only in CP1250 letter case. The
 * exact path is tried first; otherwise the folder part is listed and each regular file's name is
 * compared with SameNameIgnoringCase. The folder part is kept as given, so only the last path
 * component is matched without regard to case.
 */
#include "engine/shell/file_name_case.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"

namespace billora {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal length is checked first, and folding works byte by byte, so names are compared position
  // by position.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCp1250Case(static_cast<unsigned char>(x)) ==
                  FoldCp1250Case(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> FindFileIgnoringCase(std::string_view path_text) {
  if (path_text.empty()) return std::nullopt;
  if (IsExistingFile(path_text)) return std::string(path_text);
  const std::size_t slash = path_text.find_last_of("/\\");
  const std::string folder = slash == std::string_view::npos
                                 ? std::string(".")
                                 : std::string(path_text.substr(0, slash + 1));
  const std::string_view name =
      slash == std::string_view::npos ? path_text : path_text.substr(slash + 1);
  std::error_code error;
  std::filesystem::directory_iterator entries(NativePath(folder), error);
  // A missing or unreadable folder gives nullopt, the same result as no match.
  if (error) return std::nullopt;
  std::vector<std::string> matches;
  for (const std::filesystem::directory_entry& entry : entries) {
    // Entries whose type cannot be read count as non-files and are skipped.
    if (!entry.is_regular_file(error)) continue;
    const std::string found = PathText(entry.path().filename().string());
    if (SameNameIgnoringCase(found, name)) matches.push_back(found);
  }
  if (matches.empty()) return std::nullopt;
  // Sorting makes the choice repeatable when several names differ only in case: the byte-wise
  // smallest wins, so "A.RTF" is chosen over "a.rtf".
  std::sort(matches.begin(), matches.end());
  // The prefix is the text as given rather than ".", so a bare name comes back bare.
  const std::string prefix = slash == std::string_view::npos
                                 ? std::string()
                                 : std::string(path_text.substr(0, slash + 1));
  return prefix + matches.front();
}

}  // namespace billora
