#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace billora::test {
namespace {

namespace fs = std::filesystem;

// Tests lock folders to see writes fail; the owner's rights come back on
// every folder below `folder` so that removing them cannot fail halfway and
// leave the scratch folder behind. Links are not followed: what they point
// to is not the test's.
void OpenForRemoval(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator entry(folder, ignored), end;
       !ignored && entry != end; entry.increment(ignored)) {
    if (entry->symlink_status(ignored).type() == fs::file_type::directory) {
      OpenForRemoval(entry->path());
    }
  }
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view prefix) {
  std::string pattern =
      (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no scratch folder: " + pattern);
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  OpenForRemoval(path_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::Text() const { return path_.string() + "/"; }

std::string ScratchFolder::BlockedFolder() const {
  Write("blocker", "");
  return Text() + "blocker/sub/";
}

void ScratchFolder::Write(std::string_view relative,
                          std::string_view bytes) const {
  const fs::path file = path_ / std::string(relative);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ScratchFolder::Exists(std::string_view relative) const {
  return fs::exists(path_ / std::string(relative));
}

}  // namespace billora::test
