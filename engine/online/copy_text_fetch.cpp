/*
 * Drives each copy-text download through the channel: refresh the server's cache for the address,
 * download to a companion of the work file, then parse or unpack it, showing status texts along
 * the way. A failed refresh only shows its status and pauses, and the download is tried
 * regardless. Lists go through DownloadList or FetchVersionFile, which read the ".dat" companion
 * and delete it. A package downloads to ".bin", unpacks through ".kzb" and is checked for
 * soundness before its payload is taken. Addresses come from descrambling the stored catalogue or
 * text address and appending fixed suffixes.
 */
#include "engine/online/copy_text_fetch.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/online/address_scrambling.h"
#include "engine/online/copy_text_texts.h"
#include "engine/online/package_codec.h"
#include "engine/online/package_soundness.h"

namespace billora {
namespace {

constexpr int kRefreshFailedPauseMs = 2000;
constexpr int kCategoryListPauseMs = 100;

// The error_code overload means a missing file or a failed removal is ignored rather than thrown.
void RemoveIfPresent(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

// The lines of a downloaded list; the file is deleted.
std::vector<std::string> TakeListLines(const std::filesystem::path& file) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in),
                 std::istreambuf_iterator<char>());
  }
  RemoveIfPresent(file);
  return SplitPackageLines(bytes);
}

void RefreshOrSay(DownloadChannel& channel, const std::string& address,
                  const char* failed_status) {
  // A failed refresh is not fatal: the caller downloads anyway after the status and a two-second
  // pause.
  if (channel.RefreshCache(address)) return;
  channel.ui().Status(failed_status);
  channel.Pause(kRefreshFailedPauseMs);
}

// Refresh, download to the ".dat" file and read it. None when the download
// failed ("Letöltés sikertelen" shown).
std::optional<std::vector<std::string>> DownloadList(
    DownloadChannel& channel, const std::string& address,
    const std::filesystem::path& work_file, const char* refresh_failed_status,
    int pause_after_ms) {
  RefreshOrSay(channel, address, refresh_failed_status);
  const std::filesystem::path file = CompanionFile(work_file, ".dat");
  if (!channel.DownloadFile(address, file)) {
    channel.ui().Status(kDownloadFailedText);
    return std::nullopt;
  }
  channel.ui().Status(kDownloadSucceededText);
  // The category list passes a 100 ms pause; the practice list passes 0 to skip it.
  if (pause_after_ms > 0) channel.Pause(pause_after_ms);
  return TakeListLines(file);
}

}  // namespace

std::string CategoryListAddress(const StoredEndpoints& endpoints) {
  // Catalogue "X" gives "X27", so the version file is "X270".
  return DescrambleAddress(endpoints.catalogue) + "27";
}

std::string VersionFileAddress(const StoredEndpoints& endpoints) {
  return CategoryListAddress(endpoints) + "0";
}

std::string PracticeListAddress(const StoredEndpoints& endpoints,
                                TextLanguage language) {
  return DescrambleAddress(endpoints.catalogue) + PracticeListSuffix(language);
}

std::string PracticeTextAddress(const StoredEndpoints& endpoints,
                                TextLanguage language, int text_number) {
  return TextPackageAddress(DescrambleAddress(endpoints.text),
                            LanguageLetter(language), text_number);
}

std::string CompetitionTextAddress(const StoredEndpoints& endpoints,
                                   TextLanguage language) {
  return TextPackageAddress(DescrambleAddress(endpoints.text),
                            kCompetitionLetter,
                            CompetitionTextNumber(language));
}

CategoryListFetch FetchCategoryList(DownloadChannel& channel,
                                    const StoredEndpoints& endpoints,
                                    const std::filesystem::path& work_file) {
  CategoryListFetch fetch;
  const std::optional<std::vector<std::string>> lines =
      DownloadList(channel, CategoryListAddress(endpoints), work_file,
                   kCategoryRefreshFailedText, kCategoryListPauseMs);
  // The default kDownloadFailed is returned, and DownloadList has already shown its status.
  if (!lines) return fetch;
  fetch.table = ParseCategoryList(*lines);
  // A list whose first line is invalid parses to nothing and counts as empty, even when later
  // lines are well formed.
  if (fetch.table.empty()) {
    channel.ui().Status(kListEmptyText);
    fetch.outcome = FetchOutcome::kListEmpty;
    return fetch;
  }
  fetch.outcome = FetchOutcome::kOk;
  return fetch;
}

std::optional<std::vector<std::string>> FetchVersionFile(
    DownloadChannel& channel, const StoredEndpoints& endpoints,
    const std::filesystem::path& work_file) {
  const std::string address = VersionFileAddress(endpoints);
  RefreshOrSay(channel, address, kRefreshFailedText);
  const std::filesystem::path file = CompanionFile(work_file, ".dat");
  // Unlike DownloadList, this shows no success or failure status and makes no pause;
  // RunVersionCheck relies on this to stay silent.
  if (!channel.DownloadFile(address, file)) return std::nullopt;
  return TakeListLines(file);
}

void RunVersionCheck(DownloadChannel& channel, const StoredEndpoints& endpoints,
                     const std::filesystem::path& work_file,
                     std::string_view program_version) {
  // Shown before the download, so on failure this status stays as the last one.
  channel.ui().Status(kVersionCheckText);
  const std::optional<std::vector<std::string>> lines =
      FetchVersionFile(channel, endpoints, work_file);
  if (!lines) return;
  const VersionCheck check = CheckVersion(*lines, program_version);
  channel.ui().Status(check.status);
  if (check.warning) channel.ui().Box(BoxKind::kWarning, *check.warning);
}

PracticeListFetch FetchPracticeList(DownloadChannel& channel,
                                    const StoredEndpoints& endpoints,
                                    const std::filesystem::path& work_file,
                                    TextLanguage language) {
  PracticeListFetch fetch;
  const std::optional<std::vector<std::string>> lines =
      DownloadList(channel, PracticeListAddress(endpoints, language), work_file,
                   kRefreshFailedText, 0);
  if (!lines) return fetch;
  fetch.list = ParsePracticeList(*lines);
  // Empty titles are kept in the list. A list of only empty lines is therefore non-empty but shows
  // nothing, and it counts as empty.
  if (fetch.list.ShownTitles().empty()) {
    channel.ui().Status(kListEmptyText);
    fetch.outcome = FetchOutcome::kListEmpty;
    return fetch;
  }
  fetch.outcome = FetchOutcome::kOk;
  return fetch;
}

CopyTextFetch FetchCopyTextPackage(DownloadChannel& channel,
                                   const std::string& address,
                                   const std::filesystem::path& work_file) {
  CopyTextFetch fetch;
  RefreshOrSay(channel, address, kRefreshFailedText);
  const std::filesystem::path package = CompanionFile(work_file, ".bin");
  const std::filesystem::path inflated = CompanionFile(work_file, ".kzb");
  if (!channel.DownloadFile(address, package)) {
    channel.ui().Status(kDownloadFailedText);
    return fetch;
  }
  channel.ui().Status(kDownloadSucceededText);
  // An unpack failure removes both companions and keeps the channel's error text as the damage.
  Expected<PackageContent> content = channel.UnpackPackage(package, inflated);
  if (!content) {
    RemoveIfPresent(package);
    RemoveIfPresent(inflated);
    fetch.outcome = FetchOutcome::kPackageDamaged;
    fetch.damage = content.error();
    return fetch;
  }
  // A package that unpacks but fails IsSoundPackage is damaged too; the damage text names both the
  // check line and the checksum.
  if (!IsSoundPackage(PackageKind::kCopyText, *content)) {
    fetch.outcome = FetchOutcome::kPackageDamaged;
    fetch.damage = "the check line " + content->check_line +
                   " is not the checksum " + std::to_string(content->checksum);
    return fetch;
  }
  fetch.outcome = FetchOutcome::kOk;
  // Only a sound package reaches here, so the payload is set only with kOk.
  fetch.payload = UsablePayload(PackageKind::kCopyText, *content);
  return fetch;
}

}  // namespace billora
