/*
 * Sets up the current identity's per-user and shared student folders. When one cannot be made, it
 * falls back to the temporary folder or to the data root's DOLGOZAT folder. It then reads the
 * student's settings file and fixes today's daily file paths. SetUpStudentFolders writes the
 * chosen folders into the layout before ReadStudentSettings runs, because that function reads from
 * layout.student_folder and the daily files are joined to the same folders.
 */
#include "engine/shell/storage_student.h"

#include <filesystem>
#include <system_error>

#include "engine/shell/file_name_case.h"
#include "engine/shell/lab_layout.h"
#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_paths.h"

namespace billora {

namespace {

// The folder as it is created: without its final "/".
std::string WithoutTrailingSeparator(const std::string& folder) {
  // Expects a folder ending in '/', as the folder builders return, and cuts off one byte.
  return folder.substr(0, folder.size() - 1);
}

}  // namespace

void ReadStudentSettings(const ShellDialogs& dialogs, StorageLayout& layout,
                         StudentSettings& settings) {
  const std::string path = layout.student_folder + kStudentSettingsFileName;
  std::error_code error;
  // An error from exists also counts as no file; the dialogs then start in the data root's ETALON
  // and DOLGOZAT folders.
  if (!std::filesystem::exists(NativePath(path), error)) {
    const std::string etalons = layout.data_root + kEtalonFolderName;
    const std::string works = layout.data_root + kWorkFolderName;
    layout.etalon_dialog_folder = etalons;
    layout.work_dialog_folder = works;
    layout.last_etalon_path = etalons + kFolderSeparator + kAnonymousFileName;
    layout.last_work_path = works + kFolderSeparator + kAnonymousFileName;
    return;
  }
  const ConfigFileText text = ReadConfigLines(path);
  const StudentFileContent content = ParseStudentLines(text.lines);
  // The paths are taken before the readability check, so lines read before a failure still set
  // them.
  if (content.last_work_path) layout.last_work_path = *content.last_work_path;
  if (content.last_etalon_path) {
    layout.last_etalon_path = *content.last_etalon_path;
  }
  if (!text.readable) {
    dialogs.Show(SettingsFileNotAccessible(path));
    return;
  }
  // The dialog folders follow the last paths, which keep their earlier values when the file names
  // none.
  layout.work_dialog_folder = FolderOf(layout.last_work_path);
  layout.etalon_dialog_folder = FolderOf(layout.last_etalon_path);
  // The settings may name the sound file in another case than the disk.
  const std::optional<std::string> sound_file =
      FindFileIgnoringCase(content.sound_line);
  // The spelling found on disk is used when there is a match, otherwise the line as written; the
  // second argument says whether a match was found.
  ApplySoundLine(sound_file ? *sound_file : content.sound_line,
                 sound_file.has_value(), settings);
  settings.show_all_marks = ShowAllMarksFor(content.marks_line);
}

StudentFolderSetup SetUpStudentFolders(const StudentFolderNames& names,
                                       std::string_view monogram,
                                       const StorageDate& today,
                                       const ShellDialogs& dialogs,
                                       StorageLayout& layout,
                                       StudentSettings& settings) {
  StudentFolderSetup setup;
  const std::string user_work_folder = UserWorkFolderFor(
      layout.temp_folder, names.class_folder, names.student_folder);
  const std::string student_folder = StudentFolderFor(
      layout.data_root, names.class_folder, names.student_folder);

  bool created = true;
  if (CreateFolders(user_work_folder)) {
    layout.user_work_folder = user_work_folder;
    // The per-user copies of the student's works: nobody else's to read.
    MakePrivateFolder(layout.temp_folder + kUserTreeFolderName);
  } else {
    dialogs.Show(
        FolderMissingError(WithoutTrailingSeparator(user_work_folder)));
    layout.user_work_folder = layout.temp_folder;
    created = false;
  }
  if (CreateFolders(student_folder)) {
    layout.student_folder = student_folder;
    // Made with the process's umask; in a lab it must be the student's
    // alone, open to the teachers for reading.
    if (layout.lab) ApplyLabFolderMode(student_folder, kLabStudentFolderMode);
  } else {
    dialogs.Show(FolderMissingError(WithoutTrailingSeparator(student_folder)));
    layout.student_folder =
        layout.data_root + kWorkFolderName + kFolderSeparator;
    created = false;
  }
  setup.access_error = !created;
  if (created) {
    // The write tests run only when both folders were made, since a fallback has already been
    // reported.
    for (const std::string& folder : {user_work_folder, student_folder}) {
      if (!WriteTest(folder)) {
        dialogs.Show(FolderAccessError(folder));
        setup.access_error = true;
      }
    }
  }
  // The question comes only after an access error, and a Yes returns before the settings and daily
  // files are touched.
  if (setup.access_error && dialogs.Ask(SevereAccessErrorsQuestion())) {
    setup.quit = true;
    return setup;
  }
  ReadStudentSettings(dialogs, layout, settings);
  SetDailyFiles(monogram, today, layout);
  return setup;
}

}  // namespace billora
