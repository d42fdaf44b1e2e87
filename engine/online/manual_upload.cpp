/*
 * Supports uploading a packaged work by hand. Helpers derive the upload ID from the package's
 * name, locate receipt files, check the package size, unpack the package into its lines, preview
 * and message, and build the texts shown to the user. ManualUpload::Send takes the upload in
 * order: it dials, refreshes and downloads the probe address, and waits for the upload page. It
 * then fills and submits the page's form through the FormBrowser, checks for the confirming answer
 * and, when given a receipt path, writes the time there. The error log helpers list and delete
 * .txt files whose names carry the error log mark.
 */
#include "engine/online/manual_upload.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/online/channel_texts.h"
#include "engine/online/manual_upload_texts.h"
#include "engine/online/no_ekezet.h"
#include "engine/online/upload_message.h"
#include "engine/online/upload_proof.h"
#include "engine/online/upload_texts.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// A practice package's name holds this mark, followed by its eight-character ID.
constexpr char kPracticeMark[] = "-GY-";
constexpr std::size_t kPracticeIdLength = 8;
constexpr std::size_t kCompetitionIdLength = 6;
// "-" + the ID + ".BIN" close the name of a competition package.
constexpr std::size_t kCompetitionIdFromEnd = 10;
constexpr std::size_t kPreviewLastLine = 17;
// The preview also stops four lines after a line holding the finish mark.
constexpr std::size_t kLinesAfterFinish = 4;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// With the practice mark, the ID is "GY-" followed by the 8 characters after the mark:
// "X-GY-ABCD1234.BIN" gives "GY-ABCD1234", and substr stops early on a shorter name. Any other
// name is a competition package, whose ID is the 6 characters starting 10 from the end:
// "Z-123456.BIN" gives "123456". A name of 10 characters or fewer leaves the ID empty.
ManualUploadTarget ManualUploadTargetOf(std::string_view path_text) {
  ManualUploadTarget target;
  const std::size_t mark = path_text.find(kPracticeMark);
  if (mark != std::string_view::npos) {
    target.upload_id =
        "GY-" + std::string(path_text.substr(mark + 4, kPracticeIdLength));
    return target;
  }
  target.competition = true;
  if (path_text.size() > kCompetitionIdFromEnd) {
    target.upload_id = std::string(path_text.substr(
        path_text.size() - kCompetitionIdFromEnd, kCompetitionIdLength));
  }
  return target;
}

std::string ReversedUploadId(std::string_view upload_id) {
  // Receipts are named by the ID reversed, "123456" becoming "654321".
  return std::string(upload_id.rbegin(), upload_id.rend());
}

std::filesystem::path ManualReceiptFile(const std::filesystem::path& data_root,
                                        std::string_view upload_id,
                                        std::string_view extension) {
  const std::filesystem::path dat =
      UploadReceiptFile(data_root, ReversedUploadId(upload_id));
  // When UploadReceiptFile gives no file for the reversed ID, the result is empty too. Otherwise
  // it is the reversed ID with the given extension, directly under data_root.
  if (dat.empty()) return {};
  return data_root / (ReversedUploadId(upload_id) + std::string(extension));
}

std::string ReceiptFirstLine(const std::filesystem::path& receipt) {
  std::ifstream in(receipt, std::ios::binary);
  std::string line;
  std::getline(in, line);
  // Only the first line is returned, with a Windows '\r' removed; an unreadable or empty file
  // gives an empty string.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> PackageSizeWarning(std::uintmax_t size) {
  // Sizes within the inclusive bounds give no warning. Others are reported in KiB rounded up, so
  // 1025 bytes reads as 2.
  if (size >= kManualPackageMinBytes && size <= kManualPackageMaxBytes) {
    return std::nullopt;
  }
  return std::string(kPackageSizePrefix) +
         std::to_string((size + 1023) / 1024) + kPackageSizeSuffix;
}

std::string ManualUploadPreview(const std::vector<std::string>& lines) {
  std::string preview;
  std::size_t last = std::min(lines.size(), kPreviewLastLine);
  for (std::size_t number = 2; number <= last; ++number) {
    const std::string& line = lines[number - 1];
    preview += line;
    preview += "\r\n";
    if (line.find(kWorkFinishedMark) != std::string::npos) {
      last = std::min(last, number + kLinesAfterFinish);
    }
  }
  return preview + kPreviewEndLine;
}

Expected<ManualUploadPackage> UnpackManualUpload(
    const std::filesystem::path& package) {
  // The whole file is read as bytes and descrambled into lines, and the last line becomes the
  // package name. Either failure returns the unpack error prefix with the reason.
  std::ifstream in(package, std::ios::binary);
  if (!in) {
    return Expected<ManualUploadPackage>::Failure(
        std::string(kUnpackErrorPrefix) + kPackageCannotOpen +
        PathText(package.string()));
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  Expected<std::vector<std::string>> lines = DescramblePackageLines(bytes);
  if (!lines) {
    return Expected<ManualUploadPackage>::Failure(
        std::string(kUnpackErrorPrefix) + lines.error());
  }
  ManualUploadPackage result;
  result.lines = std::move(*lines);
  if (!result.lines.empty()) result.name = result.lines.back();
  result.preview = ManualUploadPreview(result.lines);
  result.message = UploadMessageText(result.lines, false);
  return result;
}

std::string RepeatUploadQuestion(std::string_view upload_id,
                                 std::string_view receipt_time,
                                 std::string_view path_text) {
  // Fixed CP1250 text is placed around the ID, the receipt time and the package path, with CR LF
  // line ends.
  return "\r\nA kijel\xF6lt munka m\xE1r fel lett t\xF6ltve, "
         "azonos\xEDt\xF3ja: " +
         std::string(upload_id) +
         "\r\n\r\nA teljes munka felt\xF6lt\xE9s\xE9nek id\xF5pontja: " +
         std::string(receipt_time) +
         "\r\n\r\nHa ism\xE9t megk\xEDs\xE9rli a felt\xF6lt\xE9st, "
         "kattintson az IGEN-re\r\n\r\nHa a felt\xF6lt\xE9s \xFAjra "
         "sikertelen, ezt a f\xE1jlt\r\nkell tov\xE1"
         "bbitania a verseny "
         "szervez\xF5j\xE9nek:\r\n\r\n" +
         std::string(path_text) + "\r\n";
}

std::string UploadedTwiceWarning(std::string_view upload_id) {
  return "\r\nA kijel\xF6lt munka m\xE1r k\xE9tszer fel lett t\xF6ltve, "
         "azonos\xEDt\xF3ja: " +
         std::string(upload_id) +
         "\r\n\r\nHa sz\xFCks\xE9ges, a BIN f\xE1jl emailben is "
         "tov\xE1"
         "bbithat\xF3 a verseny szervez\xF5j\xE9nek:\r\n";
}

bool IsUploadCandidate(std::string_view type_name,
                       std::string_view modified_text,
                       std::string_view today_short_date,
                       std::string_view yesterday_short_date) {
  // A file counts only when its type name contains "BIN " and its modification text contains
  // today's or yesterday's short date. An empty date never matches, so a missing date cannot make
  // every file a candidate.
  if (type_name.find("BIN ") == std::string_view::npos) return false;
  const auto holds = [&](std::string_view date) {
    return !date.empty() && modified_text.find(date) != std::string_view::npos;
  };
  return holds(today_short_date) || holds(yesterday_short_date);
}

// The channels, browser, dial and settings are held by reference and must outlive this object;
// only the environment is taken in by value.
ManualUpload::ManualUpload(UploadChannel& uploads, DownloadChannel& channel,
                           FormBrowser& browser, InternetDial& dial,
                           const OnlineSettings& settings,
                           UploadEnvironment environment)
    : uploads_(uploads),
      channel_(channel),
      browser_(browser),
      dial_(dial),
      settings_(settings),
      environment_(std::move(environment)) {}

// Returns kNotSent when no connection came up, the probe download failed or the upload page did
// not arrive, so nothing was submitted. Otherwise it returns kConfirmed or kNotConfirmed depending
// on the answer. page_error_ is cleared first and filled from the browser when the page or the
// confirmation fails.
ManualSendResult ManualUpload::Send(const ManualSendRequest& request) {
  page_error_.clear();
  const ChannelUi& ui = channel_.ui();
  ui.Busy(true);
  ui.Status(kConnectingServerText);
  dial_.Dial();
  // Dials up to 21 times in all, stopping as soon as Connected reports true.
  for (int attempt = 0; attempt < 20 && !dial_.Connected(); ++attempt) {
    dial_.Dial();
  }
  if (!dial_.Connected()) {
    ui.Busy(false);
    return ManualSendResult::kNotSent;
  }

  const std::string probe =
      ProbeAddress(environment_.catalogue_address, request.successful_uploads);
  // A failed cache refresh only shows a status and pauses; the download that follows decides
  // whether to go on.
  if (!channel_.RefreshCache(probe)) {
    ui.Status(kRefreshFailedText);
    channel_.Pause(2000);
  }
  if (!channel_.DownloadFile(probe,
                             CompanionFile(environment_.work_file, ".tmp"))) {
    ui.Busy(false);
    return ManualSendResult::kNotSent;
  }

  const std::string& page = request.competition
                                ? settings_.CompetitionUploadPage()
                                : settings_.PracticeUploadPage();
  // The connection is checked again after the wait for the page, since it may have dropped
  // meanwhile.
  if (!uploads_.WaitForPage(page) || !dial_.Connected()) {
    page_error_ = browser_.last_error();
    ui.Busy(false);
    return ManualSendResult::kNotSent;
  }
  ui.Status(kPageLoadedText);

  channel_.Pause(500);
  browser_.WebFormSetFieldValue(0, kManualUploadEmail, "email");
  const std::string name = SetNoEkezet("-" + request.name, kUploadNameLength);
  browser_.WebFormSetFieldValue(0, name, "name");
  browser_.WebFormSetFieldValue(0, request.message, "message");
  // The proof field is set only for a competition upload that has a key.
  if (request.competition && !request.upload_key.empty()) {
    // The proof covers the values as the form posts them: UTF-8.
    browser_.WebFormSetFieldValue(
        0,
        UploadProof(request.upload_key, Cp1250ToUtf8(name),
                    Cp1250ToUtf8(request.message)),
        kUploadProofField);
  }
  ui.Status(kManualUploadingText);
  channel_.Pause(1000);
  // The upload page itself must never be read as the answer.
  browser_.ClearPageLoaded();
  browser_.WebFormSubmit(0);
  channel_.Pause(1500);
  ui.Busy(false);

  // Confirmation is checked once, then again after a further pause. The status tells whether the
  // first or the second check succeeded.
  bool confirmed = uploads_.AnswerConfirmed();
  if (confirmed) {
    ui.Status(kManualUploadOkFirstText);
  } else {
    channel_.Pause(3000);
    confirmed = uploads_.AnswerConfirmed();
    ui.Status(confirmed ? kManualUploadOkSecondText : kManualUploadFailedText);
  }
  if (!confirmed) page_error_ = browser_.last_error();
  // The receipt is written whether or not the upload was confirmed, replacing any earlier one. It
  // holds the time text followed by CR LF, or just CR LF when no clock is given.
  if (!request.receipt.empty()) {
    std::ofstream out(request.receipt, std::ios::binary | std::ios::trunc);
    out << (request.now_text ? request.now_text() : std::string()) << "\r\n";
  }
  return confirmed ? ManualSendResult::kConfirmed
                   : ManualSendResult::kNotConfirmed;
}

std::vector<std::filesystem::path> UploadErrorLogNames(
    const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  std::error_code error;
  // A directory error ends the listing quietly with whatever was found so far.
  for (std::filesystem::directory_iterator it(folder, error), end;
       !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    // The extension matches in any case, so ".TXT" counts too.
    if (Lower(it->path().extension().string()) != ".txt") continue;
    if (name.find(kErrorLogMark) == std::string::npos) continue;
    names.push_back(it->path().filename());
  }
  // Names are sorted by lowercased name in descending order, and only file names, not full paths,
  // are returned.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return Lower(a.string()) > Lower(b.string());
  });
  return names;
}

void RemoveUploadErrorLogs(const std::filesystem::path& folder,
                           std::string_view upload_id) {
  // An empty ID removes nothing, which keeps the ending below from matching every log with just
  // "-.txt".
  if (upload_id.empty()) return;
  const std::string ending = Lower("-" + std::string(upload_id) + ".txt");
  for (const std::filesystem::path& name : UploadErrorLogNames(folder)) {
    const std::string lower = Lower(name.string());
    // Only a listed log whose name ends, in any case, in "-" + ID + ".txt" is removed. With ID
    // "123456", a name ending "-123456.TXT" matches but one ending "x123456.txt" does not. Removal
    // errors are ignored.
    if (lower.size() < ending.size() ||
        lower.compare(lower.size() - ending.size(), ending.size(), ending) !=
            0) {
      continue;
    }
    std::error_code error;
    std::filesystem::remove(folder / name, error);
  }
}

std::string UploadPageErrorMessage(std::string_view reason) {
  return kUploadPageErrorPrefix + std::string(reason) + "\r\n";
}

std::string NoErrorLogMessage(std::string_view location) {
  return std::string(location) + kNoErrorLogSuffix;
}

std::string ErrorLogCountMessage(std::string_view location, std::size_t count) {
  return std::string(location) + kErrorLogCountPrefix + std::to_string(count) +
         kErrorLogCountSuffix;
}

}  // namespace billora
