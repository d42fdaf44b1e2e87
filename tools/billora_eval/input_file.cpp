/*
 * Loads a work or etalon file into CP1250 text with CR LF line ends, or a one-line kGeneral error
 * naming the file. ReadInputText checks the path, reads at most one byte over kMaxInputBytes,
 * rejects oversized, empty and NUL-containing contents, then decodes RTF through ReadRtfText or
 * plain text through DecodeTextFile before NormalizeLineEnds. ReadConvertedRtf reads a converter's
 * RTF output with none of the size, empty or NUL checks and reports its errors against the
 * original file.
 */
#include "tools/billora_eval/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/shell/rtf_reader.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// The path as it may appear inside a one-line message.
std::string Printable(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    // Control bytes such as a newline in a file name become '?', keeping the message on one line.
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return out;
}

Error Fail(const std::string& what, const std::string& path,
           const std::string& reason) {
  return {ErrorKind::kGeneral,
          what + " file " + Printable(path) + ": " + reason};
}

}  // namespace

Expected<std::string> ReadInputText(const std::string& path,
                                    const std::string& what) {
  std::error_code status_error;
  // The error code only stops a throw; any failure leaves the status unknown, which exists treats
  // as absent, so such a path also reports 'not found'.
  const auto status = std::filesystem::status(path, status_error);
  if (!std::filesystem::exists(status)) return Fail(what, path, "not found");
  if (std::filesystem::is_directory(status)) {
    return Fail(what, path, "is a folder");
  }
  // Cleared so that a stale errno is not reported; ifstream need not set it, hence the fallback
  // text.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Fail(what, path,
                std::string("cannot be opened: ") +
                    (errno != 0 ? std::strerror(errno) : "unknown error"));
  }

  // Read one byte past the limit, so that special files and files that grow
  // while read are caught as well as large regular ones.
  std::string bytes(kMaxInputBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return Fail(what, path, "cannot be read");
  const std::streamsize got = in.gcount();
  // An empty file reaches end of file with zero bytes and passes on to the 'is empty' check below.
  if (got <= 0 && !in.eof()) return Fail(what, path, "cannot be read");
  bytes.resize(static_cast<std::size_t>(got));

  // Only a file over the limit fills the extra byte: 1048577 bytes read means more than 1048576.
  if (bytes.size() > kMaxInputBytes) {
    return Fail(what, path, "larger than 1 MB, not a typed text");
  }
  if (bytes.empty()) return Fail(what, path, "is empty");
  if (bytes.find('\0') != std::string::npos) {
    return Fail(what, path, "is binary (contains NUL bytes)");
  }
  // The marker must be at byte 0; anything before it, even whitespace, sends the file down the
  // plain text path.
  if (bytes.starts_with("{\\rtf")) {
    // A work document saved by the program or a word processor.
    const Expected<std::string> rtf = ReadRtfText(bytes);
    if (!rtf) return Fail(what, path, "unreadable RTF: " + rtf.error());
    return NormalizeLineEnds(*rtf);
  }
  return NormalizeLineEnds(DecodeTextFile(bytes));
}

Expected<std::string> ReadConvertedRtf(const std::string& rtf_path,
                                       const std::string& what,
                                       const std::string& source_path) {
  std::ifstream in(rtf_path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // A stream that failed to open reports fail, so a missing or unreadable copy is an error here
  // instead of being parsed as empty.
  if (!in.eof() && in.fail()) {
    return Fail(what, source_path, "the converted copy cannot be read");
  }
  const Expected<std::string> rtf = ReadRtfText(bytes);
  if (!rtf) {
    return Fail(what, source_path,
                "the converted copy is unreadable: " + rtf.error());
  }
  return NormalizeLineEnds(*rtf);
}

}  // namespace billora
