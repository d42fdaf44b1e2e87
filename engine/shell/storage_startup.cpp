#include "engine/shell/storage_startup.h"

#include <grp.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/shell/lab_layout.h"
#include "engine/shell/station_config.h"
#include "engine/shell/storage_folders.h"
#include "engine/shell/storage_paths.h"

namespace billora {

std::string ChooseTempFolder(const StorageEnvironment& environment,
                             const ShellDialogs& dialogs) {
  std::string folder;
  if (!environment.tmp.empty()) {
    folder = WithTrailingSeparator(
        std::string_view(environment.tmp).substr(0, kMaxTmpVariableLength));
    if (WriteTest(folder)) return folder;
    dialogs.Show(FolderAccessError(folder));
  }
  const std::string fallback = AppDataFolder(environment);
  if (fallback.empty()) return folder;
  if (!WriteTest(fallback)) dialogs.Show(FolderAccessError(fallback));
  return fallback;
}

bool CreatesDataSubfolders(std::string_view folder) {
  if (folder.size() < 2 || folder[1] != ':') return true;
  const char drive =
      static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
  return drive > 'B';
}

bool CreateDataSubfolders(std::string_view folder) {
  bool created = true;
  for (const char* name :
       {kEtalonFolderName, kWorkFolderName, kExportFolderName}) {
    if (!CreateFolders(std::string(folder) + name)) created = false;
  }
  return created;
}

std::string ChooseDataRoot(std::string_view program_folder,
                           std::string_view temp_folder,
                           const ShellDialogs& dialogs) {
  std::string root = WithTrailingSeparator(program_folder);
  bool usable = true;
  if (CreatesDataSubfolders(root) && !CreateDataSubfolders(root)) {
    usable = false;
  }
  if (!WriteTest(root)) usable = false;
  if (!usable) {
    dialogs.Show(DataRootAccessWarning(root));
    if (!temp_folder.empty()) {
      root = std::string(temp_folder);
      CreateDataSubfolders(root);
    } else {
      dialogs.Show(DataRootPermissionError(root));
    }
  }
  return WithTrailingSeparator(root);
}

namespace {

// "BQSETUP.DAT" from the station's system folder (never from a data folder,
// which a student may own) into `startup`.
void ReadStationFile(const StorageEnvironment& environment,
                     StartupStorage& startup) {
  const std::string setup_path =
      WithTrailingSeparator(environment.station_config_folder.empty()
                                ? DefaultStationConfigFolder()
                                : environment.station_config_folder) +
      kSetupFileName;
  if (environment.station_config_user) {
    const std::string exposure =
        StationConfigExposure(setup_path, *environment.station_config_user,
                              environment.user_namespace);
    if (!exposure.empty()) {
      // A classroom start or a teacher password that a student could have
      // written is worth nothing: the station starts with the defaults.
      startup.setup_file =
          Expected<void>::Failure("BQSETUP.DAT is not used: " + exposure);
      return;
    }
  }
  const SetupFileResult setup = ReadSetupFile(setup_path);
  startup.setup = setup.settings;
  startup.station = setup.station;
  startup.setup_file = setup.read;
}

// The lab's shared folder, taken as it is: a student cannot write it, and
// choosing another folder would split the class's works between accounts.
// What is wrong with it is said instead.
std::string LabDataRoot(const StationSetup& station,
                        const ShellDialogs& dialogs) {
  const std::string root = WithTrailingSeparator(station.lab_data_root);
  const group* teachers = ::getgrnam(station.lab_teachers_group.c_str());
  if (teachers == nullptr) {
    dialogs.Show(LabGroupError(station.lab_teachers_group));
    return root;
  }
  const std::vector<std::string> problems =
      LabLayoutProblems(root, LabOwners{0, teachers->gr_gid});
  if (!problems.empty()) dialogs.Show(LabLayoutError(root, problems));
  return root;
}

// An installed program's folder never holds data; each user's own folder
// does, which is said once, when that folder is first made.
std::string PrivateDataRoot(std::string_view temp_folder,
                            const ShellDialogs& dialogs) {
  const std::string root(temp_folder);
  const bool first =
      !std::filesystem::exists(NativePath(root + kWorkFolderName));
  CreateDataSubfolders(root);
  if (first) dialogs.Show(PrivateDataNotice(root));
  return root;
}

}  // namespace

StartupStorage SelectStartupFolders(const StorageEnvironment& environment,
                                    const StorageDate& today,
                                    const ShellDialogs& dialogs) {
  StartupStorage startup;
  ReadStationFile(environment, startup);
  StorageLayout& layout = startup.layout;
  layout.program_folder = WithTrailingSeparator(environment.program_folder);
  layout.personal_folder = PersonalFolderOf(environment);
  layout.temp_folder = ChooseTempFolder(environment, dialogs);
  // The work in progress and the per-user copies of every work live there.
  if (!layout.temp_folder.empty() &&
      layout.temp_folder == AppDataFolder(environment)) {
    MakePrivateFolder(layout.temp_folder);
  }
  if (!startup.station.lab_data_root.empty()) {
    layout.lab = true;
    layout.data_root = LabDataRoot(startup.station, dialogs);
  } else if (!layout.temp_folder.empty() &&
             IsInstalledProgramFolder(layout.program_folder)) {
    layout.data_root = PrivateDataRoot(layout.temp_folder, dialogs);
  } else {
    layout.data_root =
        ChooseDataRoot(layout.program_folder, layout.temp_folder, dialogs);
  }

  layout.work_file = layout.temp_folder + kWorkFileName;
  layout.work_text_file = WorkCompanion(layout.work_file, kWorkTextExtension);
  layout.class_list_file = layout.data_root + kClassListFileName;
  layout.last_work_path = layout.data_root + kAnonymousFileName;
  layout.last_etalon_path = layout.data_root + kAnonymousFileName;
  layout.export_file = ExportFilePath(layout.data_root, today);
  layout.work_dialog_folder = layout.program_folder;

  startup.identity = DefaultIdentity(DefaultMonogram(environment.login_name));
  return startup;
}

}  // namespace billora
