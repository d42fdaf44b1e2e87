#pragma once
// The program's own RTF files: the work marker written after every save of a
// work, a daily file or an evaluation copy, and the three small tests the
// other commands use to tell such files apart. A marker lost means the file
// was saved again by another program (a word processor).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace billora {

// The version digit of "{\rtf1" is replaced by this byte in a marked file.
inline constexpr std::size_t kWorkMarkerOffset = 5;
inline constexpr char kWorkMarker = '2';

// A file must be longer than this to count as RTF ...
inline constexpr std::size_t kRtfTestMinExclusive = 10;
// ... and longer than this to carry the marker.
inline constexpr std::size_t kMarkerTestMinExclusive = 9;

inline constexpr std::string_view kRtfSignature = "{\\rtf";

// `bytes` is the whole file or at least its first 11 bytes: longer than 10
// bytes and beginning with "{\rtf".
bool IsRtfBytes(std::string_view bytes);

// `bytes` is the whole file or at least its first 10 bytes: longer than 9
// bytes with "2" at offset 5.
bool HasWorkMarkerBytes(std::string_view bytes);

// Writes the marker into file content held in memory; content shorter than 6
// bytes is left as it is. True when the byte was written.
bool MarkWorkBytes(std::string& bytes);

// Overwrites the byte at offset 5 of an existing file with "2" and leaves
// every other byte in place. A missing file or one shorter than 6 bytes is
// left untouched (and not created). True when the byte was written.
bool MarkWorkFile(const std::filesystem::path& path);

// The file tests read only the bytes they need and never report an error:
// a file that is missing or cannot be read fails.
bool IsRtfFile(const std::filesystem::path& path);
bool HasWorkMarker(const std::filesystem::path& path);

// One attempt of the availability test: the file can be opened for reading
// and closed again. An empty path passes without a test; a folder fails.
bool IsFileAvailable(const std::filesystem::path& path);

}  // namespace billora
