/*
 * Gathers one student's progress from a folder: the text of each RTF day file named for the
 * monogram and the records of all series progress files, handed together to ProgressPoints with
 * today's date.
 */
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
    // Day files of other students are skipped by their monogram.
    if (!date) continue;
    const Expected<std::string> bytes = ReadWholeFile(NativePath(base + name));
    // Unreadable files, and RTF that does not parse, are skipped quietly.
    if (!bytes) continue;
    Expected<std::string> text = ReadRtfText(*bytes);
    if (text) days.push_back({*date, std::move(*text)});
  }
  std::vector<SeriesRecord> records;
  for (const std::string& name :
       FolderFileNames(folder, kSeriesProgressExtension)) {
    const Expected<ProgressFile> file =
        ReadProgressFile(NativePath(base + name));
    if (!file) continue;
    // Records of all progress files are pooled in the order the folder lists them.
    records.insert(records.end(), file->records.begin(), file->records.end());
  }
  return ProgressPoints(days, records, today);
}

}  // namespace billora
