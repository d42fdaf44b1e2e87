#include "shell/file_name_case.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "shell/storage_paths.h"

namespace billora {

unsigned char FoldCp1250Case(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Accented capitals sit 0x20 below their small letters, the multiplication
  // sign excepted; the few capitals of 0x8A..0xAF 0x10 below theirs.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
      return static_cast<unsigned char>(c + 0x10);
    case 0xA3:
      return 0xB3;
    case 0xA5:
      return 0xB9;
    case 0xAA:
      return 0xBA;
    case 0xAF:
      return 0xBF;
    case 0xBC:
      return 0xBE;
    default:
      return c;
  }
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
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
  if (error) return std::nullopt;
  std::vector<std::string> matches;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    const std::string found = PathText(entry.path().filename().string());
    if (SameNameIgnoringCase(found, name)) matches.push_back(found);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  const std::string prefix = slash == std::string_view::npos
                                 ? std::string()
                                 : std::string(path_text.substr(0, slash + 1));
  return prefix + matches.front();
}

}  // namespace billora
