/*
 * Drives form uploads through the shared browser. SendFile dials, fetches a probe into the work
 * file's .tmp companion, loads the mode's upload page, builds the message, fills and submits the
 * first form and checks the answer twice. SendFile3 does the same on the test page without dialing
 * or probing. WaitForPage, Submit and AnswerConfirmed share the browser's page-loaded flag, which
 * is cleared before each navigation and submission, so only a page arriving afterwards counts as
 * the answer.
 */
#include "engine/online/upload_channel.h"

#include <fstream>

#include "engine/online/channel_texts.h"
#include "engine/online/no_ekezet.h"
#include "engine/online/upload_message.h"
#include "engine/online/upload_proof.h"
#include "engine/online/upload_texts.h"
#include "engine/online/url.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// A file that cannot be opened gives a failure naming the path; an opened file is read whole in
// binary.
Expected<std::string> ReadPackageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return Expected<std::string>::Failure(kPackageCannotOpen +
                                          PathText(file.string()));
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

}  // namespace

std::string ProbeAddress(std::string_view catalogue_address,
                         int successful_uploads) {
  // Example: 0 or 3 uploads give .txtaa, 1 gives .txtnn and 2 gives .txtff.
  const char* extension = successful_uploads == 1   ? ".txtnn"
                          : successful_uploads == 2 ? ".txtff"
                                                    : ".txtaa";
  return ReplaceAddressExtension(catalogue_address, extension);
}

bool IsShortUpload(std::string_view name) {
  return !name.empty() && name.front() == '_';
}

std::filesystem::path UploadReceiptFile(const std::filesystem::path& data_root,
                                        std::string_view upload_id) {
  // The explicit length 4 includes the NUL in the searched set; a view built from the literal
  // alone would stop before it.
  if (upload_id.empty() || upload_id == "." || upload_id == ".." ||
      upload_id.find_first_of(std::string_view("/\\:\0", 4)) !=
          std::string_view::npos) {
    return {};
  }
  return data_root / (std::string(upload_id) + ".dat");
}

UploadChannel::UploadChannel(DownloadChannel& channel, FormBrowser& browser,
                             InternetDial& dial, const OnlineSettings& settings,
                             UploadEnvironment environment, UploadHooks hooks)
    : channel_(channel),
      browser_(browser),
      dial_(dial),
      settings_(settings),
      environment_(std::move(environment)),
      hooks_(std::move(hooks)) {}

void UploadChannel::IdleTimer(bool on) const {
  if (hooks_.set_idle_timer) hooks_.set_idle_timer(on);
}

bool UploadChannel::WaitForPage(std::string_view address) {
  browser_.ClearPageLoaded();
  browser_.Navigate(address);
  // At most 100 steps of 100 ms; a navigation failure ends the wait at once.
  for (int step = 0; step < 100 && !browser_.page_loaded(); ++step) {
    if (browser_.navigation_failed()) return false;
    channel_.Pause(100);
  }
  // A page that comes later must not turn up in the middle of the next step.
  if (!browser_.page_loaded()) browser_.Stop();
  return browser_.page_loaded();
}

bool UploadChannel::AnswerConfirmed() const {
  // Only a page that arrived after the submission is the answer: the upload
  // page itself must never pass for one, whatever it shows.
  if (!browser_.page_loaded()) return false;
  std::string text = browser_.BodyInnerText();
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  // The trim rejects only blank text; the marker may then stand anywhere in the body.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  return text.find(kConfirmationMarker) != std::string::npos;
}

void UploadChannel::Submit() {
  // A form that cannot be submitted leaves the upload page in place; it
  // must not count as loaded, or it would be read as the answer.
  browser_.ClearPageLoaded();
  browser_.WebFormSubmit(0);
}

std::string UploadChannel::Fill(std::string_view email, std::string_view name,
                                std::string_view message) {
  // The form gets the name after SetNoEkezet with the 50-character limit, and this same text is
  // what the proof must cover.
  std::string sent_name = SetNoEkezet(name, kUploadNameLength);
  browser_.WebFormSetFieldValue(0, email, "email");
  browser_.WebFormSetFieldValue(0, sent_name, "name");
  browser_.WebFormSetFieldValue(0, message, "message");
  return sent_name;
}

bool UploadChannel::SendFile(UploadState& state, std::string_view email,
                             std::string_view name, std::string_view message,
                             const std::filesystem::path& package) {
  const ChannelUi& ui = channel_.ui();
  const bool short_upload = IsShortUpload(name);
  ui.Busy(true);
  IdleTimer(false);
  ui.Status(kConnectingServerText);
  dial_.Dial();
  // With the first call, up to 21 dial attempts before giving up.
  for (int attempt = 0; attempt < 20 && !dial_.Connected(); ++attempt) {
    dial_.Dial();
  }
  if (!dial_.Connected()) {
    ui.Busy(false);
    return false;
  }

  const std::string probe =
      ProbeAddress(environment_.catalogue_address, state.successful_uploads);
  // A failed cache refresh only adds a 2 s delay; the probe download below decides whether to go
  // on.
  if (!channel_.RefreshCache(probe)) {
    ui.Status(kRefreshFailedText);
    channel_.Pause(2000);
  }
  if (!channel_.DownloadFile(probe,
                             CompanionFile(environment_.work_file, ".tmp"))) {
    ui.Busy(false);
    return false;
  }

  const std::string& page = state.competition_mode
                                ? settings_.CompetitionUploadPage()
                                : settings_.PracticeUploadPage();
  if (!WaitForPage(page) || !dial_.Connected()) {
    ui.Busy(false);
    return false;
  }
  ui.Status(kPageLoadedText);

  std::string text;
  // Branch order matters: a missing package is tested before the empty case, and a name without
  // ")-" sends the editor's text even when a package exists.
  if (!package.empty() && !std::filesystem::exists(package)) {
    text = std::string(message) + kFileMissingSuffix;
  } else if (package.empty()) {
    text = std::string(message);
  } else if (name.find(")-") == std::string_view::npos) {
    text = hooks_.editor_text ? hooks_.editor_text() : std::string();
  } else {
    Expected<std::string> bytes = ReadPackageFile(package);
    Expected<std::vector<std::string>> lines =
        bytes ? DescramblePackageLines(*bytes)
              : Expected<std::vector<std::string>>::Failure(bytes.error());
    if (!lines) {
      ui.Busy(false);
      ui.Box(BoxKind::kError, std::string(kUnpackErrorPrefix) + lines.error());
      return false;
    }
    text = UploadMessageText(*lines, short_upload);
  }

  channel_.Pause(500);
  const std::string sent_name = Fill(email, name, text);
  // The proof is computed over the UTF-8 forms of exactly the values Fill set, so any later change
  // to the name or text would make it not match.
  if (state.competition_mode && !state.upload_key.empty()) {
    // The proof covers the values as the form posts them: UTF-8.
    browser_.WebFormSetFieldValue(
        0,
        UploadProof(state.upload_key, Cp1250ToUtf8(sent_name),
                    Cp1250ToUtf8(text)),
        kUploadProofField);
  }
  ui.Status(kUploadingText);
  channel_.Pause(500);
  // A full upload waits an extra 500 ms before submitting.
  if (!short_upload) channel_.Pause(500);
  Submit();
  channel_.Pause(1500);
  ui.Busy(false);

  // The answer is checked 1.5 s after submission and again 3 s later. Only a second miss counts as
  // a failure.
  if (AnswerConfirmed()) {
    ui.Status(kUploadOkFirstText);
  } else {
    channel_.Pause(3000);
    if (AnswerConfirmed()) {
      ui.Status(kUploadOkSecondText);
    } else {
      ui.Status(kUploadFailedText);
      channel_.Pause(500);
      if (state.competition_mode) IdleTimer(true);
      // A failed answer clears upload_confirmed even if an earlier full upload had set it.
      state.upload_confirmed = false;
      return false;
    }
  }

  channel_.Pause(500);
  channel_.Pause(100);
  if (state.competition_mode) IdleTimer(true);
  if (short_upload) {
    ui.Status(kShortUploadSentText);
  } else {
    // Only a full upload writes a receipt. An ID that UploadReceiptFile rejects writes none, but
    // the upload still confirms.
    const std::filesystem::path receipt =
        UploadReceiptFile(environment_.data_root, state.upload_id);
    if (!receipt.empty()) {
      std::ofstream out(receipt, std::ios::binary | std::ios::trunc);
      out << (hooks_.now_text ? hooks_.now_text() : std::string()) << "\r\n";
    }
    state.upload_confirmed = true;
  }
  channel_.Pause(100);
  return true;
}

// Unlike SendFile, there is no dial, probe, package or proof, and the fixed test email is sent.
bool UploadChannel::SendFile3(std::string_view name, std::string_view message) {
  const ChannelUi& ui = channel_.ui();
  ui.Busy(true);
  IdleTimer(false);
  ui.Status(kTestConnectingText);
  if (!WaitForPage(settings_.TestUploadPage())) {
    ui.Busy(false);
    ui.Status(kTestPageFailedText);
    return false;
  }
  ui.Status(kTestPageLoadedText);
  channel_.Pause(500);
  Fill(kTestUploadEmail, name, message);
  ui.Status(kTestUploadingText);
  Submit();
  channel_.Pause(1500);

  // The same two checks as SendFile, 1.5 s and then 3 s after submitting.
  bool confirmed = AnswerConfirmed();
  if (!confirmed) {
    channel_.Pause(3000);
    confirmed = AnswerConfirmed();
  }
  ui.Status(confirmed ? kTestUploadOkText : kTestUploadFailedText);
  channel_.Pause(500);
  ui.Busy(false);
  return confirmed;
}

}  // namespace billora
