#pragma once
// Where the program keeps its files: the folders chosen at start-up, the
// program-wide paths derived from them, and the student's identity whose
// names become folder and file names. Folders and paths are CP1250 path
// texts with "/" between the parts; every folder ends with "/".

#include <string>
#include <string_view>

namespace billora {

// Sub-folders of the data folder.
inline constexpr char kEtalonFolderName[] = "ETALON";
inline constexpr char kWorkFolderName[] = "DOLGOZAT";
inline constexpr char kExportFolderName[] = "EXPORT";
// The per-user tree under the temporary folder.
inline constexpr char kUserTreeFolderName[] = "Billora";

inline constexpr char kClassListFileName[] = "Nevsor.txt";
inline constexpr char kWorkFileName[] = "Temp.RTF";
inline constexpr char kWorkBackupFileName[] = "Temp.bak";
inline constexpr char kAnonymousFileName[] = "N\xE9vtelen";
inline constexpr char kExportFileSuffix[] = "_E.TXT";
inline constexpr char kDailyFileExtension[] = ".RTF";

// Companions of the work file: the same name with another extension.
inline constexpr char kWorkTextExtension[] = ".txt";
inline constexpr char kWorkDatExtension[] = ".dat";
inline constexpr char kWorkDtExtension[] = ".dt";
inline constexpr char kWorkPackageExtension[] = ".bin";
inline constexpr char kWorkKzbExtension[] = ".kzb";
inline constexpr char kWorkTmpExtension[] = ".tmp";

// Identity defaults at start.
inline constexpr char kDefaultStudentClass[] = "Noname";
inline constexpr char kDefaultStudentName[] = "Nevtelen";
inline constexpr char kDefaultTitleName[] = "N\xE9vtelen";

inline constexpr size_t kMonogramLoginLength = 8;

struct StorageLayout {
  std::string program_folder;    // ProgramFolder
  std::string temp_folder;       // TempFolder ("" when none could be found)
  std::string data_root;         // DataRoot
  std::string user_work_folder;  // UserWorkFolder
  std::string student_folder;    // StudentFolder
  std::string personal_folder;   // PersonalFolder
  // DataRoot is a classroom lab's shared folder (lab_layout.h): the
  // program gives the folders it makes there the lab's modes.
  bool lab = false;

  std::string work_file;          // WorkFile
  std::string work_text_file;     // WorkTextFile
  std::string class_list_file;    // ClassListFile
  std::string last_work_path;     // LastWorkPath
  std::string last_etalon_path;   // LastEtalonPath
  std::string export_file;        // ExportFile
  std::string daily_file;         // DailyFile
  std::string shared_daily_file;  // SharedDailyFile

  // Where the work open/save dialogs and the etalon dialog start.
  std::string work_dialog_folder;
  std::string etalon_dialog_folder;
};

struct StudentIdentity {
  std::string student_class = kDefaultStudentClass;  // StudentClass
  std::string student_name = kDefaultStudentName;    // StudentName
  std::string title_name = kDefaultTitleName;        // TitleName
  std::string monogram;                              // Monogram
  std::string default_monogram;                      // DefaultMonogram
};

// Today as the file names need it: numbers only, so that no name depends on
// the locale the program happens to run under.
struct StorageDate {
  int year = 2000;
  int month = 1;
  int day = 1;
};

// The date as a Hungarian system's short date format writes it,
// "2026. 12. 03.": the one short date the file names are built from.
std::string HungarianShortDate(const StorageDate& date);

// The first 8 characters of the login name (stopping early at a NUL), with
// space, '"', '*', '.', '/', '<', '>', '?', '\' and '|' replaced by "_".
std::string DefaultMonogram(std::string_view login_name);

// The anonymous identity; the monogram is the default monogram.
StudentIdentity DefaultIdentity(std::string_view default_monogram);

// The class and student folder names are the ones derived from the class
// and the student's name; they are made safe again here (safe_names.h), as
// these folders must stay inside the trees they belong to.
std::string UserWorkFolderFor(std::string_view temp_folder,
                              std::string_view class_folder_name,
                              std::string_view student_folder_name);
std::string StudentFolderFor(std::string_view data_root,
                             std::string_view class_folder_name,
                             std::string_view student_folder_name);

// DataRoot + "DOLGOZAT/" + the class folder name, without a final "/": the
// class's folder above its students' folders, made safe the same way.
std::string ClassFolderFor(std::string_view data_root,
                           std::string_view class_folder_name);

// The folder an installed program's read-only data lies in, beside its
// executables' folder as the FHS lays them out: "/usr/bin/" gives
// "/usr/share/billora/". Relative to the executable, so that a copy
// unpacked under another root finds its own; "" for an empty or root folder.
std::string InstalledDataFolder(std::string_view program_folder);

// MMDD + monogram + ".RTF", made safe as a file name.
std::string DailyFileName(int month, int day, std::string_view monogram);

// The data folder's "EXPORT/" + the short date without its last character
// + "_E.TXT", the file name made safe (a date format may contain "/").
std::string ExportFilePath(std::string_view data_root,
                           std::string_view short_date);
// The same for a day: its Hungarian short date, "2026. 12. 13_E.TXT".
std::string ExportFilePath(std::string_view data_root, const StorageDate& day);

// The results register's file name for a short date: the date without its
// last character + "_E.TXT", folder separators and colons as "-" and any
// other byte a file name cannot hold as "_". The one rule for every caller.
std::string ExportFileName(std::string_view short_date);

// WorkFile's companion with the given extension.
std::string WorkCompanion(std::string_view work_file,
                          std::string_view extension);

// DailyFile and SharedDailyFile for `today` and the monogram, in the
// layout's user work folder and student folder.
void SetDailyFiles(std::string_view monogram, const StorageDate& today,
                   StorageLayout& layout);

}  // namespace billora
