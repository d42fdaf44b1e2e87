#pragma once
// Reading the organiser's UTF-8 files and turning their lines into the
// CP1250 lines the clients receive.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

// The content is a handful of short texts; a file far larger than this was
// put into the folder by mistake.
inline constexpr std::size_t kMaxContentFileBytes = 2u * 1024u * 1024u;

struct NumberedLine {
  int number = 0;    // 1-based line number in the file, for messages
  std::string text;  // UTF-8
};

// All lines of a UTF-8 file (a BOM dropped; CR LF, LF or CR end a line; a
// final line end opens no further line). Unreadable, oversized, non-UTF-8
// files and files with NUL bytes are errors naming the file as `shown`
// (its path inside the content folder).
Expected<std::vector<NumberedLine>> ReadContentLines(
    const std::filesystem::path& path, std::string_view shown);

// The entries of a list file: trailing blanks trimmed, blank lines and lines
// starting with "#" left out.
std::vector<NumberedLine> ListEntries(const std::vector<NumberedLine>& lines);

// UTF-8 to CP1250 when every character has a CP1250 form and none is a
// control character; otherwise the reason.
Expected<std::string> ToCp1250Line(std::string_view utf8);

// "file, line N: reason".
std::string LineError(std::string_view shown, int line,
                      std::string_view reason);

}  // namespace billora
