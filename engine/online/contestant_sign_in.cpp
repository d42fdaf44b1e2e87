#include "engine/online/contestant_sign_in.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/online/channel_texts.h"
#include "engine/online/contestant_list.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/online/copy_text_texts.h"
#include "engine/online/package_soundness.h"
#include "engine/online/upload_proof.h"
#include "engine/online/url.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

constexpr int kConnectPauseMs = 500;
constexpr int kRefreshFailedPauseMs = 3000;
constexpr int kNotAdmittedPauseMs = 10;
constexpr int kMarkerPauseMs = 100;
constexpr int kRefusalPauseMs = 2000;
// A server marker of up to this many bytes is an empty answer, not a mark.
constexpr std::uintmax_t kMarkerEmptyBytes = 5;

void RemoveIfPresent(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

bool IsFolder(const fs::path& folder) {
  std::error_code ignored;
  return !folder.empty() && fs::is_directory(folder, ignored);
}

bool MarkerIn(const fs::path& folder, const fs::path& name) {
  std::error_code ignored;
  return IsFolder(folder) && fs::exists(folder / name, ignored);
}

void EnableCancel(const ContestantSignInHooks& hooks) {
  if (hooks.enable_cancel) hooks.enable_cancel();
}

ContestantSignInResult Outcome(ContestantSignInOutcome outcome,
                               SignInField focus = SignInField::kNone) {
  ContestantSignInResult result;
  result.outcome = outcome;
  result.focus = focus;
  return result;
}

// The payload of a downloaded package of the list; otherwise the outcome
// that ends the sign-in.
std::optional<ContestantSignInOutcome> UnpackListPackage(
    DownloadChannel& channel, const ContestantSignInInput& input,
    const ContestantSignInHooks& hooks, std::vector<std::string>& payload) {
  const fs::path package = CompanionFile(input.work_file, ".dat");
  const fs::path inflated = CompanionFile(input.work_file, ".kzb");
  Expected<PackageContent> content = channel.UnpackPackage(package, inflated);
  // A list that does not even inflate is as damaged as one whose checksum
  // is wrong; its files go too, so that nothing stale is read later.
  if (!content) {
    RemoveIfPresent(package);
    RemoveIfPresent(inflated);
  }
  if (!content || !IsSoundPackage(PackageKind::kContestantList, *content)) {
    channel.ui().Busy(false);
    EnableCancel(hooks);
    channel.ui().Box(BoxKind::kError, kDamagedFileMessage);
    return ContestantSignInOutcome::kListDamaged;
  }
  payload = UsablePayload(PackageKind::kContestantList, *content);
  return std::nullopt;
}

std::optional<ContestantSignInOutcome> ListDownloadFailed(
    DownloadChannel& channel, const ContestantSignInHooks& hooks) {
  channel.ui().Status(kListDownloadFailedText);
  channel.ui().Busy(false);
  EnableCancel(hooks);
  return ContestantSignInOutcome::kListDownloadFailed;
}

// Fills `payload` with the lines of the list's bucket that holds the ID:
// the index says how the list is cut, and only that bucket is downloaded
// (a national list is megabytes, a bucket about a kilobyte). Otherwise the
// outcome that ends the sign-in.
std::optional<ContestantSignInOutcome> FetchContestantList(
    DownloadChannel& channel, const ContestantSignInInput& input,
    const ContestantSignInHooks& hooks, std::vector<std::string>& payload) {
  const std::string address = ContestantListAddress(input.catalogue_address);
  if (!channel.RefreshCache(address)) {
    channel.ui().Status(kRefreshFailedText);
    channel.Pause(kRefreshFailedPauseMs);
  }
  const fs::path package = CompanionFile(input.work_file, ".dat");
  if (!channel.DownloadFile(address, package)) {
    return ListDownloadFailed(channel, hooks);
  }
  channel.ui().Status(kListDownloadSucceededText);
  std::vector<std::string> index;
  if (const auto failed = UnpackListPackage(channel, input, hooks, index)) {
    return failed;
  }
  if (index.empty()) {
    channel.ui().Busy(false);
    EnableCancel(hooks);
    channel.ui().Status(kFileDownloadFailedText);
    return ContestantSignInOutcome::kListEmpty;
  }
  const std::optional<unsigned> bits = ParseContestantIndexLine(index.front());
  if (!bits) {
    channel.ui().Busy(false);
    EnableCancel(hooks);
    channel.ui().Box(BoxKind::kError, kDamagedFileMessage);
    return ContestantSignInOutcome::kListDamaged;
  }
  // One request past the caches instead of a refresh and a download: the
  // bucket is what every contestant of a national day fetches.
  if (!channel.DownloadFile(
          ContestantBucketAddress(input.catalogue_address, input.id, *bits),
          package, /*past_caches=*/true)) {
    return ListDownloadFailed(channel, hooks);
  }
  return UnpackListPackage(channel, input, hooks, payload);
}

void RunSlow(const ContestantSignInHooks& hooks,
             const std::function<void()>& work) {
  if (hooks.run_slow) {
    hooks.run_slow(work);
  } else {
    work();
  }
}

// The check could not be made: the dialog stays with its fields, for
// another try once memory has been freed.
ContestantSignInResult NoMemory(DownloadChannel& channel,
                                const ContestantSignInHooks& hooks) {
  channel.ui().Busy(false);
  channel.ui().Status(kNoMemoryText);
  if (hooks.set_caption) hooks.set_caption(kContestantDialogCaption);
  if (hooks.set_buttons_enabled) hooks.set_buttons_enabled(true);
  channel.ui().Box(BoxKind::kError, kNoMemoryMessage);
  return Outcome(ContestantSignInOutcome::kNoMemory, SignInField::kPassword);
}

// Asks the server whether the contestant has written; a failed download
// says no. Fails only when the connection does not come back.
std::optional<ContestantSignInOutcome> AskServerMarker(
    DownloadChannel& channel, InternetDial& dial,
    const ContestantSignInInput& input, bool& written) {
  written = false;
  if (dial.Connected()) dial.HangUp();
  dial.Dial();
  if (!channel.KapcsInt(dial)) {
    channel.ui().Busy(false);
    channel.ui().Status(kConnectionFaltersText);
    channel.ui().Box(BoxKind::kError, kConnectionFaltersMessage);
    return ContestantSignInOutcome::kConnectionFalters;
  }
  channel.ui().Status(kConnectedShortText);
  channel.ui().Busy(true);
  const std::string address =
      ServerMarkerAddress(input.marker_address, input.id);
  if (!channel.RefreshCache(address)) {
    channel.ui().Status(kMarkerRefreshFailedText);
    channel.Pause(kRefreshFailedPauseMs);
  }
  const fs::path file = CompanionFile(input.work_file, ".dat");
  if (channel.DownloadFile(address, file)) {
    channel.Pause(kMarkerPauseMs);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    written = !error && size > kMarkerEmptyBytes;
  }
  RemoveIfPresent(file);
  channel.Pause(kMarkerPauseMs);
  return std::nullopt;
}

}  // namespace

std::string ContestantListAddress(std::string_view catalogue_address) {
  return ReplaceAddressExtension(catalogue_address, ".dat27");
}

std::string ContestantBucketAddress(std::string_view catalogue_address,
                                    std::string_view id, unsigned bucket_bits) {
  return ReplaceAddressExtension(catalogue_address,
                                 ContestantBucketSuffix(id, bucket_bits));
}

std::string ServerMarkerAddress(std::string_view marker_address,
                                std::string_view id) {
  return std::string(marker_address) + std::string(id) + ".txt";
}

std::string LocalMarkerName(std::string_view id) {
  return std::string(id.rbegin(), id.rend()) + ".txt";
}

bool LocalMarkerExists(const ContestantSignInInput& input) {
  const fs::path name(Cp1250ToUtf8(LocalMarkerName(input.id)));
  fs::path personal = input.personal_folder;
  if (!IsFolder(personal)) personal = personal.parent_path();
  return MarkerIn(personal, name) || MarkerIn(input.data_root, name);
}

ContestantSignInResult ContestantSignIn(DownloadChannel& channel,
                                        InternetDial& dial, UploadState& state,
                                        const ContestantSignInInput& input,
                                        const ContestantSignInHooks& hooks) {
  using enum ContestantSignInOutcome;
  const std::string& id = input.id;
  const std::string& password = input.password;
  if (id.empty() || password.empty()) return Outcome(kEmptyField);
  if (id.size() != kContestantIdLength ||
      password.size() != kContestantPasswordLength) {
    channel.ui().Box(BoxKind::kWarning, kFieldLengthWarning);
    return Outcome(kWrongLength, id.size() == kContestantIdLength
                                     ? SignInField::kPassword
                                     : SignInField::kId);
  }

  if (hooks.set_buttons_enabled) hooks.set_buttons_enabled(false);
  channel.ui().Busy(true);
  if (hooks.set_caption) hooks.set_caption(kSignInWaitCaption);
  channel.Pause(kConnectPauseMs);
  channel.ui().Status(kConnectingText);
  channel.Pause(kConnectPauseMs);

  if (!channel.KapcsInt(dial)) {
    EnableCancel(hooks);
    channel.ui().Busy(false);
    return Outcome(kNoConnection);
  }
  channel.ui().Status(kConnectedShortText);
  // The list and the marker take a while on a slow line.
  channel.ui().Busy(true);

  std::vector<std::string> payload;
  if (const std::optional<ContestantSignInOutcome> failed =
          FetchContestantList(channel, input, hooks, payload)) {
    return Outcome(*failed);
  }

  // The password check costs about a second by design: under the hourglass,
  // with the window still painting.
  Expected<bool> admitted = false;
  RunSlow(hooks, [&] {
    admitted =
        ContestantPasswordMatches(payload, id, password, input.verifier_limits);
  });
  if (!admitted) {
    if (admitted.error_kind() == ErrorKind::kOutOfMemory) {
      return NoMemory(channel, hooks);
    }
    channel.ui().Busy(false);
    EnableCancel(hooks);
    channel.ui().Box(BoxKind::kError, kListRefusedMessage);
    return Outcome(kListRefused);
  }
  if (!*admitted) {
    channel.ui().Busy(false);
    channel.ui().Box(BoxKind::kError, kNotAdmittedMessage);
    channel.Pause(kNotAdmittedPauseMs);
    return Outcome(kNotAdmitted);
  }

  bool written = LocalMarkerExists(input);
  if (!written) {
    if (const std::optional<ContestantSignInOutcome> failed =
            AskServerMarker(channel, dial, input, written)) {
      return Outcome(*failed);
    }
  }
  if (written) {
    channel.ui().Busy(false);
    channel.ui().Box(BoxKind::kError,
                     "\r\n" + id + kAlreadyWrittenText + "\r\n");
    channel.ui().Status(id + kAlreadyWrittenText);
    channel.Pause(kRefusalPauseMs);
    return Outcome(kAlreadyWritten);
  }

  // The derivation takes about a second: still under the hourglass.
  std::string key;
  RunSlow(hooks, [&] { key = DeriveUploadKey(id, password); });
  // Without the key every upload would go without proof and be refused.
  if (key.empty()) return NoMemory(channel, hooks);
  state.upload_id = id;
  state.upload_key = std::move(key);
  channel.ui().Busy(false);
  return Outcome(kSignedIn);
}

}  // namespace billora
