#pragma once
// The downloads of a copy-text writing over the download channel: the
// category list, the version file, a language's practice list and the
// copy-text package. Each shows its progress in the status panel and waits
// as the download command always has; the caller shows the boxes and
// decides what comes next from the outcome. Lists are plain CP1250 text
// downloaded to the work file's ".dat" companion, which is deleted once
// read; a package goes to the ".bin" companion and is inflated through the
// ".kzb" one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/online/copy_text_catalogue.h"
#include "engine/online/download_channel.h"
#include "engine/online/endpoints.h"

namespace billora {

enum class FetchOutcome {
  kOk,
  kDownloadFailed,  // status "Letöltés sikertelen"
  kListEmpty,       // status "Lista letöltése sikertelen"
  kPackageDamaged,  // the caller shows the error box kDamagedFileMessage
};

// The resources of the plain catalogue and text addresses
// (DescrambleAddress of the stored ones).
std::string CategoryListAddress(const StoredEndpoints& endpoints);
std::string VersionFileAddress(const StoredEndpoints& endpoints);
std::string PracticeListAddress(const StoredEndpoints& endpoints,
                                TextLanguage language);
std::string PracticeTextAddress(const StoredEndpoints& endpoints,
                                TextLanguage language, int text_number);
std::string CompetitionTextAddress(const StoredEndpoints& endpoints,
                                   TextLanguage language);

struct CategoryListFetch {
  FetchOutcome outcome = FetchOutcome::kDownloadFailed;
  CategoryTable table;  // never empty with kOk
};

// A list without a single valid category is empty too: the form has no
// writing time to offer.
CategoryListFetch FetchCategoryList(DownloadChannel& channel,
                                    const StoredEndpoints& endpoints,
                                    const std::filesystem::path& work_file);

// The version file's lines, or none when its download failed (no status).
std::optional<std::vector<std::string>> FetchVersionFile(
    DownloadChannel& channel, const StoredEndpoints& endpoints,
    const std::filesystem::path& work_file);

// The whole version check: its status, the download and, when the versions
// differ, the status and warning box of CheckVersion. Silent when the
// download fails; never stops the download command.
void RunVersionCheck(DownloadChannel& channel, const StoredEndpoints& endpoints,
                     const std::filesystem::path& work_file,
                     std::string_view program_version = "2.8.2");

struct PracticeListFetch {
  FetchOutcome outcome = FetchOutcome::kDownloadFailed;
  PracticeList list;  // at least one shown title with kOk
};

PracticeListFetch FetchPracticeList(DownloadChannel& channel,
                                    const StoredEndpoints& endpoints,
                                    const std::filesystem::path& work_file,
                                    TextLanguage language);

struct CopyTextFetch {
  FetchOutcome outcome = FetchOutcome::kDownloadFailed;
  std::vector<std::string> payload;  // the text's lines, with kOk
  std::string damage;  // why the package is damaged (UTF-8, for a log)
};

// `address`: PracticeTextAddress or CompetitionTextAddress. A package that
// does not inflate (an error page, a cut-off file) or whose check line is a
// number other than its checksum is damaged; its files are removed.
CopyTextFetch FetchCopyTextPackage(DownloadChannel& channel,
                                   const std::string& address,
                                   const std::filesystem::path& work_file);

}  // namespace billora
