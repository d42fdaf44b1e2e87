#pragma once
// The texts of a folder of etalons, read for what their words are worth:
// the plain-text and RTF files a station keeps in its etalon folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace billora {

// Larger files are no etalons to copy; they are passed over.
inline constexpr std::uintmax_t kLargestEtalonText = 1 << 20;

// The texts (CP1250, CR LF) of the ".txt" files (any case) and the RTF
// files of `folder`, by file name; not its sub-folders. The program's own
// work files and files that cannot be read are passed over; a missing
// folder gives none.
std::vector<std::string> ReadEtalonTexts(const std::filesystem::path& folder);

// The text of one such file; empty when it is none of them.
std::string ReadEtalonText(const std::filesystem::path& path);

}  // namespace billora
