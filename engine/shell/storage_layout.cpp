/*
 * Builds the program's folder and file names from identity and date values. Names that come from
 * user input pass through FolderComponent or SafeNameComponent before they join a path. Folders
 * are joined by plain concatenation, so each base passed in is expected to end with '/'.
 * SetDailyFiles needs user_work_folder and student_folder already set in the layout.
 */
#include "engine/shell/storage_layout.h"

#include <cstdio>
#include <string_view>

#include "engine/shell/safe_names.h"
#include "engine/shell/storage_paths.h"

namespace billora {

namespace {

// These are the characters a monogram may not keep; each one found becomes '_', so "a.b c" gives
// "a_b_c".
bool IsMonogramReplaced(char c) {
  constexpr std::string_view kReplaced = " \"*./<>?\\|";
  return kReplaced.find(c) != std::string_view::npos;
}

// An empty name would make a doubled separator, and with it a path that
// names the parent folder's own files.
std::string FolderComponent(std::string_view name) {
  return name.empty() ? std::string("_") : SafeNameComponent(name);
}

// Yields base + class + "/" + student + "/", ending with the separator as every folder does.
std::string StudentSubfolder(std::string_view base,
                             std::string_view class_folder_name,
                             std::string_view student_folder_name) {
  std::string out(base);
  out += FolderComponent(class_folder_name);
  out += kFolderSeparator;
  out += FolderComponent(student_folder_name);
  out += kFolderSeparator;
  return out;
}

}  // namespace

std::string DefaultMonogram(std::string_view login_name) {
  // Anything from the first NUL on is dropped, then at most kMonogramLoginLength characters are
  // kept: "abcdefghij" gives "abcdefgh".
  const std::string_view login = login_name.substr(0, login_name.find('\0'));
  std::string out(login.substr(0, kMonogramLoginLength));
  for (char& c : out) {
    if (IsMonogramReplaced(c)) c = '_';
  }
  return out;
}

StudentIdentity DefaultIdentity(std::string_view default_monogram) {
  StudentIdentity identity;
  identity.default_monogram = std::string(default_monogram);
  identity.monogram = identity.default_monogram;
  return identity;
}

std::string UserWorkFolderFor(std::string_view temp_folder,
                              std::string_view class_folder_name,
                              std::string_view student_folder_name) {
  return StudentSubfolder(
      std::string(temp_folder) + kUserTreeFolderName + kFolderSeparator,
      class_folder_name, student_folder_name);
}

std::string StudentFolderFor(std::string_view data_root,
                             std::string_view class_folder_name,
                             std::string_view student_folder_name) {
  return StudentSubfolder(
      std::string(data_root) + kWorkFolderName + kFolderSeparator,
      class_folder_name, student_folder_name);
}

std::string ClassFolderFor(std::string_view data_root,
                           std::string_view class_folder_name) {
  // No separator is appended here, unlike the two student folder builders above.
  return std::string(data_root) + kWorkFolderName + kFolderSeparator +
         FolderComponent(class_folder_name);
}

std::string InstalledDataFolder(std::string_view program_folder) {
  // Trailing separators are dropped first so that the parent can be found: "/usr/bin/" becomes
  // "/usr/bin", whose last '/' at index 4 keeps "/usr/".
  while (!program_folder.empty() && program_folder.back() == kFolderSeparator)
    program_folder.remove_suffix(1);
  const size_t parent_end = program_folder.rfind(kFolderSeparator);
  // Both "/" (emptied by the loop) and a name with no '/' give "".
  if (program_folder.empty() || parent_end == std::string_view::npos) return "";
  return std::string(program_folder.substr(0, parent_end + 1)) +
         "share/billora/";
}

std::string DailyFileName(int month, int day, std::string_view monogram) {
  char date_part[16];
  // Two digits each, with leading zeros: month 3 and day 7 give "0307".
  std::snprintf(date_part, sizeof date_part, "%02d%02d", month, day);
  return SafeNameComponent(date_part + std::string(monogram) +
                           kDailyFileExtension);
}

std::string ExportFileName(std::string_view short_date) {
  // The last character is dropped, and an empty text stays empty, so a short date of ten
  // characters keeps nine.
  std::string date(
      short_date.substr(0, short_date.empty() ? 0 : short_date.size() - 1));
  for (char& c : date) {
    // Separators and colons become '-' here, before the whole name is made safe.
    if (c == '/' || c == '\\' || c == ':') c = '-';
  }
  return SafeNameComponent(date + kExportFileSuffix);
}

std::string HungarianShortDate(const StorageDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d. %02d. %02d.", date.year, date.month,
                date.day);
  return text;
}

std::string ExportFilePath(std::string_view data_root, const StorageDate& day) {
  return ExportFilePath(data_root, HungarianShortDate(day));
}

std::string ExportFilePath(std::string_view data_root,
                           std::string_view short_date) {
  return std::string(data_root) + kExportFolderName + kFolderSeparator +
         ExportFileName(short_date);
}

std::string WorkCompanion(std::string_view work_file,
                          std::string_view extension) {
  return WithExtension(work_file, extension);
}

void SetDailyFiles(std::string_view monogram, const StorageDate& today,
                   StorageLayout& layout) {
  const std::string name = DailyFileName(today.month, today.day, monogram);
  // Both paths use the same name, so the per-user daily file and the shared one differ only in
  // their folder.
  layout.daily_file = layout.user_work_folder + name;
  layout.shared_daily_file = layout.student_folder + name;
}

}  // namespace billora
