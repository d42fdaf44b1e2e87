#pragma once
// zlib streams (RFC 1950) of the packages: inflating what the server sends
// and deflating what the program builds or uploads.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

// Packages are a few hundred lines of text; anything that inflates beyond
// this is refused as a decompression bomb rather than filling the disk.
inline constexpr std::size_t kMaxInflatedBytes = 16u * 1024u * 1024u;

// Output is produced in blocks of this size, as the channel always read it.
inline constexpr std::size_t kInflateBlockBytes = 16384;

// Inflates one zlib stream. Bytes after the end of the stream are ignored,
// as a reader that stops at the stream's end never sees them. A stream that
// is broken, truncated or larger than `max_output` inflated is an error.
Expected<std::string> InflateZlib(std::string_view compressed,
                                  std::size_t max_output = kMaxInflatedBytes);

// A zlib stream at the default compression level.
std::string DeflateZlib(std::string_view plain);

}  // namespace billora
