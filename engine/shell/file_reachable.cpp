/*
 * Tells whether a file can be opened for reading: rounds of open attempts with pauses between
 * them, and after each failed round the caller's question decides whether another round starts.
 */
#include "engine/shell/file_reachable.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/shell/storage_paths.h"

namespace billora {

namespace {

// A folder opens for reading on POSIX systems, but it is not a file to read.
bool CanOpenForReading(std::string_view path) {
  const std::filesystem::path native = NativePath(path);
  std::error_code error;
  // A failed check falls through to the open.
  if (std::filesystem::is_directory(native, error)) return false;
  std::ifstream file(native, std::ios::binary);
  return file.is_open();
}

}  // namespace

void SleepPause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool CheckFileReachable(std::string_view path, const AskFunction& ask_retry,
                        const PauseFunction& pause) {
  if (path.empty()) return true;
  while (true) {
    for (int attempt = 1; attempt <= kReachableAttempts; ++attempt) {
      if (CanOpenForReading(path)) return true;
      // The pause comes only between attempts, so a round of three waits twice (200 ms by
      // default); a null `pause` retries at once.
      if (attempt < kReachableAttempts && pause) pause(kReachableRetryPauseMs);
    }
    if (!ask_retry || !ask_retry(NotReachableRetryQuestion(path))) {
      return false;
    }
  }
}

}  // namespace billora
