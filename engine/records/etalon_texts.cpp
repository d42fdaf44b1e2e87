/*
 * Reads etalon texts from disk, either one file or every entry of a folder in sorted path order.
 * RTF is recognised by the file's bytes, not its name, and goes through the RTF reader. Other
 * files count only with a ".txt" extension in any case and are decoded as text. Both kinds get
 * normalised line ends. Any refusal or failure gives an empty string, which the folder reader
 * drops.
 */
#include "engine/records/etalon_texts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/records/work_marker.h"
#include "engine/shell/rtf_reader.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

bool HasTextExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(
      extension.begin(), extension.end(), extension.begin(),
      [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".txt";
}

}  // namespace

std::string ReadEtalonText(const std::filesystem::path& path) {
  std::error_code error;
  // Folders and missing paths give empty; the error code keeps filesystem errors from throwing.
  if (!std::filesystem::is_regular_file(path, error)) return "";
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The size is checked before anything is read.
  if (error || size > kLargestEtalonText) return "";
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // A file that could not be opened gives empty.
  if (!in) return "";
  const std::string bytes = content.str();
  // Tested before the extension, so an RTF file named ".txt" still goes through the RTF reader.
  if (IsRtfBytes(bytes)) {
    // The program's own marked work files are refused.
    if (HasWorkMarkerBytes(bytes)) return "";
    Expected<std::string> text = ReadRtfText(bytes);
    return text.ok() ? NormalizeLineEnds(*text) : "";
  }
  if (!HasTextExtension(path)) return "";
  return NormalizeLineEnds(DecodeTextFile(bytes));
}

std::vector<std::string> ReadEtalonTexts(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  // A missing folder fails at construction and gives no paths; a later error ends the walk,
  // keeping the paths gathered so far.
  for (std::filesystem::directory_iterator it(folder, error), end;
       !error && it != end; it.increment(error)) {
    paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> texts;
  for (const std::filesystem::path& path : paths) {
    std::string text = ReadEtalonText(path);
    // Unreadable or refused files, and empty ".txt" files, are left out.
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace billora
