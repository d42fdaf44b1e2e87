/*
 * Moves whole files as raw bytes in binary mode, so no line end is translated.
 */
#include "tests/support/whole_file.h"

#include <fstream>
#include <sstream>

namespace billora::test {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::filesystem::path& path,
                    const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // If the file cannot be opened, nothing is written and no error is reported.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace billora::test
