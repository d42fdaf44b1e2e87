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
// The lists of people are another matter: a national competition's
// contestants.txt holds about 105 bytes a contestant (21 MB for 200,000),
// member-keys.txt about 140 a member. This is room for 450,000 of either.
inline constexpr std::size_t kMaxPeopleFileBytes = 64u * 1024u * 1024u;

struct NumberedLine {
  int number = 0;    // 1-based line number in the file, for messages
  std::string text;  // UTF-8
};

// All lines of a UTF-8 file (a BOM dropped; CR LF, LF or CR end a line; a
// final line end opens no further line). Unreadable, oversized, non-UTF-8
// files and files with NUL bytes are errors naming the file as `shown`
// (its path inside the content folder); a file over `max_bytes` is
// oversized.
Expected<std::vector<NumberedLine>> ReadContentLines(
    const std::filesystem::path& path, std::string_view shown,
    std::size_t max_bytes = kMaxContentFileBytes);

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
