/*
 * Decides whether an input file is a word-processor document, and converts such documents into RTF
 * files through one shared LibreOffice worker. IsWordProcessorDocument looks at the file's first
 * bytes before its extension, so an RTF file never goes through LibreOffice, whatever its name.
 * Convert creates the worker and the temporary root on its first call. It checks the file's size
 * and whether it opens, and copies a file that lacks a known extension under an extension chosen
 * from its content. It turns worker failures into one-line reasons through FailureReason.
 * ReadEtalon and ReadWork each run Convert and then read the RTF it produced.
 */
#include "tools/billora_eval/office_input.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include "engine/shell/office_worker.h"
#include "engine/shell/word_processor_conversion.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Shorter files cannot be a word-processor document; the desktop ignores
// them.
constexpr std::uintmax_t kMinDocumentBytes = 40;
// Turns the seconds given to OfficeDocuments into the milliseconds OfficeSettings uses, and turns
// the job limit back into seconds for messages.
constexpr int kMillisecondsPerSecond = 1000;

constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kOle2Signature = "\xD0\xCF\x11\xE0";
// Head reads at most this many bytes; a shorter file gives a shorter head, never zero padding.
constexpr std::size_t kHeadBytes = 64;

// Compared with the whole extension after Lower, so "X.DOCX" matches but "x.docx.bak", whose
// extension is ".bak", does not.
constexpr std::array<std::string_view, 5> kDocumentExtensions = {
    ".doc", ".docx", ".odt", ".sxw", ".wpd"};

// Replaces bytes below 32, such as newline, tab and escape, with '?' so a path or worker message
// cannot break the one-line error; bytes of 128 and above pass, so UTF-8 text survives.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  return out;
}

// The lambda takes unsigned char so bytes above 127 never reach std::tolower as negative values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return text;
}

// Maps the worker's error kind to a sentence and appends its message, if any, in parentheses; with
// timeout_seconds 30 the timeout reads "did not finish in 30 s", and with 0 it uses the wording
// without a number.
std::string FailureReason(const Error& error, int timeout_seconds) {
  std::string reason;
  switch (error.kind) {
    case ErrorKind::kNotFound:
      reason =
          "LibreOffice is not installed (soffice and python3 with uno "
          "are needed)";
      break;
    case ErrorKind::kNotStarted:
      reason = "LibreOffice did not start";
      break;
    case ErrorKind::kTimedOut:
      reason = timeout_seconds > 0 ? "LibreOffice did not finish in " +
                                         std::to_string(timeout_seconds) + " s"
                                   : "LibreOffice did not finish in time";
      break;
    case ErrorKind::kCrashed:
      reason = "LibreOffice stopped unexpectedly";
      break;
    case ErrorKind::kCannotRead:
      reason = "cannot be opened as a document (damaged or not a document)";
      break;
    case ErrorKind::kPasswordProtected:
      reason = "is password-protected";
      break;
    case ErrorKind::kCannotWrite:
      reason = "the converted copy cannot be written";
      break;
    case ErrorKind::kUntrusted:
      reason =
          "the LibreOffice worker script is not run: another account could "
          "have changed it";
      break;
    default:
      reason = "cannot be converted";
      break;
  }
  // The untrusted file's reason is written for the window, in CP1250.
  const std::string detail = error.kind == ErrorKind::kUntrusted
                                 ? Cp1250ToUtf8(error.message)
                                 : error.message;
  if (!detail.empty()) reason += " (" + Printable(detail) + ")";
  return reason;
}

// With 0 the worker's defaults stay; with 120 the job limit becomes 120000 ms, and the start limit
// is raised to at least that but never lowered below its default.
OfficeSettings SettingsFor(int timeout_seconds) {
  OfficeSettings settings;
  if (timeout_seconds > 0) {
    const int limit = timeout_seconds * kMillisecondsPerSecond;
    settings.job_timeout_ms = limit;
    settings.start_timeout_ms = std::max(settings.start_timeout_ms, limit);
  }
  return settings;
}

// The first bytes of a file: enough for the ZIP and OLE2 signatures and for
// the media type an OpenDocument file stores first in its ZIP.
std::string Head(const std::string& path) {
  // A missing or unreadable file leaves gcount at 0, so the head comes back empty and no signature
  // check matches.
  std::ifstream in(path, std::ios::binary);
  std::string head(kHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(
      static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

bool HasDocumentExtension(const std::string& path) {
  const std::string extension = Lower(fs::path(path).extension().string());
  return std::find(kDocumentExtensions.begin(), kDocumentExtensions.end(),
                   extension) != kDocumentExtensions.end();
}

// The extension a document known by its content is converted under:
// LibreOffice takes a ".txt" name for plain text.
std::string ExtensionByContent(const std::string& head) {
  // A ZIP whose first 64 bytes lack the OpenDocument media type, and any other content, is taken
  // as .docx.
  if (head.starts_with(kOle2Signature)) return ".doc";
  if (head.find("opendocument.text") != std::string::npos) return ".odt";
  return ".docx";
}

}  // namespace

// Anything that is not a regular file (missing, a folder) is not a document; the error code is
// dropped. A file with a .doc name but plain text content still counts, by its extension.
bool IsWordProcessorDocument(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  const std::string head = Head(path);
  if (head.starts_with("{\\rtf")) return false;
  if (head.starts_with(kZipSignature) || head.starts_with(kOle2Signature)) {
    return true;
  }
  return HasDocumentExtension(path);
}

// Keeps the worker's result with the folder whose RTF files ReadEtalon and ReadWork open.
struct OfficeDocuments::Conversion {
  WordProcessorConversion result;
  fs::path folder;
};

OfficeDocuments::OfficeDocuments(int timeout_seconds)
    : timeout_seconds_(timeout_seconds) {}

// The worker is released first so LibreOffice closes the converted files before they are removed;
// errors while removing are ignored.
OfficeDocuments::~OfficeDocuments() {
  worker_.reset();  // LibreOffice lets go of the files first
  if (!temp_root_.empty()) {
    std::error_code ignored;
    fs::remove_all(temp_root_, ignored);
  }
}

Expected<OfficeDocuments::Conversion> OfficeDocuments::Convert(
    const std::string& path, const std::string& what,
    const std::string& folder_name) {
  Conversion conversion;
  // Every failure reads as "work file PATH: reason" or "etalon file PATH: reason".
  auto fail = [&](const std::string& reason) {
    return Expected<Conversion>::Failure(what + " file " + Printable(path) +
                                         ": " + reason);
  };
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return fail("cannot be read");
  if (size < kMinDocumentBytes) return fail("too short to be a document");
  if (!std::ifstream(path, std::ios::binary)) return fail("cannot be opened");

  const OfficeSettings settings = SettingsFor(timeout_seconds_);
  // The seconds reported on a timeout are the limit in force, which with timeout 0 is the worker's
  // own job limit.
  const int timeout_seconds = settings.job_timeout_ms / kMillisecondsPerSecond;
  // The worker starts at the first conversion only; whether it is installed is checked once, at
  // that point.
  if (!worker_) {
    if (!OfficeWorker::Installed(settings)) {
      return fail(FailureReason({ErrorKind::kNotFound, ""}, 0));
    }
    worker_ = std::make_unique<OfficeWorker>(settings);
  }
  // mkdtemp replaces the XXXXXX in the buffer in place, so pattern becomes the created folder's
  // name; the work and the etalon share this root.
  if (temp_root_.empty()) {
    std::string pattern =
        (fs::temp_directory_path(error) / "billora-eval-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      return fail("no temporary folder for the conversion");
    }
    temp_root_ = pattern;
  }
  // A subfolder per document, so the work's and the etalon's tmp.rtf files do not overwrite each
  // other.
  conversion.folder = temp_root_ / folder_name;
  fs::create_directories(conversion.folder, error);
  if (error) return fail("no temporary folder for the conversion");

  std::string source = fs::absolute(path, error).string();
  // A file recognised only by its content is copied as source.doc, .docx or .odt, so LibreOffice
  // does not take it for plain text.
  if (!HasDocumentExtension(path)) {
    const fs::path copy =
        conversion.folder / ("source" + ExtensionByContent(Head(path)));
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
    if (error) return fail("no temporary copy for the conversion");
    source = copy.string();
  }
  WordProcessorConversion result = ConvertWithWordProcessor(
      *worker_, source, conversion.folder.string() + "/");
  if (!result.converted) {
    return fail(FailureReason(result.converted.failure(), timeout_seconds));
  }
  conversion.result = std::move(result);
  return conversion;
}

Expected<std::string> OfficeDocuments::ReadEtalon(const std::string& path) {
  const Expected<Conversion> conversion = Convert(path, "etalon", "etalon");
  if (!conversion) return conversion.failure();
  return ReadConvertedRtf((conversion->folder / "tmp.rtf").string(), "etalon",
                          path);
}

// The Courier route needs both flags from the conversion. The header and layout lines are moved
// out of the conversion, which is not used afterwards.
Expected<ConvertedWorkInput> OfficeDocuments::ReadWork(
    const std::string& path) {
  Expected<Conversion> conversion = Convert(path, "work", "work");
  if (!conversion) return conversion.failure();
  WordProcessorConversion& result = conversion->result;
  ConvertedWorkInput input;
  input.courier_route = result.newer && result.courier_document;
  // The Courier route loads the twin whose page header is ordinary text.
  Expected<std::string> text = ReadConvertedRtf(
      (conversion->folder / (input.courier_route ? "tmp2.rtf" : "tmp.rtf"))
          .string(),
      "work", path);
  if (!text) return text.failure();
  input.editor_text = std::move(*text);
  input.header_lines = std::move(result.header_lines);
  input.layout_lines = std::move(result.layout_lines);
  return input;
}

}  // namespace billora
