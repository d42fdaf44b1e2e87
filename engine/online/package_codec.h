#pragma once
// The package format of the server channel: a zlib stream of text lines
// whose payload lines are scrambled one by one and whose last line is the
// decimal checksum of the plain payload. Reading and building are inverse:
// DecodePackage(BuildPackage(lines)) gives the lines back with a matching
// check line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/zlib_stream.h"

namespace billora {

// Stored byte k (from 1) = plain byte + 1 for k = 1, + 2 for k >= 2, mod 256.
std::string ScrambleLine(std::string_view plain);
std::string DescrambleLine(std::string_view stored);

// Σ k × (plain byte k), bytes taken unsigned, wrapping as 32-bit signed.
std::int32_t LineChecksum(std::string_view plain);
std::int32_t PackageChecksum(const std::vector<std::string>& plain_lines);

// Lines of an 8-bit text: CR LF, a lone CR or a lone LF ends a line, and a
// line end at the very end does not open a further, empty line.
std::vector<std::string> SplitPackageLines(std::string_view text);

// A signed 32-bit decimal (optional leading blanks, optional sign, digits);
// nothing else, and nothing out of range, is an integer.
std::optional<std::int32_t> ParseCheckLine(std::string_view line);

// What an inflated package holds. Every caller judges soundness with its
// own rule (package_soundness.h) from the two flags.
struct PackageContent {
  std::vector<std::string> payload;  // plain; empty lines kept in place
  std::string check_line;            // as stored; empty without any line
  std::int32_t checksum = 0;         // of `payload`
  bool check_is_integer = false;
  bool check_matches = false;  // integer and equal to `checksum`
};

// Reads an inflated package text.
PackageContent DecodePackageText(std::string_view inflated);

// Inflates (with the decompression-bomb cap) and reads a package.
Expected<PackageContent> DecodePackage(
    std::string_view compressed, std::size_t max_inflated = kMaxInflatedBytes);

// The inflated text of a package: scrambled payload lines and the check
// line, each ended by CR LF. A line whose scrambled form would hold a CR or
// an LF (plain byte 9 or 12 at the start, 8 or 11 further on) cannot be
// carried, because the reader would split it: that is an error naming the
// line and position.
Expected<std::string> EncodePackageText(
    const std::vector<std::string>& plain_lines);

// The package file's content: EncodePackageText deflated at the default
// level.
Expected<std::string> BuildPackage(const std::vector<std::string>& plain_lines);

}  // namespace billora
