#include "records/recovery_copy.h"

#include <system_error>

#include "records/work_marker.h"

namespace billora {
namespace {

constexpr char kCompetitionWord[] = "verseny";
constexpr char kPracticeWord[] = "gyakorlas";

std::filesystem::path InfoPath(const std::filesystem::path& path) {
  std::filesystem::path info = path;
  info.replace_extension(kRecoveryInfoExtension);
  return info;
}

}  // namespace

std::string RecoveryFilePath(std::string_view temp_folder) {
  if (temp_folder.empty()) return {};
  return std::string(temp_folder) + kRecoveryFileName;
}

WriteResult WriteRecoveryCopy(const std::filesystem::path& path,
                              std::string_view rtf, const RecoveryInfo& info) {
  // The companion first: a copy is never paired with an older kind of work
  // that would let a competition text be offered back.
  const std::string info_text =
      std::string(info.competition ? kCompetitionWord : kPracticeWord) + "\r\n" +
      info.saved_at + "\r\n";
  WriteResult written = ReplaceFileDurably(InfoPath(path), info_text);
  if (!written.ok()) return written;
  return ReplaceFileDurably(path, rtf);
}

std::optional<RecoveredWork> ReadRecoveryCopy(const std::filesystem::path& path) {
  ReadResult document = ReadWholeFile(path);
  if (!document.bytes || !IsRtfBytes(*document.bytes)) return std::nullopt;
  RecoveredWork work;
  work.rtf = std::move(*document.bytes);
  const ReadResult info = ReadWholeFile(InfoPath(path));
  if (info.bytes) {
    const std::vector<std::string> lines = CompleteLines(*info.bytes);
    // A missing or unreadable companion counts as a competition work: when
    // in doubt the text is not handed back.
    work.info.competition = lines.empty() || lines[0] != kPracticeWord;
    if (lines.size() > 1) work.info.saved_at = lines[1];
  } else {
    work.info.competition = true;
  }
  return work;
}

void DeleteRecoveryCopy(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(InfoPath(path), ignored);
}

}  // namespace billora
