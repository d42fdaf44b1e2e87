#include "engine/records/student_progress.h"

#include "engine/records/durable_file.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"

namespace billora {

std::vector<ProgressPoint> StudentProgress(std::string_view folder,
                                           std::string_view monogram,
                                           CalendarDay today) {
  const std::string base = WithTrailingSeparator(folder);
  std::vector<DayFileText> days;
  for (const std::string& name : FolderFileNames(folder, kDayFileExtension)) {
    const std::optional<MonthDay> date = DayFileMonthDay(name, monogram);
    if (!date) continue;
    const ReadResult bytes = ReadWholeFile(NativePath(base + name));
    if (!bytes.bytes) continue;
    RtfTextResult text = ReadRtfText(*bytes.bytes);
    if (text.ok) days.push_back({*date, std::move(text.text)});
  }
  std::vector<SeriesRecord> records;
  for (const std::string& name :
       FolderFileNames(folder, kSeriesProgressExtension)) {
    const ProgressFileResult file = ReadProgressFile(NativePath(base + name));
    if (!file.file) continue;
    records.insert(records.end(), file.file->records.begin(),
                   file.file->records.end());
  }
  return ProgressPoints(days, records, today);
}

}  // namespace billora
