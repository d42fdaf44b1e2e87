#pragma once
// The contestant sign-in of a competition writing: the ID and password are
// checked against the contestant list, and a contestant who has already
// written (a marker on this machine or on the server) is refused. Status
// texts, the hourglass and the boxes go through the channel's window; the
// dialog's own buttons and caption through the hooks.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/online/contestant_list.h"
#include "engine/online/download_channel.h"
#include "engine/online/endpoints.h"
#include "engine/online/internet_dial.h"
#include "engine/online/upload_channel.h"

namespace billora {

inline constexpr std::size_t kContestantIdLength = 6;
inline constexpr std::size_t kContestantPasswordLength = 5;

struct ContestantSignInInput {
  std::string id;                         // Edit1, CP1250
  std::string password;                   // Edit2, CP1250
  std::string catalogue_address;          // plain CatalogueAddress
  std::string marker_address;             // plain MarkerAddress
  std::filesystem::path work_file;        // WorkFile: names the ".dat" file
  std::filesystem::path personal_folder;  // PersonalFolder; empty: unknown
  std::filesystem::path data_root;        // DataRoot
  // The costliest verifier the station agrees to check.
  VerifierLimits verifier_limits;
};

struct ContestantSignInHooks {
  // Both buttons of the dialog on (true) or off (false).
  std::function<void(bool)> set_buttons_enabled;
  // "Mégse" alone on again, so that the dialog can be left.
  std::function<void()> enable_cancel;
  std::function<void(std::string_view)> set_caption;
  // Runs the slow steps (the password check, the upload key: about a second
  // and 512 MiB each) so that the window keeps handling its events while
  // they run, and returns when they are done; empty runs them in place.
  std::function<void(const std::function<void()>&)> run_slow;
};

enum class SignInField { kNone, kId, kPassword };

enum class ContestantSignInOutcome {
  kSignedIn,
  kWrongLength,         // warning shown; the dialog stays open
  kEmptyField,          // closes at once
  kNoConnection,        // KapcsInt found none
  kListDownloadFailed,  // status "A lista letöltés sikertelen"
  kListDamaged,         // error box "A letöltött fájl sérült"
  kListEmpty,           // status "A fájl letöltése sikertelen"
  kListRefused,         // verifiers beyond VerifierLimits: error box
  kNotAdmitted,         // not on the list: error box
  kNoMemory,            // the check could not be made: the dialog stays
  kConnectionFalters,   // no connection again for the marker
  kAlreadyWritten,      // a marker: error box and status
};

struct ContestantSignInResult {
  ContestantSignInOutcome outcome = ContestantSignInOutcome::kEmptyField;
  // Where the focus goes after kWrongLength.
  SignInField focus = SignInField::kNone;

  bool signed_in() const {
    return outcome == ContestantSignInOutcome::kSignedIn;
  }
  // Every other outcome but kWrongLength and kNoMemory closes the dialog
  // not signed in; those two keep the fields for another try.
  bool closes() const {
    return outcome != ContestantSignInOutcome::kWrongLength &&
           outcome != ContestantSignInOutcome::kNoMemory;
  }
};

// The contestant list's index: the catalogue address with its extension
// replaced by ".dat27".
std::string ContestantListAddress(std::string_view catalogue_address);
// The bucket of the list that holds the line of `id` (contestant_list.h).
std::string ContestantBucketAddress(std::string_view catalogue_address,
                                    std::string_view id, unsigned bucket_bits);

// The server marker of a contestant: MarkerAddress + ID + ".txt".
std::string ServerMarkerAddress(std::string_view marker_address,
                                std::string_view id);

// The local marker's file name: the ID's characters in reverse order and
// ".txt".
std::string LocalMarkerName(std::string_view id);

// The folders a local marker is looked for in, in order: PersonalFolder
// (its parent when it is not a folder) when that exists, then DataRoot.
// A marker in either means written.
bool LocalMarkerExists(const ContestantSignInInput& input);

// "OK" of the contestant dialog. On success UploadId := the ID and the
// upload key is derived from the ID and password (the password itself is
// kept nowhere). The dial is the dialog's own.
ContestantSignInResult ContestantSignIn(DownloadChannel& channel,
                                        InternetDial& dial, UploadState& state,
                                        const ContestantSignInInput& input,
                                        const ContestantSignInHooks& hooks);

}  // namespace billora
