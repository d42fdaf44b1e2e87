/*
 * Reads and writes the marker byte at offset 5 of the program's RTF files, and tests files without
 * reporting errors. The byte tests work on a buffer. The file tests feed them just the leading
 * bytes they need through ReadPrefix, so a short or unreadable file fails the size check.
 */
#include "engine/records/work_marker.h"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace billora {

namespace {

// Up to `count` bytes from the start of the file; fewer when the file is
// shorter, none when it cannot be opened or read.
std::string ReadPrefix(const std::filesystem::path& path, std::size_t count) {
  std::error_code error;
  // The error_code overload keeps a missing path from throwing; such a path reads as not a regular
  // file.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A short read sets eof and fail but not bad, so only bad counts as a failure.
  if (in.bad()) return {};
  // gcount gives what was actually read, so a short file gives a short buffer that fails the
  // caller's length test.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

bool IsRtfBytes(std::string_view bytes) {
  return bytes.size() > kRtfTestMinExclusive &&
         bytes.starts_with(kRtfSignature);
}

bool HasWorkMarkerBytes(std::string_view bytes) {
  // The size is checked before indexing, so bytes[5] is always in range.
  return bytes.size() > kMarkerTestMinExclusive &&
         bytes[kWorkMarkerOffset] == kWorkMarker;
}

bool MarkWorkBytes(std::string& bytes) {
  if (bytes.size() <= kWorkMarkerOffset) return false;
  bytes[kWorkMarkerOffset] = kWorkMarker;
  return true;
}

bool MarkWorkFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A file of 6 bytes or fewer is left alone, and so is one whose size cannot be read.
  if (error || size <= kWorkMarkerOffset) return false;
  // Opened for reading too, so that nothing of the file is truncated.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return false;
  file.seekp(static_cast<std::streamoff>(kWorkMarkerOffset));
  // put overwrites the existing byte; close flushes it, and fail afterwards reports a failed write
  // or flush.
  file.put(kWorkMarker);
  file.close();
  return !file.fail();
}

bool IsRtfFile(const std::filesystem::path& path) {
  // Reads 11 bytes, one more than the exclusive minimum, which is just enough for IsRtfBytes to
  // accept.
  return IsRtfBytes(ReadPrefix(path, kRtfTestMinExclusive + 1));
}

bool HasWorkMarker(const std::filesystem::path& path) {
  return HasWorkMarkerBytes(ReadPrefix(path, kMarkerTestMinExclusive + 1));
}

bool IsFileAvailable(const std::filesystem::path& path) {
  if (path.empty()) return true;
  std::error_code error;
  // A folder is rejected before the open attempt, since opening a folder for reading need not
  // fail.
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.is_open();
}

}  // namespace billora
