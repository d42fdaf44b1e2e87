#pragma once
// Running a step as on a machine with too little memory: in a child
// process whose address space is capped a little above what it already
// uses (as "ulimit -v" would), so that a large allocation fails while the
// rest of the test goes on.

#include <cstddef>
#include <functional>
#include <optional>

namespace billora::test {

// AddressSanitizer reserves terabytes of shadow memory up front and maps
// more as it goes; a cap on the address space breaks it rather than the
// step under test.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// VmSize of /proc/self/status, in bytes; 0 when it cannot be read.
std::size_t AddressSpaceInUse();

// Forks; the child caps RLIMIT_AS at its current size + `headroom` bytes,
// runs `step` and exits with its result (0-255). The child's exit status,
// or nothing when it did not exit normally (a crash, a signal).
std::optional<int> RunWithAddressSpaceCap(std::size_t headroom,
                                          const std::function<int()>& step);

}  // namespace billora::test
