/*
 * Turns organiser files into numbered UTF-8 lines and those lines into CP1250 lines for the
 * clients. ReadContentLines checks readability, size, NUL bytes and UTF-8 before it splits the
 * file into lines. ListEntries filters those lines for list files, and ToCp1250Line converts one
 * line. Errors read "shown: reason", or "shown, line N: reason" through LineError.
 */
#include "server/lib/content/content_text.h"

#include <fstream>
#include <system_error>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

using LinesResult = Expected<std::vector<NumberedLine>>;

LinesResult FileError(std::string_view shown, std::string_view reason) {
  return LinesResult::Failure(std::string(shown) + ": " + std::string(reason));
}

}  // namespace

LinesResult ReadContentLines(const std::filesystem::path& path,
                             std::string_view shown, std::size_t max_bytes) {
  std::error_code error;
  // A missing path, or one that cannot be checked, also lands here.
  if (!std::filesystem::is_regular_file(path, error)) {
    return FileError(shown, "not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileError(shown, "cannot be opened");
  // Read as large as the file says it is, and one byte more to see
  // whether it grew past the limit meanwhile; never a buffer of the limit.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return FileError(shown, "cannot be read");
  // Whole megabytes truncate: a limit of 2 MiB is reported as "larger than 2 MB".
  if (size > max_bytes) {
    return FileError(
        shown,
        "larger than " + std::to_string(max_bytes / (1024 * 1024)) + " MB");
  }
  // One byte beyond the reported size: for a 100-byte file the read asks for 101. A gcount of 101
  // means the file grew after it was measured.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read at end of file sets only failbit, so only bad() counts as a read failure.
  if (in.bad()) return FileError(shown, "cannot be read");
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > max_bytes) {
    return FileError(
        shown,
        "larger than " + std::to_string(max_bytes / (1024 * 1024)) + " MB");
  }
  if (bytes.find('\0') != std::string::npos) {
    return FileError(shown, "contains NUL bytes");
  }
  // The BOM is removed after the NUL check and before the UTF-8 check, so it never reaches a line.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (!IsValidUtf8(bytes)) return FileError(shown, "is not UTF-8 text");

  std::vector<NumberedLine> lines;
  std::string current;
  std::size_t i = 0;
  auto close_line = [&] {
    // Numbers follow the order of lines in the file, blank lines included, so messages point at
    // the right line.
    lines.push_back({static_cast<int>(lines.size()) + 1, current});
    current.clear();
  };
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      close_line();
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    current += c;
    ++i;
  }
  // Closes only unterminated text: an empty file gives no lines, and a final line end adds no
  // empty line.
  if (!current.empty()) close_line();
  return lines;
}

std::vector<NumberedLine> ListEntries(const std::vector<NumberedLine>& lines) {
  std::vector<NumberedLine> entries;
  for (const NumberedLine& line : lines) {
    std::string text = line.text;
    // Only trailing blanks are trimmed. A line like " #x" keeps its leading space and stays an
    // entry.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.pop_back();
    }
    if (text.empty() || text.front() == '#') continue;
    entries.push_back({line.number, text});
  }
  return entries;
}

Expected<std::string> ToCp1250Line(std::string_view utf8) {
  for (const char c : utf8) {
    // Tab is below 32, so it is refused too.
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      return Expected<std::string>::Failure("contains a control character");
    }
  }
  std::string cp1250 = Utf8ToCp1250(utf8);
  // The line must survive a round trip unchanged. Any difference is taken as a character outside
  // the code page.
  if (Cp1250ToUtf8(cp1250) != utf8) {
    return Expected<std::string>::Failure(
        "contains a character that code page 1250 cannot hold");
  }
  return cp1250;
}

std::string LineError(std::string_view shown, int line,
                      std::string_view reason) {
  return std::string(shown) + ", line " + std::to_string(line) + ": " +
         std::string(reason);
}

}  // namespace billora
