#pragma once
// Path texts: the program keeps folders and file paths as CP1250 texts with
// "/" between the parts, folders ending with "/", so that paths can be
// joined by plain concatenation and shown in messages as they are. The file
// system sees them as UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

namespace billora {

inline constexpr char kFolderSeparator = '/';

// The path the file system uses for a path text.
std::filesystem::path NativePath(std::string_view path_text);

// The path text of a file-system path: UTF-8 becomes CP1250; bytes that are
// not UTF-8 are kept as they are. Characters outside CP1250 become "?", so
// such a path does not lead back to the same file.
std::string PathText(std::string_view native);

// `folder` with "/" appended unless it already ends with one ("" gives "/").
std::string WithTrailingSeparator(std::string_view folder);

// The folder part of a path, without the final "/" ("/" for a file in the
// root, "" when the path has no folder part).
std::string FolderOf(std::string_view path_text);

// The path with its extension replaced by `extension` (which starts with
// "."), or appended when the file name has none.
std::string WithExtension(std::string_view path_text,
                          std::string_view extension);

// True when the path names an existing file that is not a folder.
bool IsExistingFile(std::string_view path_text);

}  // namespace billora
