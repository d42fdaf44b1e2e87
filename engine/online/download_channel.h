#pragma once
// The one channel every online feature reaches its servers through: bring
// the connection up, make caches fetch a fresh copy, download an address
// into a file, and turn a downloaded package back into plain lines.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/expected.h"
#include "engine/online/channel_ui.h"
#include "engine/online/http_session.h"
#include "engine/online/internet_dial.h"
#include "engine/online/package_codec.h"
#include "engine/online/wait.h"

namespace billora {

// The download files are named after the work file ("Temp.RTF") with
// another extension: ".dat" lists and packages, ".kzb" an inflated package,
// ".bin" a copy-text package, ".tmp" a probe download.
std::filesystem::path CompanionFile(const std::filesystem::path& work_file,
                                    std::string_view extension);

class DownloadChannel {
 public:
  DownloadChannel(HttpSession& session, const Waiter& waiter, ChannelUi ui);

  // Dials with escalating waits (200 ms, then 1, 1, 1 and 2.5 s) until the
  // connection is up; the warning box when it never comes.
  bool ConnectInternet(InternetDial& dial);
  // The contestant dialog's copy of ConnectInternet, on its own dial.
  bool KapcsInt(InternetDial& dial) { return ConnectInternet(dial); }

  // Hangs up and dials again, then polls up to 10 times, `step_ms` apart.
  void Redial(InternetDial& dial, int step_ms);

  void Pause(int ms) const { waiter_.Pause(ms); }

  // Fetches the address from the server itself, past every cache, and
  // throws the body away, so that a following DownloadFile of the same
  // address gets the current file. True when the server answered with
  // success.
  bool RefreshCache(std::string_view address);

  // Downloads the address into `file`: into a temporary file next to it
  // first, renamed over `file` only when the whole body arrived with a
  // success status. `past_caches` asks every cache on the way for a fresh
  // copy in the same request, where RefreshCache would fetch it twice.
  bool DownloadFile(std::string_view address, const std::filesystem::path& file,
                    bool past_caches = false);

  // Inflates `package` (through `inflated`), reads its lines and deletes
  // both files. A package that does not inflate is an error, and both files
  // are left in place.
  Expected<PackageContent> UnpackPackage(const std::filesystem::path& package,
                                         const std::filesystem::path& inflated);

  const ChannelUi& ui() const { return ui_; }
  const Waiter& waiter() const { return waiter_; }
  HttpSession& session() { return session_; }

 private:
  HttpResponse Fetch(HttpRequest request);

  HttpSession& session_;
  const Waiter& waiter_;
  ChannelUi ui_;
};

}  // namespace billora
