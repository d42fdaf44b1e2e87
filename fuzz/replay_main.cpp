// Replays files through a fuzz target without libFuzzer, so that every
// target builds with any compiler and its corpus runs in the test suite
// (under AddressSanitizer and UBSan in the sanitizer build).
//
//   <name>_replay FILE|FOLDER...
//
// Every file named, and every file under a folder named (in name order, so
// that a failure can be reproduced), is given to LLVMFuzzerTestOneInput.
// A target's checks abort on a broken rule, and the sanitizers end the
// process on a report: either fails the test. Options in libFuzzer's form
// ("-runs=0") are ignored, so a libFuzzer command line can be reused.
// Exits 1 when a path cannot be read or no input was found: an empty or
// misplaced corpus must not pass as a clean replay.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);
// Only some targets prepare state before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc,
                                                          char*** argv);

namespace {

namespace fs = std::filesystem;

// The files a path stands for; false when it cannot be listed.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    inputs.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, error)) return false;
  std::vector<fs::path> found;
  for (fs::recursive_directory_iterator it(path, error), end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) found.push_back(it->path());
  }
  if (error) return false;
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
  return true;
}

bool ReadInput(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);

  std::vector<fs::path> inputs;
  bool failed = false;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    if (!CollectInputs(argv[i], inputs)) {
      std::fprintf(stderr, "replay: %s cannot be read\n", argv[i]);
      failed = true;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no inputs (usage: %s FILE|FOLDER...)\n",
                 argc > 0 ? argv[0] : "replay");
    return 1;
  }

  std::vector<std::uint8_t> bytes;
  for (const fs::path& input : inputs) {
    if (!ReadInput(input, bytes)) {
      std::fprintf(stderr, "replay: %s cannot be read\n",
                   input.string().c_str());
      failed = true;
      continue;
    }
    // Announced first: a crash inside the target then names its input.
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.string().c_str(),
                 bytes.size());
    // A copy of exactly the input's size lets AddressSanitizer catch a read
    // one past the end, which a larger buffer would hide.
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
  }
  std::fprintf(stderr, "replay: %zu inputs%s\n", inputs.size(),
               failed ? ", some unreadable" : "");
  return failed ? 1 : 0;
}
