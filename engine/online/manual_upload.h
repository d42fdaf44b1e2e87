#pragma once
// The manual upload of a stored work package: what the package's name says
// about the work, the receipts that limit it to two uploads per work, the
// size check, the preview and the message, and the send through an upload
// page. Also the upload-error logs left next to the packages. Texts and
// path texts are CP1250.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/download_channel.h"
#include "engine/online/form_browser.h"
#include "engine/online/internet_dial.h"
#include "engine/online/online_settings.h"
#include "engine/online/upload_channel.h"

namespace billora {

// The size limits of a package sent by hand, in bytes.
inline constexpr std::uintmax_t kManualPackageMinBytes = 200;
inline constexpr std::uintmax_t kManualPackageMaxBytes = 30000;

struct ManualUploadTarget {
  bool competition = false;
  std::string upload_id;

  friend bool operator==(const ManualUploadTarget&,
                         const ManualUploadTarget&) = default;
};

// A path holding "-GY-" is a practice work, "GY-" + the 8 characters after
// its first "-GY-"; any other is a competition work, the 6 characters after
// the character that stands 10 before the end ("-" + ID + ".BIN").
ManualUploadTarget ManualUploadTargetOf(std::string_view path_text);

// The ID with its characters in reverse order.
std::string ReversedUploadId(std::string_view upload_id);

// DataRoot + the reversed ID + `extension` (".dat" after the first manual
// upload, ".bak" after a repeated one); empty when the ID could lead out of
// the folder.
std::filesystem::path ManualReceiptFile(const std::filesystem::path& data_root,
                                        std::string_view upload_id,
                                        std::string_view extension);

// The first line of a receipt; empty when it cannot be read.
std::string ReceiptFirstLine(const std::filesystem::path& receipt);

// The size warning for a package outside 200..30000 bytes (its size in
// kilobytes, rounded up); nothing for a package of a fitting size.
std::optional<std::string> PackageSizeWarning(std::uintmax_t size);

// The preview: the lines from the 2nd on, each with CR LF, up to the 17th
// line, or up to the 4th line after the one holding "Dolgozat befejezve:",
// or to the end, whichever comes first; then "....".
std::string ManualUploadPreview(const std::vector<std::string>& lines);

struct ManualUploadPackage {
  std::vector<std::string> lines;  // de-scrambled
  std::string name;                // the last line
  std::string preview;
  std::string message;  // the lines, each with CR LF
};

// Reads and unpacks a package. A package that does not inflate gives the
// error text of the general error box.
Expected<ManualUploadPackage> UnpackManualUpload(
    const std::filesystem::path& package);

// The repeat question for a work whose ".dat" receipt exists.
std::string RepeatUploadQuestion(std::string_view upload_id,
                                 std::string_view receipt_time,
                                 std::string_view path_text);

// The preview's warning for a work uploaded by hand twice already.
std::string UploadedTwiceWarning(std::string_view upload_id);

// The "Feltöltés" of the package browser refuses anything else.
bool IsUploadCandidate(std::string_view type_name,
                       std::string_view modified_text,
                       std::string_view today_short_date,
                       std::string_view yesterday_short_date);

enum class ManualSendResult {
  kNotSent,       // no connection, probe or page: nothing was submitted
  kConfirmed,     // the answer held the confirmation marker
  kNotConfirmed,  // submitted, the marker did not come
};

struct ManualSendRequest {
  bool competition = false;  // picks the upload page
  std::string name;          // the package's last line
  std::string message;
  int successful_uploads = 0;  // picks the probe
  // The contestant's upload key (online/upload_proof.h) for a competition
  // work: the "proof" field then proves the name and message sent.
  std::string upload_key;
  // Written once the answer has been read, confirmed or not; none when
  // empty.
  std::filesystem::path receipt;
  std::function<std::string()> now_text;
};

// Sends a package by hand through the upload page, with the steps of the
// result upload: "-" + the name as "name", kManualUploadEmail as "email",
// and for a competition work with a key the proof.
class ManualUpload {
 public:
  ManualUpload(UploadChannel& uploads, DownloadChannel& channel,
               FormBrowser& browser, InternetDial& dial,
               const OnlineSettings& settings, UploadEnvironment environment);

  ManualSendResult Send(const ManualSendRequest& request);

  // Why the upload page or the answer to the form could not be had or read
  // (no server, a page too large…), after a Send that was not confirmed;
  // empty when the browser knows no reason.
  const std::string& page_error() const { return page_error_; }

 private:
  UploadChannel& uploads_;
  DownloadChannel& channel_;
  FormBrowser& browser_;
  InternetDial& dial_;
  const OnlineSettings& settings_;
  UploadEnvironment environment_;
  std::string page_error_;
};

// The box that says why the upload page failed: `reason` is page_error().
std::string UploadPageErrorMessage(std::string_view reason);

// The names of the ".txt" files in `folder` that hold "_Hiba-", from the
// last in name order to the first.
std::vector<std::filesystem::path> UploadErrorLogNames(
    const std::filesystem::path& folder);

// Removes the error logs of `folder` that the upload `upload_id` left when
// it failed ("…-<upload_id>.txt"): once it got through they tell of nothing.
void RemoveUploadErrorLogs(const std::filesystem::path& folder,
                           std::string_view upload_id);

// The error list's box: none found (information) or how many (warning).
std::string NoErrorLogMessage(std::string_view location);
std::string ErrorLogCountMessage(std::string_view location, std::size_t count);

}  // namespace billora
