/*
 * Wraps an HttpSession, a Waiter and the ChannelUi into the download steps the online features
 * use: dialing with status texts, cache refresh, whole-body downloads written through a ".part"
 * file, and unpacking of zlib packages into lines. Every request goes through Fetch, which hands
 * FetchNow a callback that calls the waiter's Yield. UnpackPackage expects the file that
 * DownloadFile wrote and removes it once decoded.
 */
#include "engine/online/download_channel.h"

#include <fstream>
#include <system_error>

#include "engine/online/channel_texts.h"
#include "engine/online/zlib_stream.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

Expected<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // An unopenable file and a read error give different messages, and both name the path.
  if (!in) {
    return Expected<std::string>::Failure(kPackageCannotOpen +
                                          PathText(file.string()));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  if (in.bad()) {
    return Expected<std::string>::Failure(kPackageCannotRead +
                                          PathText(file.string()));
  }
  return bytes;
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // A file that fails to open makes the write a no-op and the stream false, so false covers both
  // open and write failures.
  return static_cast<bool>(out);
}

void RemoveIfPresent(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

std::filesystem::path CompanionFile(const std::filesystem::path& work_file,
                                    std::string_view extension) {
  std::filesystem::path file = work_file;
  // For example "Temp.RTF" with ".dat" gives "Temp.dat" in the same folder.
  file.replace_extension(std::string(extension));
  return file;
}

DownloadChannel::DownloadChannel(HttpSession& session, const Waiter& waiter,
                                 ChannelUi ui)
    : session_(session), waiter_(waiter), ui_(std::move(ui)) {}

bool DownloadChannel::ConnectInternet(InternetDial& dial) {
  ui_.Status(kConnectingText);
  ui_.Busy(true);
  // In the worst case the waits are 200, 1000, 1000, 1000 and 2500 ms, 5.7 s in all, with up to
  // five dials. Each loop step is skipped once the connection is up.
  if (!dial.Connected()) dial.Dial();
  Pause(200);
  if (dial.Connected()) {
    ui_.Status(kConnectedText);
  } else {
    ui_.Status(kConnectingText4);
    Pause(1000);
    dial.Dial();
  }
  struct Attempt {
    const char* status;
    int wait_ms;
  };
  for (const Attempt attempt :
       {Attempt{kConnectingText6, 1000}, Attempt{kConnectingText8, 1000},
        Attempt{kConnectingText10, 2500}}) {
    if (dial.Connected()) break;
    ui_.Status(attempt.status);
    Pause(attempt.wait_ms);
    dial.Dial();
  }
  const bool connected = dial.Connected();
  ui_.Status(connected ? kConnectedText : kCheckConnectionText);
  if (!connected) ui_.Box(BoxKind::kWarning, kNoConnectionMessage);
  ui_.Busy(false);
  return connected;
}

void DownloadChannel::Redial(InternetDial& dial, int step_ms) {
  if (dial.Connected()) dial.HangUp();
  dial.Dial();
  // With a step of 1000 this waits at most 10 s, and it dials again in each round while the
  // connection is still down.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (!dial.Connected()) dial.Dial();
    if (dial.Connected()) break;
    Pause(step_ms);
  }
}

HttpResponse DownloadChannel::Fetch(HttpRequest request) {
  return FetchNow(session_, std::move(request), [this] { waiter_.Yield(); });
}

bool DownloadChannel::RefreshCache(std::string_view address) {
  HttpRequest request;
  request.url = std::string(address);
  request.bypass_caches = true;
  request.discard_body = true;
  return Fetch(std::move(request)).succeeded();
}

bool DownloadChannel::DownloadFile(std::string_view address,
                                   const std::filesystem::path& file,
                                   bool past_caches) {
  HttpRequest request;
  request.url = std::string(address);
  request.bypass_caches = past_caches;
  const HttpResponse response = Fetch(std::move(request));
  if (!response.succeeded()) return false;
  std::filesystem::path partial = file;
  partial += ".part";
  if (!WriteWholeFile(partial, response.body)) {
    RemoveIfPresent(partial);
    return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  if (error) {
    RemoveIfPresent(partial);
    return false;
  }
  return true;
}

Expected<PackageContent> DownloadChannel::UnpackPackage(
    const std::filesystem::path& package,
    const std::filesystem::path& inflated) {
  Expected<std::string> compressed = ReadWholeFile(package);
  if (!compressed) return Expected<PackageContent>::Failure(compressed.error());
  Expected<std::string> text = InflateZlib(*compressed);
  if (!text) return Expected<PackageContent>::Failure(text.error());
  // The inflated file is only a way station, as the channel has always had
  // it; the lines are read from memory.
  WriteWholeFile(inflated, *text);
  // Both files are removed only after decoding; each early return above leaves them in place.
  PackageContent content = DecodePackageText(*text);
  RemoveIfPresent(inflated);
  RemoveIfPresent(package);
  return content;
}

}  // namespace billora
