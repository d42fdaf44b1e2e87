/*
 * Reads each regular file directly inside the content folder's info-page folder into a map keyed
 * by request path. A badly named or oversized file stops the load with an error naming it.
 * Subfolders and other entries are skipped.
 */
#include "server/lib/content/info_pages.h"

#include <algorithm>

#include "engine/records/durable_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

bool PlainPageName(const std::string& name) {
  constexpr std::string_view kExtension = ".html";
  // ".html" alone has no name and is refused. "adat-1.html" passes, while "Adat.html" fails on the
  // capital letter.
  if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) {
    return false;
  }
  return std::all_of(name.begin(), name.end() - kExtension.size(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

Expected<std::map<std::string, std::string>> LoadInfoPages(
    const fs::path& content_folder) {
  using Result = Expected<std::map<std::string, std::string>>;
  std::map<std::string, std::string> pages;
  const fs::path folder = content_folder / kInfoPagesFolder;
  std::error_code error;
  // A missing folder, or one that cannot be checked, gives an empty map and no error.
  if (!fs::is_directory(folder, error)) return pages;
  for (fs::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    const std::string name = it->path().filename().string();
    const std::string shown = std::string(kInfoPagesFolder) + "/" + name;
    if (!PlainPageName(name)) {
      return Result::Failure(
          ErrorKind::kInvalid,
          shown +
              ": a page is named by lower-case letters, digits and \"-\" "
              "before \".html\"");
    }
    // Size is checked before reading, so an oversized page is never read into memory.
    if (it->file_size(ignored) > kMaxInfoPageBytes) {
      return Result::Failure(ErrorKind::kTooLarge,
                             shown + ": over " +
                                 std::to_string(kMaxInfoPageBytes / 1024) +
                                 " KiB");
    }
    Expected<std::string> bytes = ReadWholeFile(it->path());
    if (!bytes) return Result::Failure(shown + ": " + bytes.error());
    // The key is the request path, such as "/adatkezeles/adat-1.html".
    pages["/" + shown] = std::move(*bytes);
  }
  // An iteration error ends the loop silently, so it is reported here after the loop.
  if (error) {
    return Result::Failure(std::string(kInfoPagesFolder) + ": " +
                           error.message());
  }
  return pages;
}

}  // namespace billora
