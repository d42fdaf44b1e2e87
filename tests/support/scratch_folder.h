#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace billora::test {

class ScratchFolder {
 public:
  // The name starts with `prefix`, so that a folder left behind by a test
  // that crashed tells which suite it came from. Throws when no folder can
  // be made.
  explicit ScratchFolder(std::string_view prefix = "billora-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The folder as a path text, ending with "/". Temporary folders have
  // ASCII names, so the text is the native path.
  std::string Text() const;

  // A folder that can never be created, even by root: its parent is a
  // regular file.
  std::string BlockedFolder() const;

  // Writes `bytes` to the file at `relative`, making the folders on the way.
  void Write(std::string_view relative, std::string_view bytes) const;

  bool Exists(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace billora::test
