/*
 * Caps a forked child's address space at its current VmSize plus `headroom`, so that only the
 * child's step meets the failing allocation; the parent waits and reads its exit status.
 */
#include "tests/support/memory_cap.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace billora::test {

std::size_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmSize:") {
      std::size_t kib = 0;
      status >> kib;
      // VmSize is given in kB, so "VmSize: 2048 kB" gives 2097152 bytes.
      return kib * 1024;
    }
  }
  return 0;
}

std::optional<int> RunWithAddressSpaceCap(std::size_t headroom,
                                          const std::function<int()>& step) {
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    const std::size_t in_use = AddressSpaceInUse();
    if (in_use == 0) _exit(254);
    const rlimit cap{in_use + headroom, in_use + headroom};
    // Exit codes 254 and 255 mark a setup that failed before the step ran.
    if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(255);
    _exit(step() & 0xFF);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace billora::test
