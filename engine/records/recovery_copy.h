#pragma once
// The recovery copy of a work in progress: the typing area's document as
// RTF in the temporary folder, rewritten every few seconds while a student
// types, so that a crash, a power cut or a killed program loses at most
// those seconds. A companion line tells what kind of work it was. Both
// files are replaced through a temporary file and a rename: a reader finds
// the previous copy or the new one, never a half-written one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "records/durable_file.h"

namespace billora {

inline constexpr char kRecoveryFileName[] = "Billora_folyamatban.RTF";
inline constexpr char kRecoveryInfoExtension[] = ".dat";

struct RecoveryInfo {
  bool competition = false;  // a competition work is not offered back
  std::string saved_at;      // when the copy was written, CP1250
  friend bool operator==(const RecoveryInfo&, const RecoveryInfo&) = default;
};

struct RecoveredWork {
  std::string rtf;
  RecoveryInfo info;
};

// TempFolder + the recovery file's name; empty without a temporary folder.
std::string RecoveryFilePath(std::string_view temp_folder);

WriteResult WriteRecoveryCopy(const std::filesystem::path& path,
                              std::string_view rtf, const RecoveryInfo& info);

// Nullopt when there is no copy or it is not an RTF document.
std::optional<RecoveredWork> ReadRecoveryCopy(const std::filesystem::path& path);

// Removes the copy and its companion; missing files are fine.
void DeleteRecoveryCopy(const std::filesystem::path& path);

}  // namespace billora
