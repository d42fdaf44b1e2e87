#pragma once
// Sending results through the servers' upload pages: load the page, fill in
// "email", "name" and "message" of its first form, submit it and look for
// the confirmation marker in the answer. SendFile carries the result
// uploads after a writing, SendFile3 the test upload before one.
//
// An upload page's answer to an accepted submission must contain
// kConfirmationMarker in its body text.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/online/download_channel.h"
#include "engine/online/form_browser.h"
#include "engine/online/internet_dial.h"
#include "engine/online/online_settings.h"

namespace billora {

inline constexpr char kConfirmationMarker[] = "BILLORA-FELTOLTES-RENDBEN";

// The "email" values of the uploads, which name the kind of upload rather
// than a person.
inline constexpr char kTestUploadEmail[] = "teszt@billora.invalid";
inline constexpr char kPracticeSenderEmail[] = "gyakorlas@billora.invalid";
inline constexpr char kCompetitionSenderEmail[] = "verseny@billora.invalid";
inline constexpr char kManualUploadEmail[] = "kezi@billora.invalid";

// The longest name the forms get.
inline constexpr std::size_t kUploadNameLength = 50;

// The program-wide values the uploads read and write.
struct UploadState {
  bool competition_mode = false;  // CompetitionMode
  int successful_uploads = 0;     // of this writing; picks the probe
  bool upload_confirmed = false;  // UploadConfirmed
  std::string upload_id;          // UploadId
  // The signed-in contestant's upload key (DeriveUploadKey of
  // online/upload_proof.h), raw bytes; empty outside a competition. A
  // competition upload sends UploadProof under it in the "proof" field.
  std::string upload_key;
};

struct UploadEnvironment {
  std::string catalogue_address;    // plain CatalogueAddress
  std::filesystem::path work_file;  // WorkFile: the probe goes to ".tmp"
  std::filesystem::path data_root;  // DataRoot: upload receipts
};

struct UploadHooks {
  // The competition's 30-second idle timer off (false) or on (true).
  std::function<void(bool)> set_idle_timer;
  // The whole text of the editor, CP1250 with CR LF.
  std::function<std::string()> editor_text;
  // The system's default date-time text of this moment.
  std::function<std::string()> now_text;
};

// The probe resource of an upload: the catalogue address with the
// extension ".txtaa", ".txtnn" after one successful upload of the writing,
// ".txtff" after two, ".txtaa" again after more.
std::string ProbeAddress(std::string_view catalogue_address,
                         int successful_uploads);

// A name starting with "_" is the short upload.
bool IsShortUpload(std::string_view name);

// DataRoot + UploadId + ".dat"; empty when the ID could lead out of the
// folder (a path separator, "." or "..", a drive colon).
std::filesystem::path UploadReceiptFile(const std::filesystem::path& data_root,
                                        std::string_view upload_id);

class UploadChannel {
 public:
  UploadChannel(DownloadChannel& channel, FormBrowser& browser,
                InternetDial& dial, const OnlineSettings& settings,
                UploadEnvironment environment, UploadHooks hooks);

  // A result upload. `package` may be empty (then `message` is sent); a
  // package that has gone sends `message` + " fájl nem elérhetŐ"; a name
  // without ")-" sends the editor's text; otherwise the de-scrambled
  // package. True when the server confirmed; a confirmed full upload writes
  // its receipt and sets UploadConfirmed. In CompetitionMode with an upload
  // key, the form's "proof" field gets the proof of the name and message
  // sent; a practice upload carries none.
  bool SendFile(UploadState& state, std::string_view email,
                std::string_view name, std::string_view message,
                const std::filesystem::path& package);

  // The test upload to the test upload page.
  bool SendFile3(std::string_view name, std::string_view message);

  // Loads the page and waits for it, in 100 ms steps, about 10 s at most.
  bool WaitForPage(std::string_view address);

  // Whether the page that answered the last submission holds the marker.
  bool AnswerConfirmed() const;

  // The channel whose window and waits the uploads use.
  const DownloadChannel& download_channel() const { return channel_; }

 private:
  void IdleTimer(bool on) const;
  void Submit();
  // Fills the three fields; returns the name as sent (SetNoEkezet, 50).
  std::string Fill(std::string_view email, std::string_view name,
                   std::string_view message);

  DownloadChannel& channel_;
  FormBrowser& browser_;
  InternetDial& dial_;
  const OnlineSettings& settings_;
  UploadEnvironment environment_;
  UploadHooks hooks_;
};

}  // namespace billora
