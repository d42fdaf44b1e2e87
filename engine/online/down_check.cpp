/*
 * Runs the start-up check through one DownloadChannel. It redials, refreshes and downloads the
 * settings package, and copies the first settings into state when the package is sound. Then it
 * redials and fetches the directory whose address those settings give. Both downloads share the
 * work file's ".dat" and ".kzb" companions, so each package is unpacked before the next download
 * overwrites it. A settings or directory failure is reported only after both downloads were tried.
 */
#include "engine/online/down_check.h"

#include <string>

#include "engine/online/address_scrambling.h"
#include "engine/online/channel_texts.h"
#include "engine/online/directory_lists.h"
#include "engine/online/package_soundness.h"

namespace billora {
namespace {

// The cache refresh before each of the two downloads; its failure only
// leaves the status text without "OK".
void RefreshBeforeDownload(DownloadChannel& channel, const std::string& address,
                           const char* status, const char* status_ok) {
  // Each status stays up at least 500 ms, before and after the refresh.
  channel.ui().Status(status);
  channel.Pause(500);
  if (channel.RefreshCache(address)) channel.ui().Status(status_ok);
  channel.Pause(500);
}

void ShowUnpackError(const DownloadChannel& channel, const std::string& error) {
  channel.ui().Busy(false);
  channel.ui().Box(BoxKind::kError, std::string(kUnpackErrorPrefix) + error);
}

}  // namespace

bool DownCheck(DownloadChannel& channel, InternetDial& dial,
               const StoredEndpoints& endpoints,
               const std::filesystem::path& work_file, OnlineState& state) {
  const ChannelUi& ui = channel.ui();
  const std::filesystem::path download = CompanionFile(work_file, ".dat");
  const std::filesystem::path inflated = CompanionFile(work_file, ".kzb");

  ui.Box(BoxKind::kInformation, kCheckComingMessage);
  ui.Busy(true);
  state.settings.verified = false;
  channel.Redial(dial, 1000);

  const std::string settings_address =
      DescrambleAddress(endpoints.settings) + "g.bin";
  RefreshBeforeDownload(channel, settings_address, kRefreshSettingsText,
                        kRefreshSettingsOkText);
  const bool settings_downloaded =
      channel.DownloadFile(settings_address, download);
  if (settings_downloaded) {
    Expected<PackageContent> package =
        channel.UnpackPackage(download, inflated);
    // An unpack failure ends the check at once with its own error box, not the check-failed box.
    if (!package) {
      ShowUnpackError(channel, package.error());
      return false;
    }
    // A package that fails the soundness check or holds too few lines leaves verified false. This
    // fails the check below, after the directory download is still tried.
    if (IsSoundPackage(PackageKind::kSettings, *package) &&
        package->payload.size() >= kOnlineSettingCount) {
      for (std::size_t i = 0; i < kOnlineSettingCount; ++i) {
        state.settings.values[i] = package->payload[i];
      }
      state.settings.verified = true;
    }
  }
  ui.Busy(false);

  ui.Busy(true);
  channel.Redial(dial, 100);
  const std::string directory_address = state.settings.DirectoryAddress() + "2";
  RefreshBeforeDownload(channel, directory_address, kRefreshDirectoryText,
                        kRefreshDirectoryOkText);
  const bool directory_downloaded =
      channel.DownloadFile(directory_address, download);
  ui.ShowEditor();
  ui.Busy(false);

  if (!settings_downloaded || !state.settings.verified ||
      !directory_downloaded) {
    ui.Box(BoxKind::kError, kCheckFailedMessage);
    return false;
  }
  ui.Box(BoxKind::kInformation, kCheckPassedMessage);

  // The directory is unpacked only after the passed box. An unsound directory leaves
  // state.directory as it was and still returns true.
  Expected<PackageContent> directory =
      channel.UnpackPackage(download, inflated);
  if (!directory) {
    ShowUnpackError(channel, directory.error());
    return false;
  }
  if (IsSoundPackage(PackageKind::kDirectory, *directory)) {
    state.directory =
        SplitDirectory(UsablePayload(PackageKind::kDirectory, *directory));
  }
  return true;
}

}  // namespace billora
