#pragma once
// A real folder under the system's temporary folder for one test, removed
// with everything in it afterwards.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace billora::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("billora-shell-" + std::to_string(::getpid()) + "-" +
             std::to_string(counter++) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The folder as a path text, ending with "/". Temporary folders have
  // ASCII names, so the text is the native path.
  std::string Text() const { return path_.string() + "/"; }

  // A folder that can never be created, even by root: its parent is a
  // regular file.
  std::string BlockedFolder() {
    Write("blocker", "");
    return Text() + "blocker/sub/";
  }

  void Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / std::string(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  bool Exists(std::string_view relative) const {
    return std::filesystem::exists(path_ / std::string(relative));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace billora::testing
