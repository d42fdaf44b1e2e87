/*
 * Reads and writes server packages: CR LF lines whose payload bytes are shifted and whose last
 * line is the decimal checksum of the plain payload, all inside a zlib stream. Decoding inflates,
 * splits, descrambles, recomputes the checksum and only records, in two flags, whether the check
 * line is an integer and whether it matches. Encoding scrambles, refuses lines that would split,
 * appends the checksum and deflates, so the two directions undo each other.
 */
#include "engine/online/package_codec.h"

#include <limits>
#include <optional>

namespace billora {
namespace {

// Scrambling adds and descrambling subtracts this same shift, so the pair is inverse for every
// byte value.
unsigned char ShiftFor(std::size_t index) { return index == 0 ? 1 : 2; }

}  // namespace

std::string ScrambleLine(std::string_view plain) {
  std::string stored(plain);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // The sum wraps modulo 256, e.g. byte 255 at index 1 becomes 1.
    stored[i] =
        static_cast<char>(static_cast<unsigned char>(stored[i]) + ShiftFor(i));
  }
  return stored;
}

std::string DescrambleLine(std::string_view stored) {
  std::string plain(stored);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    plain[i] =
        static_cast<char>(static_cast<unsigned char>(plain[i]) - ShiftFor(i));
  }
  return plain;
}

std::int32_t LineChecksum(std::string_view plain) {
  // Unsigned arithmetic wraps by definition; the cast back gives the
  // two's-complement value a wrapping 32-bit signed sum would have.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Example: "AB" gives 1×65 + 2×66 = 197.
    sum += static_cast<std::uint32_t>(i + 1) *
           static_cast<unsigned char>(plain[i]);
  }
  return static_cast<std::int32_t>(sum);
}

std::int32_t PackageChecksum(const std::vector<std::string>& plain_lines) {
  std::uint32_t sum = 0;
  for (const std::string& line : plain_lines) {
    // Each line sum is taken back to unsigned, so the total wraps the same way as a signed 32-bit
    // sum would.
    sum += static_cast<std::uint32_t>(LineChecksum(line));
  }
  return static_cast<std::int32_t>(sum);
}

std::vector<std::string> SplitPackageLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one line end, but LF followed by CR is two and yields an empty line between them.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // Bytes after the last line end form a final line; a trailing line end adds none.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::optional<std::int32_t> ParseCheckLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
    negative = line[i] == '-';
    ++i;
  }
  if (i == line.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return std::nullopt;
    value = value * 10 + (line[i] - '0');
    // Caps the magnitude at 2147483648 so long digit runs cannot overflow the int64; that one
    // extra value lets "-2147483648" read.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
      return std::nullopt;
    }
  }
  if (negative) value = -value;
  // After the sign, rejects +2147483648 while its negative stays in range.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

PackageContent DecodePackageText(std::string_view inflated) {
  PackageContent content;
  std::vector<std::string> lines = SplitPackageLines(inflated);
  if (lines.empty()) return content;
  // The last line is always taken as the check line, so a one-line package has an empty payload.
  content.check_line = std::move(lines.back());
  lines.pop_back();
  content.payload.reserve(lines.size());
  for (const std::string& stored : lines) {
    content.payload.push_back(DescrambleLine(stored));
  }
  content.checksum = PackageChecksum(content.payload);
  const std::optional<std::int32_t> check = ParseCheckLine(content.check_line);
  content.check_is_integer = check.has_value();
  content.check_matches = check.has_value() && *check == content.checksum;
  return content;
}

Expected<PackageContent> DecodePackage(std::string_view compressed,
                                       std::size_t max_inflated) {
  Expected<std::string> inflated = InflateZlib(compressed, max_inflated);
  if (!inflated) return Expected<PackageContent>::Failure(inflated.error());
  return DecodePackageText(*inflated);
}

Expected<std::string> EncodePackageText(
    const std::vector<std::string>& plain_lines) {
  std::string text;
  for (std::size_t n = 0; n < plain_lines.size(); ++n) {
    const std::string stored = ScrambleLine(plain_lines[n]);
    // The check runs line by line, so the first unusable line fails the whole build and no partial
    // text is returned; the positions in the message count from 1.
    const std::size_t bad = stored.find_first_of("\r\n");
    if (bad != std::string::npos) {
      return Expected<std::string>::Failure(
          "line " + std::to_string(n + 1) + ", byte " +
          std::to_string(bad + 1) +
          ": this byte scrambles to a line end and cannot be carried");
    }
    text += stored;
    text += "\r\n";
  }
  // The checksum is taken over the plain lines, the same lines DecodePackageText recomputes it
  // from after descrambling.
  text += std::to_string(PackageChecksum(plain_lines));
  text += "\r\n";
  return text;
}

Expected<std::string> BuildPackage(
    const std::vector<std::string>& plain_lines) {
  Expected<std::string> text = EncodePackageText(plain_lines);
  // An encoding error is returned unchanged, so deflation runs only on a complete text.
  if (!text) return text;
  return DeflateZlib(*text);
}

}  // namespace billora
